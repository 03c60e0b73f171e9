// Test kind: screen
// Annulling a posted calculation, from the state a real posting of two account
// groups leaves: the reversing entries, the marks, the deleted calculation rows and
// the voucher counter; the refusals; a database that refuses a line half way.
#include "assets/AnularControl.h"

#include "AsientosFixture.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/frmAnulPlanilla.h"
#include "entries/Lbc_Asiento.h"
#include "data/BaseOcupada.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <optional>

namespace {

class AnularControlTest : public AsientosFixture {
 protected:
  void SetUp() override {
    AsientosFixture::SetUp();
    DosGruposContabilizados();
    // A subledger line that shares entry 1's number is not part of it.
    Ejecutar("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA, CUENTA) "
             "VALUES ('2025', 12, 1, 'VTAS', 1, '9.9.99')");
    mensajes.shown.clear();
  }

  QStringList Reversos() {
    return Filas("SELECT [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], ROUND(IMPORTE, 2), SUCURSAL, NUMERO, LETRA, "
                 "TIPO_REG, DETALLE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 6 ORDER BY [NUMERO ASIENTO], SECUENCIA");
  }
  QStringList Anulados() { return Filas("SELECT DISTINCT ID, ANULADO * 1 FROM CONTROL_MV_CALCULO ORDER BY ID"); }
  QStringList Calculos() { return Filas("SELECT CODIGO, PERIODO, IDCONTROL FROM MV_CALCULO_BIENES ORDER BY CODIGO, PERIODO"); }
  QStringList Estado() {
    return Filas("SELECT COUNT(*) FROM MV_ASIENTOS") + Reversos() + Anulados() + Calculos() + QStringList{Contador()};
  }
  bool Anular(const QString& id) {
    QString control = id;
    return AnularControl::Anular_Control(control, *asiento);
  }

  void TearDown() override {
    gDB().gEsAdmin = admin_;
    DB_Dll::Confidencialidad = confidencialidad_;
    AsientosFixture::TearDown();
  }
  // A user without rights: his synonyms hide the account from the chart and the
  // journal, as the server's do. An empty account hides nothing.
  void SinDerechos(const QString& oculta) {
    for (const QString& tabla : {QStringLiteral("MA_CUENTAS"), QStringLiteral("MV_ASIENTOS")}) {
      Ejecutar("DROP VIEW SS_" + tabla);
      Ejecutar(QStringLiteral("CREATE VIEW SS_%1 AS SELECT * FROM %1 WHERE TRIM(%2) <> '%3'")
                   .arg(tabla, tabla == "MA_CUENTAS" ? "CODIGO" : "CUENTA", oculta));
    }
    gDB().gEsAdmin = false;
    DB_Dll::Confidencialidad = [] { return true; };
  }
  void ConDerechos() { gDB().gEsAdmin = true; }

  // The reversal's line 8/2 refused half way: whatever the answer, nothing stays;
  // Retry (the refusal lifted) completes it.
  void LineaRechazadaDeshaceTodo();
  // Another workstation holding the write lock: Cancel leaves everything as it was,
  // Retry after the other save ends goes on.
  void BaseOcupadaSeAvisaYSeReintenta();

