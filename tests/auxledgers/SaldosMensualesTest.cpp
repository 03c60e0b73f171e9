// Test kind: screen
// The inflation index of an account and the monthly balances work table, on a small
// chart: rows are read back as text, one per row written, in order.
#include "Mayores.h"
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "platform/ado/AdoPaths.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Currency.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Builds the monthly balances table over a six-account chart and reads it back as text, in plain
// and in inflation-adjusted form. SetUp stores two fiscal years, the accounts and two index
// series; Fijar adds the journal that many of the tests share, and Linea, Cuenta and Indice change
// single facts. The tests follow the amounts through restatement to the closing month, then check
// that a stopped or refused run leaves the earlier rows, no open transaction and no progress
// window. Message boxes pass through a watcher that counts those shown over that window, and
// TearDown fails the test if there was one.
class SaldosMensualesTest : public ContableVacio {
 protected:
  // Runs after the base fixture, which supplies the connection and the scripted message service.
  // The watcher needs its target before it is installed, because it forwards to it without a
  // check.
  void SetUp() override {
    ContableVacio::SetUp();
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31));
    fixtures::AgregarEjercicio(Cn(), 2025, QDate(2025, 1, 1), QDate(2025, 12, 31));
    // 1101 opening line; 1102 lines in range only; 1201 fixed asset with 1202 its
    // depreciation; 1103 no lines; 4101 not adjustable.
    Cuenta("1101", 1, 0, "1");
    Cuenta("1102", 1, 0, "2");
    Cuenta("1201", 1, 1, "1", "1202");
    Cuenta("1202", 1, 0, "1");
    Cuenta("1103", 1, 0, "1");
    Cuenta("4101", 0, 0, "1");
    // In series 1 a month's index is 100 plus its number, so a wrong month shows in the result.
    // Series 2 is flat at 50 and restates nothing until a test changes it.
    for (int mes = 1; mes <= 12; ++mes) Indice(2025, mes, 100.0 + mes, 50);
    // The month before fiscal 2025 opens. At 200 against a closing index of 112, a restated
    // opening balance cannot be mistaken for a restated month.
    Indice(2024, 12, 200, 50);
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    vigia.s = &mensajes;
    SetMessageService(&vigia);
  }
  // The count is checked here so that it covers each test of the class without a line of its own.
  void TearDown() override {
    EXPECT_EQ(vigia.sobreLaVentana, 0) << "a box shown over the progress window";
    ContableVacio::TearDown();
  }
  // Every box goes through here to the scripted one; none may cover the progress
  // window.
  struct Vigia : MessageService {
    // The scripted service that records boxes and gives the answers; it belongs to the fixture and
    // is only borrowed.
    ScriptedMessageService* s = nullptr;
    int sobreLaVentana = 0;
    // The window counts when it both exists and is visible, so a builder may hide it, show the box
    // and go on. The answer is the scripted one, unchanged.
    int Mostrar(const CajaMensaje& caja) override {
      if (Progreso::Ventana() && Progreso::Visible()) ++sobreLaVentana;
      return s->Mostrar(caja);
    }
    QString Pedir(const CajaEntrada& caja) override { return s->Pedir(caja); }
  } vigia;
  // Creates the account and then sets the columns this report depends on: whether it is
  // adjustable, whether it is a fixed asset, its index series as text and the account that holds
  // its depreciation.
  void Cuenta(const char* c, int ajuste, int bienes, const char* indice, const char* deprec = "") {
    fixtures::AgregarCuenta(Cn(), QString::fromLatin1(c), QStringLiteral("Cuenta"));
    Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = ?, BIENES = ?, INDICE = ?, CODIGO_DEPREC_ACUMULADA = ? "
                                "WHERE CODIGO = ?"),
                 {ajuste, bienes, QString::fromLatin1(indice), QString::fromLatin1(deprec), QString::fromLatin1(c)});
  }
  // Writes the month's row whole, so both series must be given even to change one. Tests call it
  // again for the same month to alter an index or put it back.
  void Indice(int anio, int mes, double serie1, double serie2) {
    Cn().Execute(QStringLiteral("INSERT OR REPLACE INTO MA_INDAJUSTE ([AÑO], MES, INDICE1, INDICE2) VALUES (?, ?, ?, ?)"),
                 {anio, mes, serie1, serie2});
  }
  // Stores a one-line entry, with no balancing line, since the report looks at accounts singly.
  // The fiscal period comes from the date's year, which places a line of January 2026 in period
  // 2026.
  void Linea(const QDate& f, const char* cta, const char* imp, char dh, bool apertura = false, const char* extra = nullptr) {
    fixtures::OpcionesAsiento o;
    o.apertura = apertura;
    o.periodo = QString::number(f.year());
    fixtures::AgregarAsiento(Cn(), f, {fixtures::Linea(cta, imp, dh)}, o);
    // The column name cannot be a bound value, so it goes into the text. The highest ID is the
    // line just stored.
    if (extra) Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET %1 = 1 WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)").arg(QString::fromLatin1(extra)));
  }
  // Reads through the fixture's own Qt connection and not the program's, so it also works while
  // the program is connected through ODBC. Rows of all users are read, in the order written.
  QStringList Filas() {
    QStringList r;
    QSqlQuery q(base->Db());
    q.exec(QStringLiteral("SELECT Usuario, Cuenta, Anio, Mes, Saldo, SaldoAjustado, Diferencia FROM AUX_SALDOSMENSUALES ORDER BY ID"));
    while (q.next()) {
      QStringList c;
      // Starts at 1 to leave out the user. A null shows as "-", which is how an opening row,
      // having no month, differs from a monthly one. Amounts pass through Currency so that binary
      // fractions do not show in the text.
      for (int i = 1; i < 7; ++i)
        c << (q.value(i).isNull() ? QStringLiteral("-")
              : i >= 4            ? Currency::FromDouble(q.value(i).toDouble()).ToString()
                                  : q.value(i).toString());
      r << c.join(QLatin1Char(' '));
    }
    return r;
  }
  // Together these leave 1101 and 1102 in the report. 4101 is not adjustable, 1201 is a fixed
  // asset, 1202 is named as its depreciation and 1103 has no lines, so none of those four gets a
  // row.
  void Fijar() {
    Linea(QDate(2025, 1, 1), "1101", "100", 'd', true);
    Linea(QDate(2025, 1, 1), "1101", "999", 'H', true);  // a second opening line is not read
    Linea(QDate(2025, 11, 5), "1101", "30", 'D');
    Linea(QDate(2025, 11, 9), "1101", "10", 'H');
    // A summary line is left out of the amounts; otherwise November's debits would be 37 and not
    // 30.
    Linea(QDate(2025, 11, 9), "1101", "7", 'D', false, "ESRESUMEN");
    Linea(QDate(2026, 1, 3), "1101", "5", 'H');  // of the next fiscal year
    // An adjustment line adds nothing to the amounts but still counts as a line in the range,
    // which is why 1102 is listed with zeros.
    Linea(QDate(2025, 12, 3), "1102", "8", 'D', false, "ESAJUSTE");
    Linea(QDate(2025, 11, 3), "1202", "8", 'D');
    Linea(QDate(2025, 11, 3), "1201", "8", 'D', true);
    Linea(QDate(2025, 11, 3), "4101", "8", 'D');
  }
};

