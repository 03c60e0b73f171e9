// Test kind: screen
// The parameter boxes of the calculation-sheet screen: each check and its message,
// the voucher proposal that builds the sheets, the lookups, upper-case typing.
#include "CalculoFixture.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/toolbar/UtilTav.h"
#include "support/Consultas.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

namespace c = DemoEmpresa::cuentas;

// Drives the parameter boxes as an operator would. GoogleTest builds a new fixture object for each
// test, so text and range state left by one test do not reach the next.
class CamposTest : public CalculoFixture {
 protected:
  // Types the text into the box and presses Enter.
  void Confirmar(int i, const QString& texto) {
    // setText fills the box without key events, so rules that act on typing, such as upper-casing,
    // play no part here; the Enter is what sets off the check. The box must be enabled to receive
    // that key.
    QLineEdit* caja = Campo(i);
    caja->setFocus();
    caja->clear();
    caja->setText(texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }
};

// The rows run in order on one screen and later ones lean on earlier ones. An empty upper id (box
// 3) passes while box 1 is empty, is refused once {1, "5"} has been accepted, and {3, "9"} then
// completes the pair. Moving a row can change the message it should expect.
TEST_F(CamposTest, CadaVerificacionConSuMensaje) {
  struct Caso {
    int indice;
    QString texto;
    const char* mensaje;    // nullptr: accepted
    const char* queda;      // the box afterwards; nullptr: as typed
  } casos[] = {
      {0, "", "Debe Informar el campo", nullptr},
      {0, "99999", "Código de Cuenta Inexistente", nullptr},
      {0, "1201", "La Cuenta debe ser imputable", nullptr},
      {0, c::CajaCentral, "La Cuenta debe Estar Asociada a Bienes de Uso", nullptr},
      {0, "x' OR '1'='1", "Código de Cuenta Inexistente", nullptr},
      {2, c::Muebles, nullptr, nullptr},
      {1, "x", "El campo debe ser numérico", nullptr},
      {1, "", nullptr, nullptr},
      {3, "", nullptr, nullptr},
      {3, "a", "El campo debe ser numérico", nullptr},
      {1, "5", nullptr, nullptr},
      {3, "", "Ha informado un ID - Desde, debe informar un Hasta", nullptr},
      {3, "9", nullptr, nullptr},
      {4, "", nullptr, nullptr},
      {4, c::Rodados, "La Cuenta R.E.I. no debe Estar Asociada a Bienes de Uso", nullptr},
      {4, "1201", "La Cuenta debe ser imputable", nullptr},
      {6, "", nullptr, "0001"},
      {6, "12", nullptr, "0012"},
      {6, "1A", "El campo debe ser numérico ", nullptr},
      {5, "ZZ", "El tipo de comprobante ingresado no es valido o no tiene asignada ninguna letra", nullptr},
      {8, "e", "Debe ingresar A,B,C,X", nullptr},
      {9, "x", "El campo debe ser numerico", nullptr},
      {9, "0", "El campo debe ser mayor o igual a 1 y menor o igual a 12", nullptr},
      {9, "13", "El campo debe ser mayor o igual a 1 y menor o igual a 12", nullptr},
      {10, "", "Debe informar una fecha", nullptr},
      {10, "32/13/2025", "El campo ingresado no es una fecha Valida", nullptr},
      {10, "31/12/2019", "La fecha ingresada no es una fecha operativa posible", nullptr},
      {10, "30/06/2025", nullptr, nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.indice) + " " + k.texto.toStdString());
    mensajes_.shown.clear();
    // A disabled box takes no key, so boxes such as the month count (9) and the date (10) get
    // their text set and their check called directly.
    if (Campo(k.indice)->isEnabled()) {
      Confirmar(k.indice, k.texto);
    } else {
      Campo(k.indice)->setText(k.texto);
      std::int16_t i = static_cast<std::int16_t>(k.indice);
      frm_->Campo_Valida(i, Campo(k.indice));
    }
    EXPECT_EQ(frm_->HayError, k.mensaje != nullptr);
    if (k.mensaje) {
      // The first message is read next, so any other count has to end the test here.
      ASSERT_EQ(mensajes_.shown.size(), 1);
      EXPECT_EQ(mensajes_.shown[0].text, QString::fromUtf8(k.mensaje));
      EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador...");
      // The mask 0x70 keeps the icon bits of the style and drops the button bits, so the icon
      // alone is compared.
      EXPECT_EQ(mensajes_.shown[0].style & 0x70, vb::Exclamation);
    } else {
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
    }
    // Refused text stays in the box to be corrected. An accepted box 6 is padded to four digits:
    // "12" becomes "0012", and an empty box becomes "0001".
    EXPECT_EQ(Campo(k.indice)->text(), k.queda ? QString::fromLatin1(k.queda) : k.texto);
  }
  // A valid inflation-result account shows its description and opens GRABAR.
  Confirmar(4, c::CajaCentral);
  EXPECT_EQ(frm_->LblDescCta->text(), "Caja Central");
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());
  // A month count of 6 selects "Mensual".
  Campo(9)->setText("6");
  std::int16_t i = 9;
  // Box 9 is closed to the keyboard, so its check is called directly instead of through Enter.
  frm_->Campo_Valida(i, Campo(9));
  EXPECT_TRUE(frm_->OptPeriodo[2]->isChecked());
  // The refused type is kept in the settings all the same.
  EXPECT_TRUE(LeerIni().contains("[]\nB.U.(TC)=ZZ\n")) << LeerIni().toStdString();
}