 private:
  const bool admin_ = gDB().gEsAdmin;
  const std::function<bool()> confidencialidad_ = DB_Dll::Confidencialidad;
};

TEST_F(AnularControlTest, RevierteCadaAsientoDelControlLoMarcaYBorraSusFilasDeCalculo) {
  ASSERT_EQ(Contador(), "106");
  ASSERT_TRUE(Anular("1"));
  const QString d = QStringLiteral("Anulación Asiento AS 12-000000");
  EXPECT_EQ(Reversos(), (QStringList{"7|1|4.9.01|D|200|0001|00000106|A|    |" + d + "01",
                                     "7|2|1.5.01|H|200|0001|00000106|A|    |" + d + "01",
                                     "8|1|1.5.99|D|40|0001|00000107|A|    |" + d + "02",
                                     "8|2|4.9.01|H|40|0001|00000107|A|    |" + d + "02",
                                     "9|1|1.5.99|D|240|0001|00000108|A|    |" + d + "03",
                                     "9|2|5.2.01|H|240|0001|00000108|A|    |" + d + "03"}));
  EXPECT_EQ(Contador(), "109");
  EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));
  EXPECT_EQ(Calculos(), (QStringList{"10|2024|3", "11|2024|3", "11|2025|2"}));
  // The reversing lines keep the posted line's other columns.
  EXPECT_EQ(Filas("SELECT DISTINCT PERIODO, MES_OPERATIVO, MONTH(FECHA), MONEDA, TC FROM MV_ASIENTOS WHERE "
                  "[NUMERO ASIENTO] > 6"),
            QStringList{"2025|12|12|   1|  AS"});

  // A second annulment, from a stale screen or another user, is refused.
  const QStringList antes = Estado();
  EXPECT_FALSE(Anular("1"));
  EXPECT_EQ(Estado(), antes);
  ASSERT_FALSE(mensajes.shown.isEmpty());
  EXPECT_EQ(mensajes.shown.last().text, "El control de la planilla seleccionado ya fue anulado ");
  EXPECT_EQ(mensajes.shown.last().title, "Aviso al operador");
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// A line's rate, of more places than an amount's four, comes back in its reversing
// line as the posted line holds it, so the reversal cancels the entry in that
// currency too; the amounts keep their four places.
TEST_F(AnularControlTest, LasCotizacionesDeLasLineasVuelvenConTodosSusDecimales) {
  const QList<double> tasas{1.234567, 1050.123456, 0.000123};
  for (int asiento = 1; asiento <= 3; ++asiento) {
    Ejecutar("UPDATE MV_ASIENTOS SET COTIZACION = ? WHERE [NUMERO ASIENTO] = ? AND "
             "(TIPO_REG IS NULL OR TIPO_REG <> 'VTAS')",
             {Variant(tasas[asiento - 1]), Variant(asiento)});
  }
  Ejecutar("UPDATE MV_ASIENTOS SET IMPORTE = 200.1234 WHERE [NUMERO ASIENTO] = 1 AND (TIPO_REG IS NULL OR TIPO_REG <> 'VTAS')");
  ASSERT_TRUE(Anular("1"));
  ado::Recordset rs = Cn().Execute(QStringLiteral("SELECT [NUMERO ASIENTO], COTIZACION, IMPORTE FROM MV_ASIENTOS WHERE "
                                                  "[NUMERO ASIENTO] > 6 ORDER BY [NUMERO ASIENTO], SECUENCIA"));
  int lineas = 0;
  for (; !rs.Eof(); rs.MoveNext(), ++lineas) {
    const long long reversion = rs.Value(QStringLiteral("NUMERO ASIENTO")).ToLong();
    ASSERT_TRUE(reversion >= 7 && reversion <= 9);
    EXPECT_EQ(rs.Value(QStringLiteral("COTIZACION")).ToDouble(), tasas[reversion - 7]) << reversion;
    if (reversion == 7) {
      EXPECT_EQ(rs.Value(QStringLiteral("IMPORTE")).ToCurrency().ToString(), "200.1234");
    }
  }
  EXPECT_EQ(lineas, 6);
}

// Post, annul, post again and annul again on the shipped schema: every voucher names
// one entry, and the counter only moves forward, ending one past the highest used.
TEST_F(AnularControlTest, ContabilizacionesYReversionesNuncaRepitenUnNumeroDeComprobante) {
  QStringList contadores{Contador()};
  ASSERT_TRUE(Anular("1"));
  contadores << Contador();
  // The next posting takes its voucher as the screen proposes it, from the books.
  QString tc = "AS", suc, nro, letra = "A", unidad = KTStuffContable::gUNegocio;
  bool modifica = false, verificar = true;
  Obtener_Nro_Comprobante(tc, suc, nro, letra, modifica, verificar, unidad);
  EXPECT_EQ(nro, "00000109");
  Escribir(UnBien("1", "12", "1.5.03"));
  CajasAsiento cajas{"4.9.01", "AS", suc, nro, letra, "31/12/2025"};
  ASSERT_TRUE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento));
  contadores << Contador();
  ASSERT_TRUE(Anular("3"));
  contadores << Contador();
  EXPECT_EQ(contadores, (QStringList{"106", "109", "112", "115"}));

  EXPECT_EQ(Filas("SELECT LTRIM(TC), SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE RTRIM(TIPO_REG) = '' "
                  "GROUP BY LTRIM(TC), SUCURSAL, NUMERO, LETRA HAVING COUNT(DISTINCT [NUMERO ASIENTO]) > 1"),
            QStringList{});
  EXPECT_EQ(Filas("SELECT COUNT(DISTINCT NUMERO), MAX(NUMERO) FROM MV_ASIENTOS WHERE RTRIM(TIPO_REG) = ''"),
            QStringList{"15|00000114"});
  EXPECT_EQ(Filas("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  AS'"), QStringList{"115"});
}