// Codes, years and months are accepted with blanks around them and months with or without a
// leading zero. The index is not found when the account is unknown or not adjustable, when its
// series is 0, 5 or blank, or when the year has no row.
TEST_F(SaldosMensualesTest, PorcentajeIndiceCasos) {
  Cuenta("1104", 1, 0, "0");
  Cuenta("1105", 1, 0, "5");
  Cuenta("1106", 1, 0, "");
  // A row that exists with zeros: the lookup reports it as found, with value 0. The adjusted run
  // is stricter and stops at such an index as if it were missing.
  Indice(2023, 3, 0, 0);
  struct Caso { const char* cuenta; const char* anio; const char* mes; double valor; bool existe; };
  const Caso casos[] = {
      {"  1101 ", "2025", "01", 101, true}, {"1102", "2025", "3", 50, true},
      {"4101", "2025", "1", 0, false},      {"9999", "2025", "1", 0, false},
      {"1104", "2025", "1", 0, false},      {"1105", "2025", "1", 0, false},
      {"1106", "2025", "1", 0, false},      {"1101", "2022", "1", 0, false},
      {"1101", "2023", "3", 0, true},       {"1'1", "2025", "1", 0, false},
      {"1102", " 2025 ", " 03 ", 50, true},
  };
  for (const auto& c : casos) {
    // Starts at the opposite of the expected answer, so a call that forgot to set it would fail.
    bool existe = !c.existe;
    EXPECT_EQ(Mayores().PorcentajeIndice(QString::fromLatin1(c.cuenta), QString::fromLatin1(c.anio),
                                         QString::fromLatin1(c.mes), &existe), c.valor) << c.cuenta;
    EXPECT_EQ(existe, c.existe) << c.cuenta << " " << c.anio;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Callers outside the program reach the monthly balances and the index by their
// names on the accounting object, for the user named there.
TEST_F(SaldosMensualesTest, ElObjetoContableEntregaLasLlamadasALosMayores) {
  Fijar();
  MayoresAuxiliares::Instalar();
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
  const QStringList filas = Filas();
  ASSERT_FALSE(filas.isEmpty());
  // Removes the rows of the direct run, so those compared next can only come from the call on the
  // accounting object.
  Cn().Execute(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES"));
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
  EXPECT_EQ(Filas(), filas);
  for (const char* cuenta : {"1101", "1102", "4101"}) {
    // Started at different values: if neither call set its flag, the comparison below would fail
    // instead of passing by chance.
    bool existe = false, existeAqui = true;
    EXPECT_EQ(gContable().PorcentajeIndice(QString::fromLatin1(cuenta), QStringLiteral("2025"), QStringLiteral("11"),
                                           &existe),
              Mayores().PorcentajeIndice(QString::fromLatin1(cuenta), QStringLiteral("2025"), QStringLiteral("11"),
                                         &existeAqui))
        << cuenta;
    EXPECT_EQ(existe, existeAqui) << cuenta;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// In a plain run the last three columns hold debits, credits and their difference: November for
// 1101 is 30, 10 and 20. Each listed account has an opening row and then a row per month, zeros
// included, so a range that crosses the year gives 1 + 3 rows for each of the two.
TEST_F(SaldosMensualesTest, PlanoFilaPorFila) {
  Fijar();
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("01/2026"), false);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 0 100", "1101 2025 11 30 10 20", "1101 2025 12 0 0 0",
                                  "1101 2026 1 0 5 -5", "1102 2025 - 0 0 0", "1102 2025 11 0 0 0",
                                  "1102 2025 12 0 0 0", "1102 2026 1 0 0 0"}));
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  // The end comes before the start, so there are no months. 1101 is still listed for its opening
  // line; 1102 has neither an opening line nor a line in the range and drops out.
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("12/2025"), QStringLiteral("11/2025"), false);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 0 100"}));
}

