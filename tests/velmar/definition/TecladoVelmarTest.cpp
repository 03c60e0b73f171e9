// Test kind: screen
// The definition editor by keys alone: the tree's six buttons by their keys, the
// toolbar's keys from every control.
#include "velmar/definition/FrmVelmarFixture.h"

#include "support/SinDerechos.h"
#include "support/TeclasEnCadaControl.h"
#include "velmar/definition/KtVelmRp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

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

// Why "Actualizar Saldos" is closed to a user who may not see every account is read on
// the window itself, whole: a disabled box never takes the keyboard and its tip shows
// only under the mouse. Told at once to a user narrowed when the screen opens; to one
// narrowed while it is open, once his save with the box ticked has asked him. The line
// goes under every control, covering none, and the window still fits a screen of
// 1280x800 or 1366x768 with its title bar and a panel.
TEST_F(TecladoVelmar, ElMotivoDeNoActualizarSaldosSeLeeEnLaVentana) {
  const auto leido = [&](const char* caso) {
    SCOPED_TRACE(caso);
    QLabel* motivo = frm_->findChild<QLabel*>(QStringLiteral("lblSinActualizacion"));
    ASSERT_NE(motivo, nullptr);
    EXPECT_TRUE(motivo->isVisible());
    EXPECT_EQ(motivo->text(), KtVelmRp::TextoSinDerecho());
    EXPECT_FALSE(frm_->ChkCalcula->isEnabled());
    EXPECT_TRUE(frm_->rect().contains(motivo->geometry()));
    EXPECT_GE(motivo->height(), motivo->heightForWidth(motivo->width()));
    for (QWidget* w : frm_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w != motivo && w->isVisible()) {
        EXPECT_FALSE(w->geometry().intersects(motivo->geometry())) << w->objectName().toStdString();
      }
    }
    for (const QSize pantalla : {QSize(1280, 800), QSize(1366, 768)}) {
      EXPECT_LE(frm_->width(), pantalla.width());
      EXPECT_LE(frm_->height() + 80, pantalla.height());
    }
    // Tab goes round the window without stopping on the closed box.
    Caja(0)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), frm_->ChkCalcula);
    }
  };

  // Narrowed while the screen is open: nothing said until his save asks.
  QTest::keyClicks(Caja(0), QStringLiteral("FF2025"));
  QTest::keyClick(Caja(0), Qt::Key_Return);
  QLabel* motivo = frm_->findChild<QLabel*>(QStringLiteral("lblSinActualizacion"));
  ASSERT_NE(motivo, nullptr);
  EXPECT_FALSE(motivo->isVisible());
  const int alto = frm_->height();
  Caja(1)->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 40 && QApplication::focusWidget() != frm_->ChkCalcula; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), frm_->ChkCalcula);
  QTest::keyClick(frm_->ChkCalcula, Qt::Key_Space);
  ASSERT_TRUE(frm_->ChkCalcula->isChecked());
  {
    SinDerechos sinDerechos({QString::fromLatin1(DemoEmpresa::cuentas::Muebles)});
    Respuestas({vb::No});
    QTest::keyClick(frm_->ChkCalcula, Qt::Key(UtilTav::TeclaDe(QStringLiteral("GRABAR"))));
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_TRUE(mensajes_.shown[0].text.startsWith(KtVelmRp::TextoSinDerecho()));
    EXPECT_GT(frm_->height(), alto);
    leido("narrowed while open");

    // Narrowed when the screen opens: told before he types anything.
    frm_.reset();
    frm_ = std::make_unique<FrmVelmar>();
    frm_->show();
    QApplication::setActiveWindow(frm_.get());
    leido("narrowed at the start");
  }
}

}  // namespace