// The voucher counter refused while a reversal advances it: the whole annulment
// goes back whatever the answer, and Retry (the refusal lifted) completes it.
TEST_F(AnularControlTest, UnContadorRechazadoDeshaceLaAnulacionSeaCualSeaLaRespuesta) {
  Rechazar("CREATE TRIGGER RECHAZA BEFORE UPDATE ON TA_COMPROBANTES BEGIN "
           "SELECT RAISE(ABORT, 'contador rechazado'); END");
  const QStringList antes = Estado();
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Retry}) {
    SCOPED_TRACE(respuesta);
    Respuesta r;
    const bool ok = Respondiendo(respuesta, r, [&] { return Anular("1"); });
    ASSERT_FALSE(r.shown.isEmpty());
    EXPECT_TRUE(r.shown.first().text.contains("contador rechazado")) << r.shown.first().text.toStdString();
    if (respuesta == vb::Retry) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(Reversos().size(), 6);
      EXPECT_EQ(Contador(), "109");
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(r.shown.last().text, Transaccion::TextoNadaGrabado());
  }
}

// Another workstation holding the write lock: the annulment says the database is
// busy; Cancel leaves everything as it was, Retry after the other save ends goes on.
TEST_F(AnularControlTest, UnaBaseOcupadaSeAvisaYSeReintenta) { BaseOcupadaSeAvisaYSeReintenta(); }

void AnularControlTest::BaseOcupadaSeAvisaYSeReintenta() {
  Ejecutar("PRAGMA busy_timeout = 50");
  Cn().SetCommandTimeout(1);
  const QStringList antes = Estado();
  QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra_estacion");
  otra.setDatabaseName(base->Path());
  ASSERT_TRUE(otra.open());
  {
    QSqlQuery q(otra);
    ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
    mensajes.shown.clear();
    mensajes.answers.enqueue(vb::Cancel);
    EXPECT_FALSE(Anular("1"));
    ASSERT_FALSE(mensajes.shown.isEmpty());
    EXPECT_EQ(mensajes.shown.first().title, "Base de datos ocupada");
    EXPECT_EQ(mensajes.shown.first().text, BaseOcupada::Texto());
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Estado(), antes);

    Ocupada ocupada;
    ocupada.terminar = [&] { ASSERT_TRUE(q.exec("COMMIT")); };
    SetMessageService(&ocupada);
    EXPECT_TRUE(Anular("1"));
    SetMessageService(&mensajes);
    ASSERT_FALSE(ocupada.shown.isEmpty());
    EXPECT_EQ(ocupada.shown.first().title, "Base de datos ocupada");
    EXPECT_EQ(Reversos().size(), 6);
    EXPECT_EQ(Contador(), "109");
  }
  otra.close();
  otra = QSqlDatabase();
  QSqlDatabase::removeDatabase("otra_estacion");
}

TEST_F(AnularControlTest, ControlesSinFilasOSinLineasNoEscribenAsiento) {
  const QStringList antes = Estado();
  EXPECT_TRUE(Anular("99"));
  EXPECT_EQ(Estado(), antes);

  Ejecutar("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] BETWEEN 4 AND 6");
  EXPECT_TRUE(Anular("2"));
  EXPECT_TRUE(Reversos().isEmpty());
  EXPECT_EQ(Contador(), "106");
  EXPECT_EQ(Anulados(), (QStringList{"1|0", "2|1"}));
  EXPECT_EQ(Calculos(), (QStringList{"10|2024|3", "10|2025|1", "11|2024|3"}));
}

TEST_F(AnularControlTest, AsientosSinDatosDeComprobanteConservanSuSucursalYNumero) {
  // A letter the voucher type does not serve: no new voucher number, no counter.
  Ejecutar("UPDATE MV_ASIENTOS SET LETRA = 'Z', DETALLE = 'O''Brien' WHERE [NUMERO ASIENTO] BETWEEN 1 AND 3");
  ASSERT_TRUE(Anular("1"));
  EXPECT_EQ(Filas("SELECT DISTINCT [NUMERO ASIENTO], SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE "
                  "[NUMERO ASIENTO] > 6 ORDER BY 1"),
            (QStringList{"7|0001|00000100|Z", "8|0001|00000101|Z", "9|0001|00000102|Z"}));
  EXPECT_EQ(Contador(), "106");
}