// In an adjusted run the same columns hold the net amount, the amount restated to closing and the
// change between them. For November that is 30 - 10 = 20, then 19.8214, then -0.1786. A month with
// no movement stays at 0.
TEST_F(SaldosMensualesTest, AjustadoReexpresaAlCierre) {
  Fijar();
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
  // Opening: 100 × 200/112 = 178.5714; November: 20 × 111/112 = 19.8214.
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 178.5714 78.5714", "1101 2025 11 20 19.8214 -0.1786",
                                  "1101 2025 12 0 0 0", "1102 2025 - 0 0 0", "1102 2025 11 0 0 0",
                                  "1102 2025 12 0 0 0"}));
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// The three cases break the index of the opening balance, of the closing month and of a month in
// the range. Their wordings differ, so the text also tells which lookup stopped the run.
TEST_F(SaldosMensualesTest, IndiceFaltanteDetieneSinFilas) {
  struct Caso { int anio, mes; const char* texto; };
  const Caso casos[] = {
      {2024, 12, "No Existe el Indice para el Período 12/2024  - mes de Cierre del Ejercicio: 12/2025"},
      {2025, 12, "No Existe el Indice para el Período 12/2025  - mes de Cierre del Ejercicio: 31/12/2025"},
      {2025, 11, "No Existe el Indice para el Periodo: 11/2025  - mes de Cierre del Ejercicio: 31/12/2025"},
  };
  Fijar();
  for (const auto& c : casos) {
    // Puts back the index that the previous case set to 0, so that one index at a time is missing.
    for (int mes = 1; mes <= 12; ++mes) Indice(2025, mes, 100.0 + mes, 50);
    Indice(2024, 12, 200, 50);
    Indice(c.anio, c.mes, 0, 50);  // stored as 0: as missing
    Cn().Execute(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES"));
    Cn().Execute(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')"));
    mensajes.shown.clear();
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
    // An assertion that stops the test, because the lines below read the first box by position.
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(c.texto));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(mensajes.shown[0].style, vb::Critical | vb::OKOnly);
    // None of the run's rows; the user's earlier rows as they were.
    EXPECT_EQ(Filas(), QStringList({"vieja - - - - -"}));
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);
  }
}

