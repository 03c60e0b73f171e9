// Test kind: screen
// The record-navigation bar driven through its real buttons offscreen.
#include "platform/toolbar/Util001.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TEST(Util001, CadaBotonDaSuClaveYDeshabilitadaNoDaNada) {
  Util001 barra;
  barra.show();
  QSignalSpy spy(&barra, &Util001::AccionBarra);
  const QStringList claves = {"PRIMERO", "ANTERIOR", "SIGUIENTE", "ULTIMO", "FILTRAR"};
  EXPECT_EQ(Util001::Claves(), claves);
  EXPECT_TRUE(barra.HabilitaNavegacion());
  for (const QString& clave : claves) {
    auto* b = barra.findChild<QToolButton*>(QStringLiteral("btn") + clave);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), clave);
  }
  barra.SetHabilitaNavegacion(false);
  for (const QString& clave : claves) {
    auto* b = barra.findChild<QToolButton*>(QStringLiteral("btn") + clave);
    EXPECT_FALSE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
  }
  EXPECT_TRUE(spy.isEmpty());
  // The switch is the bar's, not only its buttons': one button enabled by hand still
  // raises nothing while the bar is off.
  barra.Boton(QStringLiteral("SIGUIENTE"))->setEnabled(true);
  QTest::mouseClick(barra.Boton(QStringLiteral("SIGUIENTE")), Qt::LeftButton);
  EXPECT_TRUE(spy.isEmpty());
  EXPECT_TRUE(barra.setProperty("HabilitaNavegacion", true));
  EXPECT_TRUE(barra.Boton(QStringLiteral("ultimo"))->isEnabled());
  EXPECT_TRUE(barra.setProperty("StyleBar", true));
  EXPECT_TRUE(barra.Boton(QStringLiteral("PRIMERO"))->autoRaise());
}

// Each button's key, shown in its tip, works from a box of the bar's window while the
// bar shows; a hidden bar (a range being edited) takes none.
TEST(Util001, CadaBotonTieneSuTeclaDesdeCualquierControlDeLaVentana) {
  QWidget ventana;
  auto* l = new QVBoxLayout(&ventana);
  auto* caja = new QLineEdit(QStringLiteral("texto"), &ventana);
  auto* barra = new Util001(&ventana);
  l->addWidget(caja);
  l->addWidget(barra);
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  caja->setFocus();
  QSignalSpy spy(barra, &Util001::AccionBarra);
  const struct {
    const char* clave;
    Qt::Key tecla;
  } casos[] = {{"PRIMERO", Qt::Key_Home}, {"ANTERIOR", Qt::Key_PageUp}, {"SIGUIENTE", Qt::Key_PageDown},
               {"ULTIMO", Qt::Key_End},   {"FILTRAR", Qt::Key_F}};
  for (const auto& c : casos) {
    const QString tecla = QKeySequence(Qt::ALT | c.tecla).toString(QKeySequence::NativeText);
    EXPECT_TRUE(barra->Boton(c.clave)->toolTip().endsWith(QStringLiteral(" (%1)").arg(tecla))) << c.clave;
    QTest::keyClick(caja, c.tecla, Qt::AltModifier);
    ASSERT_EQ(spy.size(), 1) << c.clave;
    EXPECT_EQ(spy.takeFirst().at(0).toString(), c.clave);
  }
  EXPECT_EQ(caja->text(), QStringLiteral("texto"));
  barra->hide();
  for (const auto& c : casos) QTest::keyClick(caja, c.tecla, Qt::AltModifier);
  EXPECT_TRUE(spy.isEmpty());
}

}  // namespace