// Confirming box 5 does two jobs: it proposes branch, number and letter, and it builds the sheets
// for the range given. The second half confirms it again and expects just the first job to be
// repeated.
TEST_F(CamposTest, ConfirmarElTipoDeComprobanteProponeElComprobanteYArmaLasPlanillas) {
  Confirmar(0, c::Rodados);
  EXPECT_EQ(QApplication::focusWidget(), Campo(1));  // the next enabled box
  Confirmar(2, c::Muebles);
  // Set without Enter, as a value the proposal has to overwrite.
  Campo(8)->setText("B");
  Confirmar(5, "FC");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_EQ(Campo(6)->text(), "0001");
  EXPECT_EQ(Campo(7)->text().size(), 8);
  EXPECT_GT(Campo(7)->text().toInt(), 0);
  const QString propuesta = Campo(8)->text();
  EXPECT_EQ(propuesta.size(), 1);
  EXPECT_NE(propuesta, "B");  // the typed letter gives way to the proposal
  EXPECT_EQ(frm_->lbldescTC->text(), "Factura de Venta");
  EXPECT_FALSE(Campo(6)->isEnabled() || Campo(7)->isEnabled());
  // Once sheets exist the range is closed, so the boxes go on describing the sheets that are
  // loaded.
  for (int k = 0; k <= 3; ++k) EXPECT_FALSE(Campo(k)->isEnabled()) << k;
  // Boxes 1 and 3 were never typed in; the generation fills blank ids with the widest range, 1 to
  // 9999999.
  EXPECT_EQ(Campo(1)->text(), "1");
  EXPECT_EQ(Campo(3)->text(), "9999999");
  const int cantidad = frm_->Planilla.CantidadPlanillas;
  ASSERT_GT(cantidad, 0);
  EXPECT_EQ(frm_->lblPlanilla->text(), QStringLiteral("Planilla Nº 1 de %1").arg(cantidad));
  EXPECT_GT(Grilla()->rowCount(), 0);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_TRUE(LeerIni().contains("[]\nB.U.(TC)=FC\n"));
  frm_->grab().save(QCoreApplication::applicationDirPath() + "/FrmCalculo_Bienes_planilla1.png");

  // Again: a new proposal, no new sheets.
  const QString archivo = frm_->Planilla.ArchivoPlanillas;
  // Moving to sheet 2 gives the page check below its meaning: a new generation would show sheet 1,
  // as the first one did.
  frm_->CmdSiguiente->click();
  Campo(8)->setText("B");
  std::int16_t i = 5;
  frm_->Campo_Valida(i, Campo(5));
  EXPECT_FALSE(frm_->HayError);
  EXPECT_EQ(Campo(8)->text(), propuesta);
  // The same file name shows that the sheets already built were kept.
  EXPECT_EQ(frm_->Planilla.ArchivoPlanillas, archivo);
  EXPECT_EQ(frm_->lblPagina->text(), "2");
}

