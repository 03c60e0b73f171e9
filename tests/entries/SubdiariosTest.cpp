// Test kind: screen
// The subledger journal work table: debit beside credit, per user.
#include "AsientosDemoFixture.h"

#include "support/TodoONada.h"
#include "accounting/KTDLL.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "entries/AuxiliarSubdiarios.h"

#include "platform/util/ProgresoConstructor.h"
#include "platform/ui/Progreso.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace {

using fixtures::Linea;

// Each test writes journal entries with Asiento, runs Generar and compares Filas with the exact
// rows expected, order included. The accounts and the session user set here are shared by them
// all.
class Subdiarios : public AsientosDemoFixture {
 protected:
  void SetUp() override {
    AsientosDemoFixture::SetUp();
    // The description "Cuenta Z1" is what a debit row later shows as the third part of its Filas
    // text.
    for (const char* c : {"Z1", "Z2", "Z3", "Z4"}) fixtures::AgregarCuenta(Cn(), c, QStringLiteral("Cuenta ") + c);
    // The trailing blank is deliberate: the table stores it as it stands, while Filas trims the
    // column and so still finds the rows under "ana".
    KTStuffContable::gUsuarioSesion = QStringLiteral("ana ");
  }

  // The default type and period match Generar's defaults, so an entry dated in 2025 is picked up
  // unless a test says otherwise.
  int Asiento(const QDate& fecha, std::initializer_list<Linea> lineas, int numero, const QString& tipo = "VT",
              const QString& periodo = "2025") {
    fixtures::OpcionesAsiento o;
    o.tipoReg = tipo;
    o.numero = numero;
    o.periodo = periodo;
    return fixtures::AgregarAsiento(Cn(), fecha, lineas, o);
  }

  // The rows of a user, one "debit account/credit account/fecha" text each.
  QStringList Filas(const QString& usuario = "ana") {
    QSqlQuery q(base->Db());
    // A side with no line is NULL and reads as "-". The text joins columns 0, 1, 2 and 4, so it
    // holds debit account, credit account, debit description and entry number; fecha is selected
    // but left out. Ordering by ID makes the order of writing part of what is compared.
    q.prepare("SELECT IFNULL(cuenta_D,'-'), IFNULL(cuenta_H,'-'), IFNULL(descripcion_D,'-'), fecha, "
              "\"numero asiento\" FROM AUX_SUBDIARIOS WHERE TRIM(Usuario) = ? ORDER BY ID");
    q.addBindValue(usuario);
    q.exec();
    QStringList r;
    while (q.next())
      r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString()}
               .join("/");
    return r;
  }

  // The dates are taken by value because GeneraAuxiliarSubdiarios receives variables it can
  // rewrite, as it does with a blank start date.
  void Generar(QString desde = "01/01/2025", QString hasta = "31/12/2025", const QString& tipo = "VT") {
    Lbc_Asiento a;
    a.GeneraAuxiliarSubdiarios(desde, hasta, tipo);
  }
};

