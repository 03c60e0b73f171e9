// Test kind: screen
// The keys a window answers wherever the focus is, driven through real widgets offscreen.
#include "platform/ui/TeclasPantalla.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A window with two boxes, a button and a toolbar, its keys installed and active.
class Ventana : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* l = new QVBoxLayout(&ventana);
    otra = new QLineEdit(&ventana);
    caja = new QLineEdit(&ventana);
    boton = new QPushButton(QStringLiteral("<< &Anterior"), &ventana);
    barra = new QToolBar(&ventana);
    for (QWidget* w : {static_cast<QWidget*>(barra), static_cast<QWidget*>(otra), static_cast<QWidget*>(caja),
                       static_cast<QWidget*>(boton)})
      l->addWidget(w);
    TeclasPantalla::Instalar(&ventana, {}, [this](int tecla) {
      teclas << tecla;
      return true;
    });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  }

  QWidget ventana;
  QLineEdit* otra = nullptr;
  QLineEdit* caja = nullptr;
  QPushButton* boton = nullptr;
  QToolBar* barra = nullptr;
  QList<int> teclas;
};

// A box that takes the focus holding text has it all selected, so typing replaces it;
// a click places the cursor and keeps the text.
TEST_F(Ventana, UnaCajaConTextoLoSeleccionaAlTomarElFocoSalvoPorUnClic) {
  const struct {
    Qt::FocusReason motivo;
    bool selecciona;
  } casos[] = {{Qt::TabFocusReason, true},          {Qt::BacktabFocusReason, true}, {Qt::OtherFocusReason, true},
               {Qt::ActiveWindowFocusReason, true}, {Qt::ShortcutFocusReason, true}, {Qt::MouseFocusReason, false},
               {Qt::PopupFocusReason, false}};
  for (const auto& c : casos) {
    otra->setFocus();
    caja->setText(QStringLiteral("12/2026"));
    caja->setCursorPosition(7);
    caja->setFocus(c.motivo);
    ASSERT_TRUE(caja->hasFocus()) << c.motivo;
    EXPECT_EQ(caja->selectedText(), c.selecciona ? QStringLiteral("12/2026") : QString()) << c.motivo;
    QTest::keyClicks(caja, QStringLiteral("03/2026"));
    EXPECT_EQ(caja->text(), c.selecciona ? QStringLiteral("03/2026") : QStringLiteral("12/202603/2026")) << c.motivo;
  }
  // A grid's cell editor opens holding the key typed into the cell: the next ones
  // follow it.
  otra->setFocus();
  caja->setFrame(false);
  caja->setText(QStringLiteral("1"));
  caja->setCursorPosition(1);
  caja->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(caja, QStringLiteral("25"));
  EXPECT_EQ(caja->text(), QStringLiteral("125"));
}

// A function key reaches the window's toolbar from a box and from a button alike; with
// Shift, Ctrl or Alt it is another key, left to the control.
TEST_F(Ventana, LasTeclasDeFuncionLleganDesdeCualquierControl) {
  const struct {
    QWidget* control;
    Qt::KeyboardModifiers modificador;
    bool llega;
  } casos[] = {{caja, Qt::NoModifier, true},      {boton, Qt::NoModifier, true},   {otra, Qt::NoModifier, true},
               {boton, Qt::ShiftModifier, false}, {caja, Qt::ControlModifier, false}, {caja, Qt::AltModifier, false}};
  for (const auto& c : casos) {
    teclas.clear();
    c.control->setFocus();
    QTest::keyClick(c.control, Qt::Key_F5, c.modificador);
    EXPECT_EQ(teclas, c.llega ? QList<int>{Qt::Key_F5} : QList<int>{}) << c.control->metaObject()->className();
  }
}

// A toolbar action given a key shows it in its tip and runs from any control while it
// can be clicked.
TEST_F(Ventana, UnAtajoSeMuestraEnLaAyudaYSeAtiendeDesdeCualquierControl) {
  QAction* accion = barra->addAction(QStringLiteral("Agregar &Grupo"));
  int pulsada = 0;
  QObject::connect(accion, &QAction::triggered, [&] { ++pulsada; });
  const QKeySequence tecla(Qt::CTRL | Qt::Key_1);
  TeclasPantalla::Atajo(accion, tecla);
  EXPECT_EQ(accion->toolTip(), QStringLiteral("Agregar Grupo (%1)").arg(tecla.toString(QKeySequence::NativeText)));
  for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(boton)}) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
  }
  EXPECT_EQ(pulsada, 2);
  // A toolbar that cannot be clicked takes no key either.
  barra->setEnabled(false);
  QTest::keyClick(caja, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(pulsada, 2);
}

}  // namespace