TEST_F(AnularControlTest, UnaLineaDeReversionRechazadaDeshaceTodaLaAnulacionSeaCualSeaLaRespuesta) {
  LineaRechazadaDeshaceTodo();
}

void AnularControlTest::LineaRechazadaDeshaceTodo() {
  Rechazar("CREATE TRIGGER RECHAZA BEFORE INSERT ON MV_ASIENTOS WHEN NEW.[NUMERO ASIENTO] = 8 AND "
           "NEW.SECUENCIA = 2 BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END");
  const QStringList antes = Estado();
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Retry}) {
    SCOPED_TRACE(respuesta);
    Respuesta r;
    const bool ok = Respondiendo(respuesta, r, [&] { return Anular("1"); });
    if (respuesta == vb::Retry) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(Reversos().size(), 6);
      EXPECT_EQ(Contador(), "109");
      EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Estado(), antes);
    ASSERT_FALSE(r.shown.isEmpty());
    EXPECT_EQ(r.shown.last().text, Transaccion::TextoNadaGrabado());
  }
}

// A user without rights annuls a control whose accounts he all sees as anyone does:
// whole, or nothing at all under a refusal half way or a busy database. The account
// his chart hides is only in the other control.
TEST_F(AnularControlTest, SinDerechosUnControlQueVeEnteroSeAnulaEnteroONoSeAnula) {
  SinDerechos("1.5.02");
  LineaRechazadaDeshaceTodo();
  EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));
}

TEST_F(AnularControlTest, SinDerechosUnaBaseOcupadaSeAvisaYSeReintenta) {
  SinDerechos("1.5.02");
  BaseOcupadaSeAvisaYSeReintenta();
}

// A posting and its annulment through the ODBC engine: every statement the
// reversal sends runs there as sent.
TEST_F(AnularControlTest, UnaReversionPorOdbc) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  AbrirPorOdbc("MV_ASIENTOS|MV_CALCULO_BIENES|CONTROL_MV_CALCULO|TA_COMPROBANTES|TA_CONFIGURACION|AUX_ERR|"
               "MV_CONTROL_AS_RES|MV_EJERCICIOS",
               {"INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', '2025')",
                "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) VALUES ('  AS', "
                "'Asiento', 'CONTABLE', 'A', 99)",
                "CREATE VIEW V_TA_CPTE AS SELECT CODIGO, '   1' AS UNEGOCIO, 1 AS TALONARIO, NULL AS Externo, "
                "LETRAS AS Letras, 1 AS A_SUC_DEFAULT, A_ULTIMO_NRO, 99999999 AS A_NRO_HASTA FROM TA_COMPROBANTES"});
  ASSERT_FALSE(HasFatalFailure());
  Escribir(UnBien("1", "10", "1.5.01"));
  CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
  ASSERT_TRUE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento));
  mensajes.shown.clear();
  ASSERT_TRUE(Anular("1"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // The copied voucher type is right-aligned, as its column's size asks. (Entry
  // numbers are left out: without the engine's collations the driver does not take
  // the journal's blank register type as empty.)
  EXPECT_EQ(Filas("SELECT SECUENCIA, CUENTA, \"DEBE-HABER\", NUMERO FROM MV_ASIENTOS WHERE TC = '  AS' ORDER BY ID"),
            (QStringList{"1|4.9.01|D|00000103", "2|1.5.01|H|00000103", "1|1.5.99|D|00000104", "2|4.9.01|H|00000104",
                         "1|1.5.99|D|00000105", "2|5.2.01|H|00000105"}));
  EXPECT_EQ(Filas("SELECT DISTINCT ANULADO * 1 FROM CONTROL_MV_CALCULO"), QStringList{"1"});
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM MV_CALCULO_BIENES WHERE IDCONTROL = 1"), QStringList{"0"});
  EXPECT_EQ(Contador(), "106");
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

QStringList Textos(const QTreeWidget* arbol) {
  QStringList t;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(arbol)); *it; ++it) {
    QStringList columnas;
    for (int c = 0; c < (*it)->columnCount(); ++c) columnas << (*it)->text(c);
    t << columnas.join(QLatin1Char('|'));
  }
  return t;
}

void Clic(QTreeWidget* arbol, const QString& texto) {
  const QList<QTreeWidgetItem*> nodos = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(nodos.size(), 1) << texto.toStdString();
  arbol->scrollToItem(nodos.first());
  QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nodos.first()).center());
}