// An entry gives as many rows as its longer side has lines. Within a side the lines go by account,
// not by order of entry: debits Z3, Z1, Z2 against credit Z4 give Z1/Z4, then Z2 and Z3 with no
// credit. Lines marked neither D nor H give no row.
TEST_F(Subdiarios, ElLadoConMasLineasGuiaYLasLineasSeAparejanPorPosicion) {
  struct Caso {
    const char* nombre;
    std::initializer_list<Linea> lineas;
    QStringList filas;
  } casos[] = {
      {"tres al debe, una al haber",
       {{"Z3", 1, 'D'}, {"Z1", 1, 'D'}, {"Z2", 1, 'D'}, {"Z4", 3, 'H'}},
       {"Z1/Z4/Cuenta Z1/901", "Z2/-/Cuenta Z2/901", "Z3/-/Cuenta Z3/901"}},
      {"una al debe, tres al haber",
       {{"Z4", 3, 'D'}, {"Z3", 1, 'H'}, {"Z1", 1, 'H'}, {"Z2", 1, 'H'}},
       {"Z4/Z1/Cuenta Z4/901", "-/Z2/-/901", "-/Z3/-/901"}},
      {"una al debe, dos al haber",
       {{"Z4", 2, 'D'}, {"Z3", 1, 'H'}, {"Z1", 1, 'H'}},
       {"Z4/Z1/Cuenta Z4/901", "-/Z3/-/901"}},
      {"dos y dos", {{"Z1", 1, 'D'}, {"Z2", 1, 'D'}, {"Z3", 1, 'H'}, {"Z4", 1, 'H'}}, {"Z1/Z3/Cuenta Z1/901", "Z2/Z4/Cuenta Z2/901"}},
      {"solo haber", {{"Z2", 1, 'H'}, {"Z1", 1, 'H'}}, {"-/Z1/-/901", "-/Z2/-/901"}},
      {"ni debe ni haber", {{"Z1", 1, 'X'}, {"Z2", 1, 'Y'}}, {}},
  };
  for (const auto& c : casos) {
    // Every case reuses number 901, so the previous case's lines must go first or they would count
    // as part of the same entry.
    Sql("DELETE FROM MV_ASIENTOS WHERE TIPO_REG = 'VT'");
    Asiento(QDate(2025, 3, 10), c.lineas, 901);
    Generar();
    EXPECT_EQ(Filas(), c.filas) << c.nombre;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Subdiarios, LasLineasDeUnaCuentaSiguenSuSecuencia) {
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 3, 'H'}, {"Z1", 2, 'D'}, {"Z3", 4, 'H'}}, 8);
  // Subtracting from 10 reverses the sequence, so the Z1 line of 2, entered after the Z1 line of
  // 1, now comes first. Insertion order alone would give the opposite result.
  Sql("UPDATE MV_ASIENTOS SET SECUENCIA = 10 - SECUENCIA");
  Generar();
  QSqlQuery q(base->Db());
  q.exec("SELECT cuenta_D, importe_D, cuenta_H, importe_H FROM AUX_SUBDIARIOS ORDER BY ID");
  QStringList filas;
  while (q.next())
    filas << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toString()).arg(q.value(3).toInt());
  // Credits Z2 and Z3 stay in account order despite the reversal, as sequence only settles lines
  // of the same account. The pairs are therefore 2 with 3 and 1 with 4.
  EXPECT_EQ(filas, (QStringList{"Z1 2 Z2 3", "Z1 1 Z3 4"}));
}

TEST_F(Subdiarios, LineasFueraDelRangoYEjerciciosConElMismoMesYNumero) {
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 901);
  // Same month and number as the entry above, so only the period tells the two apart.
  Asiento(QDate(2024, 3, 10), {{"Z3", 1, 'D'}, {"Z4", 1, 'H'}}, 901, "VT", "2024");
  Generar();
  EXPECT_EQ(Filas(), (QStringList{"Z1/Z2/Cuenta Z1/901"}));
  // One line of the 2024 entry inside the range brings the whole entry, its line
  // outside the range included, apart from the 2025 one.
  Sql("UPDATE MV_ASIENTOS SET FECHA = (SELECT FECHA FROM MV_ASIENTOS WHERE CUENTA = 'Z1') WHERE CUENTA = 'Z3'");
  Generar();
  // With month and number equal, the 2024 entry comes out ahead of the 2025 one. Merged, they
  // would have given rows pairing Z1 with Z4.
  EXPECT_EQ(Filas(), (QStringList{"Z3/Z4/Cuenta Z3/901", "Z1/Z2/Cuenta Z1/901"}));
}

TEST_F(Subdiarios, ColumnasComunesDeLaLineaGuia) {
  // Credit drives here: its rows store the line's date as a date, as debit-driven
  // rows do.
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}, {"Z3", 1, 'H'}}, 5);
  Generar();
  // One debit against two credits gives two rows, the second with its debit side empty.
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM AUX_SUBDIARIOS").toInt(), 2);
  EXPECT_TRUE(Leer("SELECT fecha FROM AUX_SUBDIARIOS").toString().startsWith("2025-03-10"));
  // Comparing with the stored FECHA of the entry checks that both rows, the one without a debit
  // too, hold the same value and not a reformatted text.
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE fecha = "
                 "(SELECT FECHA FROM MV_ASIENTOS WHERE CUENTA = 'Z1')").toInt(), 2);
  EXPECT_EQ(Leer("SELECT Usuario FROM AUX_SUBDIARIOS").toString(), "ana ");
  EXPECT_EQ(Leer("SELECT Periodo FROM AUX_SUBDIARIOS").toInt(), 2025);
  EXPECT_EQ(Leer("SELECT Mes_Operativo FROM AUX_SUBDIARIOS").toInt(), 3);
}

