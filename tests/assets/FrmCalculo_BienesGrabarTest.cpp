// Test kind: screen
// "GRABAR" on the calculation-sheet screen: the sheets of the demo company posted
// and the screen back to idle; a journal line the database refuses leaves nothing
// posted and the sheets loaded.
#include "CalculoFixture.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/toolbar/UtilTav.h"
#include "support/TeclasEnCadaControl.h"

#include <QDate>
#include <QPushButton>

namespace {

class GrabarTest : public CalculoFixture {
 protected:
  // The sheets built, the voucher type and the R.E.I. account given.
  void Preparar() {
    ArmarDemo();
    ASSERT_GT(frm_->Planilla.CantidadPlanillas, 0);
    Campo(4)->setText(QString::fromLatin1(DemoEmpresa::cuentas::CajaCentral));
    Campo(5)->setText(QStringLiteral("AS"));
  }

  // Row counts of what a posting writes, and the voucher counters.
  QList<QStringList> Estado() {
    return Filas(archivo_,
                 "SELECT (SELECT COUNT(*) FROM MV_ASIENTOS), (SELECT COUNT(*) FROM CONTROL_MV_CALCULO), "
                 "(SELECT COUNT(*) FROM MV_CALCULO_BIENES), (SELECT GROUP_CONCAT(A_ULTIMO_NRO || '/' || "
                 "B_ULTIMO_NRO || '/' || X_ULTIMO_NRO) FROM TA_COMPROBANTES)");
  }

  bool Cargadas() {
    return Grilla()->rowCount() > 0 && !Campo(0)->isEnabled() && frm_->UtilTav1->HabilitaGrabar();
  }
};

TEST_F(GrabarTest, ContabilizaLasPlanillasYVuelveAlReposoConElTipoDeComprobanteDeLaConfiguracion) {
  Preparar();
  const QList<QStringList> antes = Estado();
  mensajes_.answers.enqueue(vb::OK);
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));

  ASSERT_FALSE(frm_->HayError) << Textos().join('|').toStdString();
  const QList<QStringList> despues = Estado();
  EXPECT_GT(despues[0][0].toInt(), antes[0][0].toInt());
  EXPECT_GT(despues[0][1].toInt(), antes[0][1].toInt());
  EXPECT_GT(despues[0][2].toInt(), antes[0][2].toInt());
  // Idle again: no rows, the range open, the voucher type of the settings proposed.
  EXPECT_FALSE(frm_->Grabando);
  EXPECT_EQ(Grilla()->rowCount(), 0);
  EXPECT_TRUE(Campo(0)->isEnabled());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_TRUE(Campo(4)->text().isEmpty());
  EXPECT_EQ(Campo(5)->text(), "AS");
}

// Right after the generation the focus may rest on a header button: F5 saves all the
// same, as from any other control of the screen.
TEST_F(GrabarTest, F5GrabaConElFocoEnCualquierControl) {
  Preparar();
  const QList<QStringList> antes = Estado();
  // The generation's progress window was the active one meanwhile.
  QApplication::setActiveWindow(frm_.get());
  QPushButton* boton = frm_->CmdAnterior->isEnabled() ? frm_->CmdAnterior : frm_->CmdSiguiente;
  boton->setFocus();
  ASSERT_TRUE(boton->hasFocus());
  mensajes_.answers.enqueue(vb::OK);
  QTest::keyClick(boton, Qt::Key_F5);
  ASSERT_FALSE(frm_->HayError) << Textos().join('|').toStdString();
  EXPECT_GT(Estado()[0][0].toInt(), antes[0][0].toInt());
  EXPECT_EQ(Grilla()->rowCount(), 0);
}

TEST_F(GrabarTest, LasTeclasDeLaBarraLleganDesdeCadaControl) {
  Preparar();
  QApplication::setActiveWindow(frm_.get());
  EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, QStringLiteral("REPORTE")), QStringList());
}

TEST_F(GrabarTest, UnaLineaDelDiarioRechazadaYAbortadaNoContabilizaNadaYConservaLasPlanillas) {
  Preparar();
  OtraConexion(archivo_, [](QSqlDatabase& db) {
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TRIGGER RECHAZA BEFORE INSERT ON MV_ASIENTOS WHEN NEW.SECUENCIA = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END"));
  });
  const QList<QStringList> antes = Estado();
  const QString archivo = frm_->Planilla.ArchivoPlanillas;
  mensajes_.answers.enqueue(vb::OK);
  mensajes_.answers.enqueue(vb::Abort);
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));

  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Estado(), antes);
  EXPECT_TRUE(mensajes_.LastText().contains("No se realizó ningún asiento")) << Textos().join('|').toStdString();
  EXPECT_TRUE(Cargadas());
  EXPECT_TRUE(frm_->Grabando);
  EXPECT_EQ(frm_->Planilla.ArchivoPlanillas, archivo);
  EXPECT_EQ(Campo(4)->text(), DemoEmpresa::cuentas::CajaCentral);
}