// 1102 has a November line and no opening line, so the missing closing index is met while its
// month is being restated. That lookup has a wording of its own, distinct from those in the
// previous test.
TEST_F(SaldosMensualesTest, CierreSinIndiceEnFilaDelMes) {
  Linea(QDate(2025, 11, 5), "1102", "30", 'D');
  Cn().Execute(QStringLiteral("UPDATE MA_INDAJUSTE SET INDICE2 = NULL WHERE [AÑO] = 2025 AND MES = 12"));
  Cn().Execute(QStringLiteral("DELETE FROM MA_INDAJUSTE WHERE [AÑO] = 2025 AND MES = 12"));
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("11/2025"), true);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            QStringLiteral("No Existe el Indice el Periodo 12/2025  - mes de Cierre del Ejercicio: 12/2025"));
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

// A period is two digits for the month, from 01 to 12, a slash and four for the year, so "1/2025"
// and "11/25" are refused like month 13 or a blank. The earlier row proves that the check comes
// before the delete.
TEST_F(SaldosMensualesTest, PeriodoInvalidoNoBorraNada) {
  Cn().Execute(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')"));
  const std::pair<const char*, const char*> casos[] = {
      {"13/2025", "12/2025"}, {"1/2025", "12/2025"}, {"11-2025", "12/2025"}, {"11/25", "12/2025"},
      {"11/2025", "00/2025"}, {"11/2025", ""},
  };
  for (const auto& [desde, hasta] : casos) {
    mensajes.shown.clear();
    // Answering the error box with Ignore must not let the run go on with a bad period.
    mensajes.answers = QQueue<int>({vb::Ignore});
    Mayores().GeneraAuxiliarSaldosMensuales(QString::fromLatin1(desde), QString::fromLatin1(hasta), false);
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarSaldosMensuales"))) << desde << " " << hasta;
    EXPECT_EQ(Filas(), QStringList({"vieja - - - - -"})) << desde << " " << hasta;
    EXPECT_EQ(Cn().TransactionLevel(), 0);
  }
}

// A refused row leaves none of the run's rows, whatever the answer, and the user's
// earlier rows as they were; a refused delete of the user's rows writes nothing
// either, so nothing is ever appended to the old rows.
TEST_F(SaldosMensualesTest, UnaSentenciaRechazadaNoDejaFilasDeLaCorrida) {
  Fijar();
  // The first field is the trigger's timing and condition, placed after its name in the statement
  // that creates it.
  struct Caso { const char* disparador; int respuesta; QStringList filas; };
  const Caso casos[] = {
      {"BEFORE INSERT ON AUX_SALDOSMENSUALES WHEN NEW.Cuenta = '1102'", vb::Abort, {"vieja - - - - -"}},
      {"BEFORE INSERT ON AUX_SALDOSMENSUALES WHEN NEW.Cuenta = '1102'", vb::Ignore, {"vieja - - - - -"}},
      {"BEFORE DELETE ON AUX_SALDOSMENSUALES", vb::Abort, {"vieja - - - - -"}},
      {"BEFORE DELETE ON AUX_SALDOSMENSUALES", vb::Ignore, {"vieja - - - - -"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.disparador);
    QSqlQuery q(base->Db());
    // Must come first: the trigger of a delete case would also refuse the clean-up on the next
    // line.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER IF EXISTS rechazo")));
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')")));
    // A trigger that aborts makes the engine refuse one chosen statement of the run and leaves the
    // others working.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER rechazo %1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                           .arg(QString::fromLatin1(c.disparador))));
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({c.respuesta});
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), false);
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarSaldosMensuales")));
    EXPECT_EQ(Filas(), c.filas);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);
  }
}