TEST_F(AnularControlTest, LaPantallaListaVerificaConfirmaYRevierteUnControl) {
  frmAnulPlanilla f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Consulta - Anulación de Asientos y Cálculos Generados");
  EXPECT_EQ(Textos(f.TreeView1), (QStringList{"Nº de Control", "1", "2"}));
  EXPECT_EQ(f.TreeView1->topLevelItem(0)->data(0, frmAnulPlanilla::kClave).toString(), "D");
  EXPECT_EQ(f.ListView1->headerItem()->text(4), "NÚMERO ASIENTO");
  EXPECT_FALSE(f.CmdAnular->isEnabled());

  // Nothing on show: refused, nothing asked.
  f.CmdAnular_Click();
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown.last().text, "Debe seleccionar una planilla para anular!!!");
  EXPECT_EQ(mensajes.shown.last().title, "Aviso al operador");
  EXPECT_EQ(mensajes.shown.last().style, vb::Critical | vb::OKOnly);
  // The root chosen after a control keeps that control's rows on show, and the
  // command asks about that control.
  Clic(f.TreeView1, "2");
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 3);
  EXPECT_TRUE(f.ListView1->topLevelItem(0)->text(4) == "12-0000004");
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), "ANA");
  EXPECT_TRUE(f.CmdAnular->isEnabled());
  Clic(f.TreeView1, "Nº de Control");
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 3);
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::No);
  QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown.last().style, vb::Question | vb::YesNo | vb::Destructiva);

  // No changes nothing; Yes reverses and rebuilds the tree.
  const QStringList antes = Estado();
  Clic(f.TreeView1, "1");
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::No);
  QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown.last().text.section("\n\n", 0, 0),
            "Este proceso contrasentará los asiento generados por la planilla de calculo de la cuenta seleccionada");
  EXPECT_EQ(mensajes.shown.last().style, vb::Question | vb::YesNo | vb::Destructiva);
  EXPECT_EQ(RespuestaPorDefecto(mensajes.shown.last().style), vb::No);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 3);
  mensajes.answers.enqueue(vb::Yes);
  QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
  EXPECT_EQ(Reversos().size(), 6);
  EXPECT_EQ(Textos(f.TreeView1), (QStringList{"Nº de Control", "1- Anulado", "2"}));
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
  EXPECT_FALSE(f.CmdAnular->isEnabled());

  // An annulled control lists its rows and cannot be annulled again.
  Clic(f.TreeView1, "1- Anulado");
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 3);
  EXPECT_FALSE(f.CmdAnular->isEnabled());
  mensajes.shown.clear();
  f.CmdAnular_Click();
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown.last().text, "El control de la planilla seleccionado ya fue anulado ");
  EXPECT_EQ(mensajes.shown.last().style, vb::Information | vb::OKOnly);

  // A control of a closed fiscal year is refused.
  Ejecutar("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = '2025'");
  Clic(f.TreeView1, "2");
  mensajes.shown.clear();
  QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown.last().text,
            "No pueden modificarse estos datos puesto que el Ejercicio de estos datos está cerrado");
  EXPECT_EQ(mensajes.shown.last().title, "Aviso al Operador!!!");
  EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));

  int finales = 0;
  KTStuffContable::SetManejadorFin([&](int) { ++finales; });
  f.CmdCerrar->click();
  KTStuffContable::SetManejadorFin(nullptr);
  EXPECT_EQ(finales, 1);
}

// The list follows the keyboard: a control clicked, then Up, shows the control above,
// and Anular reverses that one, the control whose rows are on show.
TEST_F(AnularControlTest, LaListaSigueAlTecladoYAnularTomaElControlMostrado) {
  frmAnulPlanilla f;
  f.show();
  Clic(f.TreeView1, "2");
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(4), "12-0000004");
  QTest::keyClick(f.TreeView1, Qt::Key_Up);
  ASSERT_EQ(f.TreeView1->currentItem()->text(0), "1");
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(4), "12-0000001");
  EXPECT_TRUE(f.CmdAnular->isEnabled());
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::Yes);
  QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
  EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));
  // Down to the other control and Anular, all by keyboard.
  f.TreeView1->setFocus();
  f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(0));
  QTest::keyClick(f.TreeView1, Qt::Key_Down);
  QTest::keyClick(f.TreeView1, Qt::Key_Down);
  ASSERT_EQ(f.TreeView1->currentItem()->text(0), "2");
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(4), "12-0000004");
  mensajes.answers.enqueue(vb::Yes);
  f.CmdAnular->setFocus();
  QTest::keyClick(f.CmdAnular, Qt::Key_Space);
  EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|1"}));
}

