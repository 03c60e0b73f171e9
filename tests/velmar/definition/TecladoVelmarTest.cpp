// Test kind: screen
// The definition editor by keys alone: the tree's six buttons by their keys, the
// toolbar's keys from every control.
#include "velmar/definition/FrmVelmarFixture.h"

#include "support/TeclasEnCadaControl.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

namespace {

class TecladoVelmar : public FrmVelmarFixture {};

// The bar over the accounts takes no focus: each of its buttons answers Ctrl and its
// number from any control, as its tip says.
TEST_F(TecladoVelmar, LosBotonesDelArbolSeAlcanzanConSuTecla) {
  Escribir(0, "FF2025");
  const QList<QAction*> acciones = frm_->Toolbar1->actions();
  ASSERT_EQ(acciones.size(), 6);
  QList<int> pulsados;
  for (int i = 0; i < 6; ++i) {
    QObject::disconnect(acciones[i], &QAction::triggered, frm_.get(), nullptr);
    QObject::connect(acciones[i], &QAction::triggered, [&pulsados, i] { pulsados << i + 1; });
    const QKeySequence tecla(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
    EXPECT_EQ(acciones[i]->toolTip(), QStringLiteral("%1 (%2)").arg(acciones[i]->text(),
                                                                    tecla.toString(QKeySequence::NativeText)));
  }
  frm_->lstCuentas->setFocus();
  for (int i = 0; i < 6; ++i) QTest::keyClick(frm_->lstCuentas, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
  EXPECT_EQ(pulsados, (QList<int>{1, 2, 3, 4, 5, 6}));
}

// A code typed and left by Tab loads its definition as Enter does, and the focus moves
// on to the name; Tab over a code already loaded keeps what the screen holds.
TEST_F(TecladoVelmar, TabEnElCodigoCargaLaDefinicionComoEnter) {
  const struct {
    Qt::Key tecla;
    const char* codigo;
    const char* nombre;  // shown once the key is pressed
  } casos[] = {{Qt::Key_Tab, "FF2025", "Flujo de Fondos 2025"},
               {Qt::Key_Return, "FF2025", "Flujo de Fondos 2025"},
               {Qt::Key_Tab, "NUEVA", ""}};
  for (const auto& c : casos) {
    Respuestas({vb::Yes});
    Boton("CANCELAR");
    Caja(0)->setFocus();
    QTest::keyClicks(Caja(0), QString::fromLatin1(c.codigo));
    QTest::keyClick(Caja(0), c.tecla);
    EXPECT_EQ(Caja(1)->text(), QString::fromUtf8(c.nombre)) << c.codigo << " " << c.tecla;
    EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar()) << c.codigo << " " << c.tecla;
    EXPECT_EQ(QApplication::focusWidget(), Caja(1)) << c.codigo << " " << c.tecla;
  }
  // Back on the loaded code and out again: the tree keeps the group taken out.
  Respuestas({vb::Yes});
  Boton("CANCELAR");
  Escribir(0, "FF2025");
  const int grupos = frm_->TreeView1->topLevelItem(0)->childCount();
  delete frm_->TreeView1->topLevelItem(0)->child(0);
  Caja(0)->setFocus(Qt::BacktabFocusReason);
  QTest::keyClick(Caja(0), Qt::Key_Tab);
  EXPECT_EQ(frm_->TreeView1->topLevelItem(0)->childCount(), grupos - 1);
  EXPECT_EQ(QApplication::focusWidget(), Caja(1));
  // A blank code is refused by Tab as by Enter.
  Respuestas({vb::Yes});
  Boton("CANCELAR");
  Caja(0)->setFocus();
  QTest::keyClicks(Caja(0), QStringLiteral("X"));
  QTest::keyClick(Caja(0), Qt::Key_Backspace);
  mensajes_.shown.clear();
  QTest::keyClick(Caja(0), Qt::Key_Tab);
  EXPECT_TRUE(MostradoTexto(QStringLiteral("Debe ingresar un código")));
}

// Enter on a focused button presses it, and the tree's sign menu opens from the keys
// as its tip says.
TEST_F(TecladoVelmar, LosBotonesYElMenuDelArbolSeAlcanzanConTeclas) {
  Escribir(0, "FF2025");
  const int principales = frm_->LstCuentasPrincipales->count();
  Respuestas({vb::Yes});
  frm_->LstCuentasPrincipales->setFocus(Qt::TabFocusReason);
  ASSERT_NE(frm_->LstCuentasPrincipales->currentItem(), nullptr);
  EXPECT_TRUE(frm_->LstCuentasPrincipales->currentItem()->isSelected());
  frm_->CmdQuitarCuentaP->setFocus(Qt::TabFocusReason);
  QTest::keyClick(frm_->CmdQuitarCuentaP, Qt::Key_Return);
  EXPECT_EQ(frm_->LstCuentasPrincipales->count(), principales - 1);

  EXPECT_TRUE(frm_->TreeView1->toolTip().contains(QStringLiteral("Mayús+F10")));
  Seleccionar(QStringLiteral("01 - Ingresos (+)"));
  frm_->TreeView1->setFocus();
  QTest::keyClick(frm_->TreeView1, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), frm_->MNU_Oculto);
  frm_->MNU_Oculto->close();
}

TEST_F(TecladoVelmar, LasTeclasDeLaBarraLleganDesdeCadaControl) {
  Escribir(0, "FF2025");
  EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, QStringLiteral("REPORTE")), QStringList());
}

}  // namespace