// GRABAR from idle over a range that holds no asset: the generation says so, and
// that is the only message; nothing is written and the screen stays idle.
TEST_F(GrabarTest, NingunBienEnElRangoSeAvisaUnaVezYNoSeEscribeNada) {
  Campo(0)->setText(QString::fromLatin1(DemoEmpresa::cuentas::Rodados));
  Campo(1)->setText(QStringLiteral("9000"));
  Campo(2)->setText(QString::fromLatin1(DemoEmpresa::cuentas::Muebles));
  Campo(3)->setText(QStringLiteral("9001"));
  Campo(4)->setText(QString::fromLatin1(DemoEmpresa::cuentas::CajaCentral));
  Campo(5)->setText(QStringLiteral("AS"));
  const QList<QStringList> antes = Estado();
  mensajes_.shown.clear();
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));
  EXPECT_EQ(Textos(), QStringList{"No Hay datos para generar con esos parametros"});
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(Grilla()->rowCount(), 0);
  EXPECT_TRUE(Campo(0)->isEnabled());
}

// Every receipt book of the voucher type used up: the proposal says so when GRABAR
// checks the type again, and nothing is posted.
TEST_F(GrabarTest, ConTodosLosTalonariosAgotadosGrabarNoContabilizaNada) {
  Preparar();
  QString ultimos;
  for (const char* l : {"A", "B", "C", "E", "M", "R", "X"})
    ultimos += QStringLiteral(", %1_NRO_HASTA = COALESCE(%1_ULTIMO_NRO, 0) - 1").arg(QLatin1String(l));
  gDB().gCnn.Execute(QStringLiteral("UPDATE V_TA_CPTE SET TALONARIO = TALONARIO") + ultimos +
                     QStringLiteral(" WHERE CODIGO = '  AS'"));
  const QList<QStringList> antes = Estado();
  mensajes_.shown.clear();
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));

  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(Textos(), (QStringList{"Todos los talonarios del comprobante AS se encuentran utilizados, debe dar de alta "
                                   "un nuevo talonario para el comprobante AS",
                                   "No se realizó ningún asiento: " + Transaccion::TextoNadaGrabado()}));
  EXPECT_TRUE(Cargadas());
}

// Two books of the voucher type: the first fell due the day before the voucher's date,
// the second is in date. The proposal reads the due dates as dates on the voucher's
// date, so it proposes the second book's branch, which the posting then accepts.
TEST_F(GrabarTest, UnTalonarioVencidoJuntoAUnoVigenteSeProponeElVigenteYSeContabiliza) {
  Preparar();
  const QString letra = Filas(archivo_, "SELECT SUBSTR(LETRAS, 1, 1) FROM TA_COMPROBANTES WHERE CODIGO = '  AS'")
                            .value(0)
                            .value(0);
  ASSERT_FALSE(letra.isEmpty());
  const QDate fecha = QDate::fromString(frm_->Caja(QStringLiteral("FECHA"))->text(), QStringLiteral("dd/MM/yyyy"));
  ASSERT_TRUE(fecha.isValid()) << frm_->Caja(QStringLiteral("FECHA"))->text().toStdString();
  const auto libro = [&](int talonario, int sucursal, const QDate& vence) {
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, %1_SUC_DEFAULT, "
                                      "%1_NRO_HASTA, Vence%1) VALUES ('  AS', ?, ?, ?, 99999999, ?)")
                           .arg(letra),
                       {Variant(KTStuffContable::gUNegocio.isEmpty() ? QStringLiteral("   1") : KTStuffContable::gUNegocio),
                        Variant(talonario), Variant(sucursal), Variant(vence.toString(QStringLiteral("dd/MM/yyyy")))});
  };
  // A due date read as text would put the first book after the voucher's date.
  libro(1, 7, fecha.addDays(-1));
  libro(2, 8, fecha.addYears(1));
  const QString ultimaLinea = Filas(archivo_, "SELECT IFNULL(MAX(ID), 0) FROM MV_ASIENTOS").value(0).value(0);
  mensajes_.answers.enqueue(vb::OK);
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));
  ASSERT_FALSE(frm_->HayError) << Textos().join('|').toStdString();
  EXPECT_EQ(Filas(archivo_, "SELECT DISTINCT SUCURSAL FROM MV_ASIENTOS WHERE ID > " + ultimaLinea),
            QList<QStringList>{{QStringLiteral("0008")}});
}

// A posting that stands says what it wrote before the screen goes back to idle.
TEST_F(GrabarTest, UnaContabilizacionTerminadaDiceCuantosAsientosYQueComprobantes) {
  Preparar();
  mensajes_.answers.enqueue(vb::OK);
  frm_->UtilTav1_AccionBarra(QStringLiteral("GRABAR"));
  ASSERT_FALSE(frm_->HayError) << Textos().join('|').toStdString();
  EXPECT_TRUE(mensajes_.LastText().startsWith("Se grabaron ")) << Textos().join('|').toStdString();
  EXPECT_TRUE(mensajes_.LastText().contains(" con ")) << mensajes_.LastText().toStdString();
}

}  // namespace
