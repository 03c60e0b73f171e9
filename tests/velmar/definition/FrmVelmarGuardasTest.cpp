// Test kind: screen
// Commands that cannot work yet say so in plain Spanish instead of raising an error box.
#include "velmar/definition/FrmVelmarFixture.h"

#include <QPushButton>

namespace {
namespace cu = DemoEmpresa::cuentas;

class EditorGuardas : public FrmVelmarFixture {};

// Runs the same toolbar command before and after the name is confirmed, so the refusal can only
// come from the missing Enter.
TEST_F(EditorGuardas, AgregarAntesDeConfirmarElNombrePideConfirmarlo) {
  Escribir(0, "NV1");
  Caja(1)->setFocus();
  QTest::keyClicks(Caja(1), "Sin confirmar");  // no Enter: the tree has no root yet
  ElegirCuenta(frm_->lstCuentas, cu::CajaCentral);
  frm_->CmdAgregarCuentaP->click();
  // Whatever the click above showed is dropped, so the count of one below belongs to the toolbar
  // button alone.
  mensajes_.shown.clear();
  for (int boton : {1, 2, 3}) {
    SCOPED_TRACE(boton);
    // Entradas empties the queue before filling it, so answers a refused button left unread do not
    // pile up for the next.
    Entradas({"Ingresos", ""});
    frm_->Toolbar1_ButtonClick(boton);
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_FALSE(mensajes_.shown.last().input) << "nothing is asked before it can be added";
    EXPECT_EQ(mensajes_.LastText(),
              QStringLiteral("Confirme el código y el nombre del Velmar con Enter antes de agregar grupos o cuentas"));
    EXPECT_EQ(frm_->focusWidget(), Caja(1));
    mensajes_.shown.clear();
  }
  // Enter confirms the name; button 1, given the same answers, now adds the group as 01 -
  // Ingresos.
  QTest::keyClick(Caja(1), Qt::Key_Return);
  Entradas({"Ingresos", ""});
  frm_->Toolbar1_ButtonClick(1);
  EXPECT_TRUE(Arbol().join('\n').contains(QStringLiteral("01 - Ingresos"))) << Arbol().join('\n').toStdString();
}

TEST_F(EditorGuardas, UnPeriodoRechazadoAlGrabarRecibeElFoco) {
  Escribir(0, "NV2");
  Escribir(1, "Periodo malo");
  Escribir(2, "03/2025");
  Caja(3)->setText(QStringLiteral("13/2025"));  // typed, never confirmed
  // Focus leaves the period box first; otherwise the last check could pass without the save moving
  // it.
  Caja(1)->setFocus();
  mensajes_.shown.clear();
  Boton(QStringLiteral("GRABAR"));
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.first().text, QStringLiteral("Los datos ingresados no representan un periodo válido"));
  EXPECT_EQ(frm_->focusWidget(), Caja(3));
}

}  // namespace