// Having nothing to report is not a failure: the earlier rows are removed, no box is shown and the
// table ends empty, unlike in a refused run.
TEST_F(SaldosMensualesTest, SinCuentasAjustablesNoQuedaNada) {
  Fijar();
  Cn().Execute(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')"));
  Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 0"));
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

// The factor is origin over closing, computed first; the product is rounded to four
// decimals, an exact half to the even digit.
TEST_F(SaldosMensualesTest, ReexpresionDelMes) {
  // 1102 uses series 2, so just that series changes. 100 × 50/200 is 25 and 100 × 1/3 is 33.3333.
  // With a factor of one half, 0.0003 gives 0.00015 and 0.0005 gives 0.00025, and both round to
  // 0.0002, since 2 is the even neighbour in each case.
  struct Caso { const char* importe; double delMes, alCierre; const char* fila; };
  const Caso casos[] = {
      {"100", 50, 200, "1102 2025 11 100 25 -75"},
      {"100", 1, 3, "1102 2025 11 100 33.3333 -66.6667"},
      {"0.0003", 1, 2, "1102 2025 11 0.0003 0.0002 -0.0001"},
      {"0.0005", 1, 2, "1102 2025 11 0.0005 0.0002 -0.0003"},
  };
  for (const auto& c : casos) {
    // The previous case's amount would otherwise be added to this one.
    Cn().Execute(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    Linea(QDate(2025, 11, 5), "1102", c.importe, 'D');
    Indice(2025, 11, 111, c.delMes);
    Indice(2025, 12, 112, c.alCierre);
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("11/2025"), true);
    EXPECT_EQ(Filas(), QStringList({"1102 2025 - 0 0 0", QString::fromLatin1(c.fila)}));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Codes stored with blanks and sides in lower case are found as the server finds
// them: the journal's account is compared trimmed, the active fiscal year too.
TEST_F(SaldosMensualesTest, CodigosConBlancosComoEnElServidor) {
  Linea(QDate(2025, 1, 1), "1101", "100", 'D', true);
  Linea(QDate(2025, 11, 5), "1101", "30", 'D');
  Linea(QDate(2025, 11, 9), "1101", "10", 'h');
  // After this the journal has blanks on both sides of the code while the chart has them at the
  // end, so the two match just when both are trimmed. The expected rows show that the code is
  // written without blanks as well.
  Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = '  ' || CUENTA || ' '"));
  Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET CODIGO = CODIGO || '  ' WHERE CODIGO = '1101'"));
  KTStuffContable::gPeriodo = QStringLiteral(" 2025 ");
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("11/2025"), false);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 0 100", "1101 2025 11 30 10 20"}));
  Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("11/2025"), true);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 178.5714 78.5714", "1101 2025 11 20 19.8214 -0.1786"}));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Cancel pressed at the second of three accounts with an opening line. The range is
// empty, so each account shows one step and writes its opening row only.
TEST_F(SaldosMensualesTest, CancelarSiConfirmaYNoSigueConLaMismaCuenta) {
  // Yes stops the run but keeps the row already written for 1101, unlike a refused statement,
  // which undoes the run. No goes on, and 1102 must come out once and not twice.
  for (const char* c : {"1101", "1102", "1103"}) Linea(QDate(2025, 1, 1), c, "10", 'D', true);
  const struct {
    int respuesta;
    QStringList filas;
  } casos[] = {
      {vb::Yes, {"1101 2025 - 10 0 10"}},
      {vb::No, {"1101 2025 - 10 0 10", "1102 2025 - 10 0 10", "1103 2025 - 10 0 10"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({c.respuesta});
    int pasos = 0;
    QStringList anteriores, titulos;  // at each step: the line the window shows, and its title
    // Called before the window moves on, so the label still shows the previous step. That is why
    // the text found at position 1 names 1101.
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString&) {
      QDialog* v = Progreso::Ventana();
      ASSERT_NE(v, nullptr);
      anteriores << v->findChild<QLabel*>(QStringLiteral("lblLinea1"))->text();
      titulos << v->windowTitle();
      // Presses the button once, on the step of 1102; the repeated step after the question has to
      // pass undisturbed.
      if (++pasos == 2) QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    };
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("12/2025"), QStringLiteral("11/2025"), false);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("¿Realmente desea Cancelar el Proceso?"));
    EXPECT_EQ(mensajes.shown[0].style, vb::YesNo | vb::Question);
    EXPECT_EQ(Filas(), c.filas);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    if (c.respuesta == vb::No) {
      // Steps are 1101, 1102, 1102 again and 1103. The repeated one has a text without a blank
      // before the code, which is how position 3 tells it from the first.
      ASSERT_EQ(pasos, 4);  // the step of 1102 is shown again after the question
      EXPECT_EQ(anteriores[1], QStringLiteral("Procesando 1101"));
      EXPECT_EQ(anteriores[3], QStringLiteral("Procesando1102"));
      EXPECT_EQ(titulos[3], QStringLiteral("Generando Reporte de Saldos Mensuales"));
    }
  }
}

// The same runs through ODBC (SQLite's own driver standing in for the server's).
TEST_F(SaldosMensualesTest, PorOdbcLasMismasFilas) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  Fijar();
  // The adjusted range reaches January 2026, and without an index for that month the run would
  // stop with a box and no rows.
  Indice(2026, 1, 90, 40);
  QList<QStringList> embebido;
  for (bool ajustado : {false, true}) {
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("01/2026"), ajustado);
    embebido << Filas();
  }
  // Two accounts with an opening row and three months each. Without these checks, empty results on
  // both connections would pass as equal.
  ASSERT_EQ(embebido[0].size(), 8);
  ASSERT_EQ(embebido[1].size(), 8);
  // Both program-wide objects are dropped, so that nothing kept from the embedded connection
  // serves the second round.
  ResetGlobalContable();
  ResetGlobalDB();
  gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, base->Path()), false, true);
  ASSERT_TRUE(gDB().gOpenFlag);
  // Makes sure the driver is really in use; a fall back to the embedded engine would compare it
  // with itself.
  ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
  // The accounting object was created anew and has no user until one is given.
  gContable().gUsuarioLogeado = QStringLiteral("ana");
  for (bool ajustado : {false, true}) {
    Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("01/2026"), ajustado);
    EXPECT_EQ(Filas(), embebido[ajustado ? 1 : 0]) << ajustado;
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  // Puts the program back on the embedded connection before the test ends.
  ResetGlobalContable();
  ResetGlobalDB();
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
  ASSERT_TRUE(gDB().gOpenFlag);
}

}  // namespace
