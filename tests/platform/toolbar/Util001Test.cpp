// Test kind: screen
// The record-navigation bar driven through its real buttons offscreen.
#include "platform/toolbar/Util001.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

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

}  // namespace
