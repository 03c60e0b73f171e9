// Test kind: screen
// The cost-centre ledger: rows grouped by cost centre and account, each carrying
// its group's balances; one transaction; Cancel between lines.
#include "CentrosCostoFixture.h"
#include "Mayores.h"
#include "platform/ui/Progreso.h"
#include "support/TodoONada.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using centros::Linea;
using centros::Llamada;

namespace {
// Day first, as the ledger's date texts are written: D(1, 4) is 1 April, whereas QDate takes the
// year first.
QDate D(int dia, int mes, int anio = 2025) { return QDate(anio, mes, dia); }

// Takes the call by value and returns the changed copy, so a case in a table states only what
// differs from the default March 2025 call.
Llamada Cambiada(Llamada l, const std::function<void(Llamada&)>& cambio) {
  cambio(l);
  return l;
}
}  // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CentrosCostoTest : public CentrosCostoFixture {};

// An expected row reads code, account, debit, credit, running balance, then the group's prior,
// period and closing balances. The code is padded on the left to four characters, and the last
// three figures are the same on every row of a group.
TEST_F(CentrosCostoTest, FilasYSaldosDeGrupo) {
  struct Caso {
    const char* nombre;
    std::vector<Linea> lineas;
    Llamada llamada;
    QStringList filas;
  };
  // In the first case the prior balance is this 100 plus February's 30, so 130. March adds 10 - 4
  // = 6 and closes at 136, while April's 1000 stays out. In the second, the 1000 dated 31/12/2024
  // belongs to period 2025 and precedes its first day, so the prior balance is 100 alone.
  const Linea previo{"1", D(1, 5, 2024), "1101", "100", 'D', "2024"};
  // Some results are easy to misread. A side "X" is shown as a credit and lowers the running
  // balance from 10 to 7, yet the period balance stays at 10. When a code and account come back
  // after another account, the running balance restarts at 3, but both groups show 13. When the
  // list repeats a code, the running balance goes on from 10 to 20 and the group's balances remain
  // 10.
  const Caso casos[] = {
      {"the prior balance takes the previous fiscal year and this year's earlier lines",
       {previo,
        {"1", D(10, 2), "1101", "30", 'D'},
        {"1", D(5, 3), "1101", "10", 'D'},
        {"1", D(20, 3), "1101", "4", 'H'},
        {"1", D(1, 4), "1101", "1000", 'D'}},
       Llamada(),
       {"   1/1101/10/0/140/130/6/136", "   1/1101/0/4/136/130/6/136"}},
      {"from the fiscal year's first day only the previous year counts",
       {previo, {"1", D(31, 12, 2024), "1101", "1000", 'D'}, {"1", D(10, 2), "1101", "30", 'D'}},
       Cambiada(Llamada(), [](Llamada& l) { l.desde = "01/01/2025"; }),
       {"   1/1101/30/0/130/100/30/130"}},
      {"fiscal year 1 has no previous one",
       {{"1", D(1, 2, 2001), "1101", "50", 'D', "1"},
        {"1", D(10, 3, 2001), "1101", "5", 'D', "1"},
        {"1", D(1, 2, 2001), "1101", "7", 'D', "0"}},
       Cambiada(Llamada(), [](Llamada& l) {
         // The line of period "0" must not count as the previous year's: the prior balance is 50,
         // not 57.
         l.ejercicio = "1";
         l.desde = "01/03/2001";
         l.hasta = "31/03/2001";
       }),
       {"   1/1101/5/0/55/50/5/55"}},
      {"two cost centres sharing an account",
       {{"1", D(5, 3), "1101", "10", 'D'}, {"2", D(6, 3), "1101", "20", 'D'}, {"1", D(7, 3), "1101", "3", 'H'}},
       Cambiada(Llamada(), [](Llamada& l) { l.lista = {"1", "2"}; }),
       {"   1/1101/10/0/10/0/7/7", "   1/1101/0/3/7/0/7/7", "   2/1101/20/0/20/0/20/20"}},
      {"a code with blanks, and blank list elements skipped",
       {{" 12 ", D(5, 3), "1101", "5", 'D'}},
       Cambiada(Llamada(), [](Llamada& l) { l.lista = {"", " 12 ", "   "}; }),
       {"  12/1101/5/0/5/0/5/5"}},
      {"a line neither debit nor credit",
       {{"1", D(5, 3), "1101", "10", 'D'}, {"1", D(6, 3), "1101", "3", 'X'}},
       Llamada(),
       {"   1/1101/10/0/10/0/10/10", "   1/1101/0/3/7/0/10/10"}},
      {"the account range in text order",
       {{"1", D(5, 3), "10", "1", 'D'},
        {"1", D(5, 3), "11", "2", 'D'},
        {"1", D(5, 3), "115", "3", 'D'},
        {"1", D(5, 3), "12", "4", 'D'},
        {"1", D(5, 3), "121", "5", 'D'}},
       Cambiada(Llamada(), [](Llamada& l) {
         // The bounds carry blanks and compare as text without them: "115" lies between "11" and
         // "12", while "10" and "121" fall outside.
         l.cuentaDesde = Variant(QStringLiteral(" 11"));
         l.cuentaHasta = Variant(QStringLiteral("12 "));
       }),
       {"   1/11/2/0/2/0/2/2", "   1/115/3/0/3/0/3/3", "   1/12/4/0/4/0/4/4"}},
      {"the same code and account met again after another account start a group of their own",
       {{" 1", D(5, 3), "1101", "10", 'D'}, {" 1", D(6, 3), "2", "5", 'D'}, {"1", D(7, 3), "1101", "3", 'd'}},
       Llamada(),
       {"   1/1101/10/0/10/0/13/13", "   1/2/5/0/5/0/5/5", "   1/1101/3/0/3/0/13/13"}},
      {"a code repeated in the list carries its last group on",
       {{"1", D(5, 3), "1101", "10", 'D'}},
       Cambiada(Llamada(), [](Llamada& l) { l.lista = {"1", " 1"}; }),
       {"   1/1101/10/0/10/0/10/10", "   1/1101/10/0/20/0/10/10"}},
      {"blank bounds filter nothing; lines outside the dates are left out",
       {{"1", D(28, 2), "2", "1", 'D'}, {"1", D(1, 3), "2", "2", 'D'}, {"1", D(31, 3), "10", "3", 'H'},
        {"1", D(1, 4), "10", "4", 'D'}},
       Cambiada(Llamada(), [](Llamada& l) { l.cuentaDesde = Variant(QStringLiteral("  ")); }),
       {"   1/10/0/3/-3/0/-3/-3", "   1/2/2/0/3/1/2/3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Only the source tables need clearing between cases, since each run replaces the user's own
    // ledger rows.
    Vaciar();
    for (const Linea& l : c.lineas) Agregar(l);
    Correr(c.llamada);
    EXPECT_EQ(Resumen(), c.filas);
    EXPECT_TRUE(gContable().gCcostos.isEmpty()) << "a completed run empties the list";
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

TEST_F(CentrosCostoTest, CadaColumnaDeUnaFila) {
  // One old row belongs to the user of the run and must go; the other belongs to somebody else and
  // must stay.
  Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', 'VIEJA'), ('luis', 'SUYA')");
  Agregar({"7", D(5, 3), "1101", "12.5", 'D'});
  Correr(Llamada{QStringLiteral("2025"), "01/03/2025", "31/03/2025", {"7"}, {}, {}});
  const QList<mayor::Fila> filas = Filas();
  // A fatal check, because first() below needs a row to exist.
  ASSERT_EQ(filas.size(), 1);
  // The row is compared whole, so a wrong or additional column fails as well as a missing one.
  const mayor::Fila esperada{{"Usuario", "ana"},         {"CUENTA", "1101"},         {"CCosto", "   7"},
                             {"NUMERO ASIENTO", "1"},    {"Secuencia", "1"},         {"Fecha", "2025-03-05 00:00:00"},
                             {"Tipo_Reg", "VT"},         {"Detalle", "Det 1101"},    {"TC", "FA"},
                             {"SUCURSAL", "0001"},       {"NUMERO", "00000042"},     {"Letra", "A"},
                             {"Importe-Debe", "12.5"},   {"Importe-Haber", "0"},     {"SALDO_PARCIAL", "12.5"},
                             {"Saldo_Anterior", "0"},    {"Saldo_Periodo", "12.5"},  {"Saldo_Actual", "12.5"}};
  EXPECT_EQ(filas.first(), esperada);
  EXPECT_EQ(Filas(QStringLiteral("luis")).size(), 1);
}

// On SQL Server the codes and fiscal years compare trimmed, case ignored; the
// embedded engine must find the same lines, for the rows and for the balances.
TEST_F(CentrosCostoTest, CodigosYEjerciciosSeComparanRecortados) {
  struct Caso {
    const char* centro;
    const char* periodo;
    const char* previo;  // fiscal year text of a line of the year before
    const char* elemento;
    const char* ejercicio;
    QStringList filas;
  } casos[] = {
      {"12", "25", "24", " 12 ", " 25 ", {"  12/1101/5/0/6/1/5/6"}},
      {" 12", "25 ", " 24", "12", "25", {"  12/1101/5/0/6/1/5/6"}},
      {"ab ", " 25", "24 ", "AB", "25", {"  ab/1101/5/0/6/1/5/6"}},
      {"12", "25", "24", "120", "25", {}},
      {"12", "24", "23", "12", "25", {}},
  };
  // SetUp registers 2025 but not 25. Without a start date for the year, the balances would stop at
  // an error message, as in UnEjercicioSinFechaDeInicio.
  fixtures::AgregarEjercicio(Cn(), 25, QDate(2025, 1, 1), QDate(2025, 12, 31));
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.centro) + "|" + c.periodo + "|" + c.elemento + "|" + c.ejercicio);
    Vaciar();
    Agregar({c.centro, D(5, 3), "1101", "5", 'D', c.periodo});
    // This line of 1 shows whether the previous year's text was matched: 1 + 5 gives the closing
    // 6, and a miss would leave a prior balance of 0. In the last two cases neither line may be
    // found, as "12" is not "120" and year 24 is not 25.
    Agregar({c.centro, D(5, 3, 2024), "1101", "1", 'D', c.previo});
    Correr(Cambiada(Llamada(), [&](Llamada& l) {
      l.lista = {c.elemento};
      l.ejercicio = c.ejercicio;
    }));
    EXPECT_EQ(Resumen(), c.filas);
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(CentrosCostoTest, UnEjercicioSinFechaDeInicio) {
  // Neither 2030 nor 2029 is among the fiscal years SetUp registers, so the run finds no start
  // date for the one it is asked for.
  Agregar({"1", D(5, 3, 2030), "1101", "5", 'D', "2030"});
  Agregar({"1", D(5, 3, 2029), "1101", "2", 'D', "2029"});
  const Llamada l = Cambiada(Llamada(), [](Llamada& x) {
    x.ejercicio = "2030";
    x.desde = "01/03/2030";
    x.hasta = "31/03/2030";
  });
  // Going on takes the previous fiscal year alone; leaving takes nothing.
  for (const auto& [respuesta, fila] : {std::pair{int(vb::Ignore), "   1/1101/5/0/7/2/5/7"},
                                        std::pair{int(vb::Abort), "   1/1101/5/0/5/0/5/5"}}) {
    // Cleared so that ErrorEn judges this run's message and not the one left by the previous
    // answer.
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({respuesta});
    Correr(l);
    EXPECT_TRUE(ErrorEn(QStringLiteral("ObtieneSaldos")));
    // With Ignore the 2 of 2029 is the prior balance and the row closes at 7. With Abort it is 0
    // and the row closes at 5, but the row is still written: leaving this error gives up the
    // balance, not the run.
    EXPECT_EQ(Resumen(), QStringList{fila});
  }
}

TEST_F(CentrosCostoTest, UnaFilaRechazadaDeshaceTodaLaCorrida) {
  for (const char* c : {"1101", "2", "4101"}) Agregar({"1", D(5, 3), c, "10", 'D'});
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Sql("DELETE FROM AUX_MAYORES");
    Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('luis', 'SUYA')");
  };
  g.grabar = [&] { Correr(Llamada()); };
  // The other user's rows are listed too, so a run that removed them would fail the comparison.
  g.filas = [&] {
    QStringList r;
    for (const QString& u : {QStringLiteral("ana"), QStringLiteral("luis")})
      for (const mayor::Fila& f : Filas(u)) r << u + QLatin1Char('/') + f.value(QStringLiteral("CUENTA"));
    return r;
  };
  // An undone run must leave just the row that was there before, and a completed one adds the
  // three accounts beside it.
  g.anteriores = {"luis/SUYA"};
  g.completas = {"ana/1101", "ana/2", "ana/4101", "luis/SUYA"};
  TodoONada::Comprobar(Cn(), "AUX_MAYORES", 2, g, mensajes);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

TEST_F(CentrosCostoTest, SalirEnElAvisoDeErrorDejaLasFilasAnterioresDelUsuarioComoEstaban) {
  Agregar({"1", D(5, 3), "1101", "10", 'D'});
  // The user's earlier rows go inside the run's transaction: undone, they stay.
  Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', 'VIEJA')");
  // The trigger refuses every insert into the ledger's table, so it has to be created after the
  // old row is in.
  ASSERT_TRUE(QSqlQuery(base->Db()).exec(QStringLiteral(
      "CREATE TRIGGER rechazo BEFORE INSERT ON AUX_MAYORES BEGIN SELECT RAISE(ABORT, 'rechazada'); END")));
  mensajes.answers = QQueue<int>({vb::Abort});
  Correr(Llamada());
  EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarMayor")));
  const auto filas = Filas();
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0].value(QStringLiteral("CUENTA")), QStringLiteral("VIEJA"));
  // Only a run that completes empties the list; after an error it is still there for another
  // attempt.
  EXPECT_EQ(gContable().gCcostos, QStringList{"1"});
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

TEST_F(CentrosCostoTest, CancelBetweenLines) {
  for (const char* c : {"1101", "2", "4101"}) Agregar({"1", D(5, 3), c, "10", 'D'});
  const struct {
    int respuesta;
    QStringList cuentas;
    QStringList lista;
  } casos[] = {
      {vb::Yes, {"1101"}, {"1"}},
      {vb::No, {"1101", "2", "4101"}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({c.respuesta});
    QString tituloAlReanudar;
    bool pulsado = false;
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString& linea2) {
      // The accounts come in text order, so at "2" the row of 1101 is already written and the
      // click falls between two lines.
      if (linea2 != QLatin1String("2") || !Progreso::Ventana()) return;
      if (pulsado) {
        tituloAlReanudar = Progreso::Ventana()->windowTitle();
        return;
      }
      // Set before the click, so that any later call for the same line reads the window's title
      // instead of pressing again.
      pulsado = true;
      auto* cancelar = Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
      ASSERT_NE(cancelar, nullptr);
      QTest::mouseClick(cancelar, Qt::LeftButton);
    };
    Correr(Llamada());
    // The hook outlives the run and holds references to this turn's locals, so it is removed
    // before they go out of scope.
    ProgresoConstructor::AntesDeAvanzar() = nullptr;
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown.first().text, QStringLiteral("¿Realmente desea Abortar el Proceso?"));
    EXPECT_EQ(mensajes.shown.first().style, vb::YesNo | vb::Question);
    QStringList cuentas;
    for (const mayor::Fila& f : Filas()) cuentas << f.value(QStringLiteral("CUENTA"));
    EXPECT_EQ(cuentas, c.cuentas);
    EXPECT_EQ(gContable().gCcostos, c.lista);
    // The title is read only when the hook is called again for the same line, which the test
    // expects after No, once the run has resumed.
    if (c.respuesta == vb::No) { EXPECT_EQ(tituloAlReanudar, QStringLiteral("Generando el Reporte")); }
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
  }
}

TEST_F(CentrosCostoTest, UnMayorLegalNoOfreceCancelar) {
  Agregar({"1", D(5, 3), "1101", "10", 'D'});
  for (const auto& [legal, esMayor, conCancelar] :
       {std::tuple{true, true, false}, std::tuple{true, false, true}, std::tuple{false, true, true}}) {
    // The checks sit inside the hook, so without this flag a run that never called it would pass
    // unnoticed.
    bool visto = false;
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString&) {
      visto = true;
      ASSERT_NE(Progreso::Ventana(), nullptr);
      EXPECT_EQ(Progreso::Ventana()->windowTitle(), QStringLiteral("Generando el Reporte"));
      // The button is missing only when the run is both legal and a ledger by the request's fourth
      // argument; either one alone still offers it.
      EXPECT_EQ(Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar")) != nullptr, conCancelar);
    };
    KTDLL& k = gContable();
    k.gUsuarioLogeado = QStringLiteral("ana");
    // Set on each turn, because a completed run empties it.
    k.gCcostos = {"1"};
    // Built here and not through Correr, which fixes as true the argument this test varies.
    MayoresAuxiliares::PedidoMayor pedido(QStringLiteral("2025"), QStringLiteral("01/03/2025"),
                                          QStringLiteral("31/03/2025"), esMayor, true);
    pedido.EsArchivoLegal = Variant(legal);
    MayoresAuxiliares(k).GeneraAuxiliarMayor(pedido, k.gCcostos);
    EXPECT_TRUE(visto);
  }
}

TEST_F(CentrosCostoTest, NoLinesCommitsNoRows) {
  Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', 'VIEJA')");
  Correr(Llamada());
  // The old row goes even though there is nothing to write in its place: a run without lines is a
  // completed one and commits the deletion.
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_TRUE(gContable().gCcostos.isEmpty());
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}