TEST_F(Subdiarios, DesdeEnBlancoEmpiezaEn1990YElRangoFiltraLosAsientos) {
  Asiento(QDate(1995, 6, 1), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 1);
  Asiento(QDate(2025, 2, 1), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 2);
  // September falls after the end date and the next entry has another type, so neither may appear
  // in the result.
  Asiento(QDate(2025, 9, 1), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 3);
  Asiento(QDate(2025, 2, 2), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 4, "OT");
  QString desde = "  ";
  QString hasta = "30/06/2025";
  Lbc_Asiento a;
  // The blanks around the type must be ignored, or no VT entry would match. The start date is
  // passed as a variable because the call writes the date it used back into it.
  a.GeneraAuxiliarSubdiarios(desde, hasta, " VT ");
  EXPECT_EQ(desde, "01/01/1990");
  // Ordered by operating month, then entry number: February 2025 before June 1995.
  EXPECT_EQ(Filas(), (QStringList{"Z1/Z2/Cuenta Z1/2", "Z1/Z2/Cuenta Z1/1"}));
}

TEST_F(Subdiarios, UnaNuevaCorridaReemplazaSoloLasFilasDelUsuario) {
  // The leading blank in ' ana' checks that the old rows are matched by trimmed user: if that row
  // survived, Filas would list VIEJA too.
  Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('luis', 'Q1'), (' ana', 'VIEJA')");
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 7);
  Generar();
  // The second run must replace the first one's row; appending would show the entry twice.
  Generar();
  EXPECT_EQ(Filas(), (QStringList{"Z1/Z2/Cuenta Z1/7"}));
  // The text ends in an empty part because this row has no entry number and that column is read
  // without IFNULL.
  EXPECT_EQ(Filas("luis"), (QStringList{"Q1/-/-/"}));
}

TEST_F(Subdiarios, SinAsientosBorraLasFilasYNoAvisa) {
  Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
  // No entry has this type, yet the user's old row must still be deleted.
  Generar("01/01/2025", "31/12/2025", "NADA");
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace

namespace {

TEST_F(Subdiarios, UnaCorridaRechazadaAMitadQuedaEnteraONada) {
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'D'}, {"Z3", 1, 'H'}, {"Z4", 1, 'H'}}, 7);
  TodoONada::Grabacion g;
  // Only the work table is put back to its old row. The entry written above stays, since the run
  // reads it and does not change it.
  g.preparar = [&] {
    Sql("DELETE FROM AUX_SUBDIARIOS");
    Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
  };
  g.grabar = [&] { Generar(); };
  g.filas = [&] { return Filas(); };
  g.anteriores = {"VIEJA/-/-/"};
  g.completas = {"Z1/Z3/Cuenta Z1/7", "Z2/Z4/Cuenta Z2/7"};
  TodoONada::Comprobar(Cn(), "AUX_SUBDIARIOS", 2, g, mensajes);
}

TEST_F(Subdiarios, UnErrorAlBorrarOEscribirDeshaceLaCorridaYCierraLaTransaccion) {
  // Besides being what a rollback must bring back, this row is what makes the DELETE trigger fire,
  // as SQLite triggers run once per affected row.
  Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 7);
  // A refused delete must not leave the new rows appended to the old ones.
  for (const char* momento : {"INSERT", "DELETE"})
    for (int respuesta : {int(vb::Ignore), int(vb::Abort)}) {
      QSqlQuery q(base->Db());
      // The trigger name is reused in each round, so the earlier one has to be dropped before the
      // next can be created.
      q.exec("DROP TRIGGER IF EXISTS Rechazo");
      ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER Rechazo BEFORE %1 ON AUX_SUBDIARIOS "
                                        "BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(momento)));
      mensajes.shown.clear();
      // Whichever answer the error box gets, Ignore or Abort, the outcome must be the same: the
      // old row alone.
      mensajes.answers.enqueue(respuesta);
      Generar();
      ASSERT_FALSE(mensajes.shown.isEmpty()) << momento;
      EXPECT_TRUE(mensajes.shown.first().text.contains("GeneraAuxiliarSubdiarios")) << momento;
      EXPECT_EQ(Filas(), (QStringList{"VIEJA/-/-/"})) << momento;
      // No transaction was left open on the shared connection.
      EXPECT_NO_THROW(Cn().BeginTrans());
      Cn().RollbackTrans();
    }
}