// By keys alone: the question keeps its words and names under them the control on show,
// its account and its entries; after Sí the screen says what was reversed. No asks
// nothing more.
TEST_F(AnularControlTest, LaPreguntaNombraElControlYLaAnulacionDiceLoContrasentado) {
  frmAnulPlanilla f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.TreeView1->setFocus();
  f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(0));
  QTest::keyClick(f.TreeView1, Qt::Key_Down);
  ASSERT_EQ(f.TreeView1->currentItem()->text(0), "1");
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 3);
  const QString cuenta = f.ListView1->topLevelItem(0)->text(3);
  ASSERT_FALSE(cuenta.isEmpty());
  const QString pregunta =
      "Este proceso contrasentará los asiento generados por la planilla de calculo de la cuenta seleccionada\n\n"
      "Nº de Control 1 (cuenta " + cuenta + "): asientos 12-0000001, 12-0000002 y 12-0000003.";
  struct Caso {
    int respuesta;
    QStringList textos;
    QStringList anulados;
  };
  const Caso casos[] = {
      {vb::No, {pregunta}, {"1|0", "2|0"}},
      {vb::Yes,
       {pregunta, "El Nº de Control 1 (cuenta " + cuenta +
                      ") quedó anulado: se contrasentaron los asientos 12-0000001, 12-0000002 y 12-0000003."},
       {"1|1", "2|0"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    mensajes.shown.clear();
    mensajes.answers.enqueue(c.respuesta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // A button pressed by its letter is seen pressing down first, then clicks.
    (void)QTest::qWaitFor([&] { return mensajes.shown.size() >= c.textos.size(); }, 5000);
    QStringList textos;
    for (const auto& m : mensajes.shown) textos << m.text;
    EXPECT_EQ(textos, c.textos);
    EXPECT_EQ(Anulados(), c.anulados);
  }
  EXPECT_EQ(mensajes.shown.last().style & vb::Information, vb::Information);
  EXPECT_EQ(Textos(f.TreeView1), (QStringList{"Nº de Control", "1- Anulado", "2"}));
}

// A control with a line on an account the user's chart hides, in any of its entries:
// the screen offers it, as its own rows are of accounts he sees, and the annulment
// refuses it whole, naming no account; nothing is written, the control stays
// unannulled. The same control annulled by a user with rights is reversed whole.
TEST_F(AnularControlTest, SinDerechosUnControlConCuentasOcultasSeRechazaEntero) {
  const QString rechazo =
      QStringLiteral("El control 1 tiene asientos de cuentas que su usuario no puede ver: no se puede anular!!!");
  for (const char* oculta : {"5.2.01", "1.5.99", "4.9.01"}) {
    SCOPED_TRACE(oculta);
    ConDerechos();
    Ejecutar("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 6");
    Ejecutar("UPDATE CONTROL_MV_CALCULO SET ANULADO = 0");
    const QStringList antes = Estado();
    SinDerechos(QString::fromLatin1(oculta));
    {
      frmAnulPlanilla f;
      f.show();
      EXPECT_EQ(Textos(f.TreeView1), (QStringList{"Nº de Control", "1", "2"}));
      Clic(f.TreeView1, "1");
      mensajes.shown.clear();
      mensajes.answers.enqueue(vb::Yes);
      QTest::mouseClick(f.CmdAnular, Qt::LeftButton);
      ASSERT_EQ(mensajes.shown.size(), 2);
      EXPECT_EQ(mensajes.shown.last().text, rechazo);
      EXPECT_EQ(mensajes.shown.last().style, vb::Critical | vb::OKOnly);
      EXPECT_EQ(Textos(f.TreeView1), (QStringList{"Nº de Control", "1", "2"}));
    }
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    ConDerechos();
    EXPECT_EQ(Estado(), antes);
    SinDerechos(QString::fromLatin1(oculta));
    // Called directly, from a stale screen: refused the same.
    mensajes.shown.clear();
    EXPECT_FALSE(Anular("1"));
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown.last().text, rechazo);
    ConDerechos();
    EXPECT_EQ(Estado(), antes);

    ASSERT_TRUE(Anular("1"));
    EXPECT_EQ(Reversos().size(), 6);
    EXPECT_EQ(Filas("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) FROM MV_ASIENTOS "
                    "WHERE [NUMERO ASIENTO] = 9"),
              QStringList{"0"});
    EXPECT_EQ(Anulados(), (QStringList{"1|1", "2|0"}));
  }
}

}  // namespace