// A range typed the wrong way round is refused on the bound just confirmed, naming it,
// and never reaches a generation that would only find nothing: not from the upper
// bound, not from the lower one, not from the voucher type reached by the mouse.
TEST_F(CamposTest, UnRangoInvertidoDiceQueCuentaEstaMal) {
  const QString hasta = QStringLiteral("La Cuenta Hasta (%1) no puede ser menor que la Cuenta Desde (%2)").arg(c::Rodados, c::Muebles);
  const QString desde = QStringLiteral("La Cuenta Desde (%1) no puede ser mayor que la Cuenta Hasta (%2)").arg(c::Muebles, c::Rodados);
  Confirmar(0, c::Muebles);
  mensajes_.shown.clear();
  Confirmar(2, c::Rodados);
  EXPECT_EQ(Textos(), QStringList{hasta});
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  // Box 5 is reached without confirming box 2 again, as with a mouse click, so the type's own
  // check has to catch the range.
  Campo(5)->setFocus();
  mensajes_.shown.clear();
  Confirmar(5, "FC");
  EXPECT_EQ(Textos(), QStringList{hasta});
  EXPECT_EQ(frm_->Planilla.CantidadPlanillas, 0);
  // The focus goes back to the upper bound, which stays enabled so that it can be corrected.
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  EXPECT_TRUE(Campo(0)->isEnabled() && Campo(2)->isEnabled());
  mensajes_.shown.clear();
  // The same inverted pair, confirmed from the lower bound: the message now starts from the Desde
  // account and the focus stays there.
  Confirmar(0, c::Muebles);
  EXPECT_EQ(Textos(), QStringList{desde});
  EXPECT_EQ(QApplication::focusWidget(), Campo(0));
  // Put right, the sheets are built.
  mensajes_.shown.clear();
  // Box 2 still holds Rodados, so for a moment the range runs from Rodados to Rodados. Equal
  // bounds are accepted, as the empty message list at the end shows.
  Confirmar(0, c::Rodados);
  Confirmar(2, c::Muebles);
  Confirmar(5, "FC");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_GT(frm_->Planilla.CantidadPlanillas, 0);
}

TEST_F(CamposTest, LasConsultasLlenanLaCajaYUnaCanceladaLaDejaComoEstaba) {
  Campo(0)->setFocus();
  // The focus handler is called directly, so the toolbar's lookup state does not depend on a focus
  // event arriving.
  frm_->txtfields_GotFocus(0);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaConsultar());
  // The presenter answers in place of the lookup window, choosing the row whose CODIGO is Muebles.
  Lib_FrmCons3::SetPresentador(consultas::Elegir("CODIGO", c::Muebles));
  frm_->UtilTav1_AccionBarra("CONSULTAR");
  EXPECT_EQ(Campo(0)->text(), c::Muebles);
  EXPECT_FALSE(frm_->HayError);

  Campo(1)->setFocus();
  frm_->txtfields_GotFocus(1);
  EXPECT_FALSE(frm_->UtilTav1->HabilitaConsultar());

  frm_->txtfields_GotFocus(5);
  Campo(5)->setText("NC");
  // A cancelled lookup must leave the typed "NC" as it was.
  Lib_FrmCons3::SetPresentador(consultas::Cancelar());
  frm_->UtilTav1_AccionBarra("CONSULTAR");
  EXPECT_EQ(Campo(5)->text(), "NC");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  // Checking a voucher type writes this key, even for a refused type, so its absence shows that
  // the cancelled lookup set off no check.
  EXPECT_FALSE(LeerIni().contains("B.U.(TC)"));
}

TEST_F(CamposTest, LetrasEnMayusculasCuandoLaConfiguracionLoPide) {
  // The setting has to be stored before IniContable runs, since the typing below relies on what
  // that call loads.
  Configuracion("ESCRIBE_SOLO_MAYUSCULAS", "SI");
  KTStuffContable::IniContable();
  Campo(8)->setFocus();
  Campo(8)->clear();
  // Real key clicks are needed: the lower-case letter is changed as it is typed.
  QTest::keyClicks(Campo(8), "b");
  EXPECT_EQ(Campo(8)->text(), "B");
}

}  // namespace