TEST_F(Subdiarios, CancelarEntreAsientos) {
  for (int n : {1, 2, 3}) Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, n);
  const struct {
    int respuesta;
    QStringList filas;
  } casos[] = {
      // Yes keeps the entries done: the run's rows stand and the earlier ones are gone.
      {vb::Yes, {"Z1/Z2/Cuenta Z1/1"}},
      // No goes on with the same entry, none lost or written twice.
      {vb::No, {"Z1/Z2/Cuenta Z1/1", "Z1/Z2/Cuenta Z1/2", "Z1/Z2/Cuenta Z1/3"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    Sql("DELETE FROM AUX_SUBDIARIOS");
    Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({c.respuesta});
    bool pulsado = false;
    QString pasoReanudado;
    // The hook runs as each step is reported, with the entry in its text: 0003-0000002 is number 2
    // of month 3. Pressing cancel there leaves entry 1 done and entry 2 pending, which is why Yes
    // expects a single row.
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString& linea2) {
      if (!Progreso::Ventana()) return;
      // The flag limits the test to one click, so a step reported again after No does not ask a
      // second time.
      if (linea2 == QLatin1String("0003-0000002") && !pulsado) {
        pulsado = true;
        QTest::mouseClick(Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
      } else if (linea2 == QLatin1String("0003-0000003")) {
        // What the window shows is the step reported after the declined abort.
        pasoReanudado = Progreso::Ventana()->findChild<QLabel*>(QStringLiteral("lblLinea1"))->text();
      }
    };
    Generar();
    // The hook is global and its lambda refers to this round's locals, so it must be removed
    // before they go out of scope.
    ProgresoConstructor::AntesDeAvanzar() = nullptr;
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown.first().text, QStringLiteral("¿Realmente desea abortar el proceso?"));
    EXPECT_EQ(mensajes.shown.first().style, vb::YesNo | vb::Question);
    EXPECT_EQ(Filas(), c.filas);
    if (c.respuesta == vb::No) { EXPECT_EQ(pasoReanudado, QStringLiteral("Generando el Reporte ")); }
    // Either answer must end with the progress window closed and no transaction open.
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
  }
}

// The rows are written a group of whole entries at a time: entries cut by a group's
// end, or longer than a group, give the rows one group of everything gives.
TEST_F(Subdiarios, LasPaginasDeLecturaNoCambianLasFilas) {
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 1);
  Asiento(QDate(2025, 3, 11), {{"Z1", 1, 'D'}, {"Z2", 1, 'D'}, {"Z3", 1, 'D'}, {"Z4", 3, 'H'}, {"Z4", 1, 'D'}}, 2);
  Asiento(QDate(2024, 3, 11), {{"Z3", 1, 'D'}, {"Z4", 1, 'H'}}, 2, "VT", "2024");
  Asiento(QDate(2025, 3, 12), {{"Z2", 1, 'H'}, {"Z1", 1, 'H'}, {"Z3", 2, 'D'}}, 3);
  Asiento(QDate(2025, 4, 1), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 1);
  // Brings the 2024 entry into the range. It shares month 3 and number 2 with a 2025 entry, so a
  // page ending between them must neither join nor split them.
  Sql("UPDATE MV_ASIENTOS SET FECHA = (SELECT MIN(FECHA) FROM MV_ASIENTOS WHERE PERIODO = '2025') "
      "WHERE PERIODO = '2024'");
  Generar();
  const QStringList todas = Filas();
  // One row for the first entry, four for the one with four debits, one for 2024, two for the one
  // with two credits and one for April.
  ASSERT_EQ(todas.size(), 9);
  const int antes = entries::LineasPorPaginaSubdiarios();
  // The entries have 2, 5, 2, 3 and 2 lines, so sizes 1 to 4 are shorter than the longest entry
  // and 6 ends inside a later one.
  for (int lineas : {1, 2, 3, 4, 6}) {
    entries::LineasPorPaginaSubdiarios() = lineas;
    Generar();
    EXPECT_EQ(Filas(), todas) << lineas;
  }
  // The page size is a setting shared by the whole process, so it is put back for the tests that
  // follow.
  entries::LineasPorPaginaSubdiarios() = antes;
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Subdiarios, KTDLLEscribeParaSuUsuario) {
  Asiento(QDate(2025, 3, 10), {{"Z1", 1, 'D'}, {"Z2", 1, 'H'}}, 7);
  Sql("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
  MayoresAuxiliares::Instalar();
  KTDLL k;
  // The rows must go to this user and not to the session's "ana", whose old row has to survive the
  // run.
  k.gUsuarioLogeado = QStringLiteral("luis");
  QString desde = "01/01/2025";
  QString hasta = "31/12/2025";
  k.GeneraAuxiliarSubdiarios(desde, hasta, "VT");
  EXPECT_EQ(Filas("luis"), (QStringList{"Z1/Z2/Cuenta Z1/7"}));
  EXPECT_EQ(Filas(), (QStringList{"VIEJA/-/-/"}));
}

}  // namespace
