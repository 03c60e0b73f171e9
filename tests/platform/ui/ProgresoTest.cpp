// Test kind: screen
// The progress window: shown with its lines, Cancel seen by the next Avanzar, safe to
// close twice.
#include "platform/ui/Progreso.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Looks the label up by object name on every call, so no pointer outlives a closed window. It
// gives nullptr when no window is open or no label has that name; callers that use the result
// directly need the window open.
QLabel* Etiqueta(const char* nombre) {
  return Progreso::Ventana() ? Progreso::Ventana()->findChild<QLabel*>(QLatin1String(nombre)) : nullptr;
}

TEST(Progreso, MuestraLasLineasYElCancelarPulsadoLlegaAlSiguienteAvanzar) {
  // The window is reached through static calls and would outlast the test, so the tests that open
  // it end with Terminar.
  Progreso::Abrir(QStringLiteral("Actualizando Saldos"), true);
  ASSERT_NE(Progreso::Ventana(), nullptr);
  EXPECT_TRUE(Progreso::Visible());
  EXPECT_EQ(Progreso::Ventana()->windowTitle(), QStringLiteral("Actualizando Saldos"));

  bool cancelado = false;
  // cancelado is passed by reference: Avanzar reports a cancel through it and leaves it false when
  // there was none.
  Progreso::Avanzar(cancelado, QStringLiteral("Período 01/2024"), QStringLiteral("Cuenta 1.1.01"),
                    QStringLiteral("3 de 10"));
  EXPECT_FALSE(cancelado);
  EXPECT_EQ(Etiqueta("lblLinea1")->text(), QStringLiteral("Período 01/2024"));
  EXPECT_EQ(Etiqueta("lblLinea2")->text(), QStringLiteral("Cuenta 1.1.01"));
  EXPECT_EQ(Etiqueta("lblCantidad")->text(), QStringLiteral("3 de 10"));

  auto* cancelar = Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
  ASSERT_NE(cancelar, nullptr);
  ASSERT_TRUE(cancelar->isVisible());
  // The click alone does not touch the caller's flag; cancelado turns true only in the Avanzar
  // that follows.
  QTest::mouseClick(cancelar, Qt::LeftButton);
  Progreso::Avanzar(cancelado, QStringLiteral("Período 02/2024"));
  EXPECT_TRUE(cancelado);
  // The second line is blank when not given.
  EXPECT_EQ(Etiqueta("lblLinea2")->text(), QString());
  // It stays cancelled: a caller that passes false again still hears it.
  bool otraVez = false;
  Progreso::Avanzar(otraVez, QStringLiteral("x"));
  EXPECT_TRUE(otraVez);

  Progreso::Terminar();
  EXPECT_EQ(Progreso::Ventana(), nullptr);
  EXPECT_FALSE(Progreso::Visible());
  Progreso::Terminar();  // twice is harmless
}

TEST(Progreso, SinCancelarPermitidoNoHayBotonNiEscapeQueCancele) {
  Progreso::Abrir(QStringLiteral("Velmar  Armado Previo"), false);
  ASSERT_NE(Progreso::Ventana(), nullptr);
  auto* cancelar = Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
  // Either way of withholding Cancel is accepted: no button at all, or one that is not visible.
  EXPECT_TRUE(cancelar == nullptr || !cancelar->isVisible());
  // A QDialog by default closes on Escape, so the test checks both that no cancel is reported and
  // that the window is still visible.
  QTest::keyClick(Progreso::Ventana(), Qt::Key_Escape);
  bool cancelado = false;
  Progreso::Avanzar(cancelado, QStringLiteral("paso"));
  EXPECT_FALSE(cancelado);
  EXPECT_TRUE(Progreso::Visible());
  Progreso::Terminar();
}

TEST(Progreso, ReabrirOlvidaUnCancelarAnterior) {
  Progreso::Abrir(QStringLiteral("Uno"), true);
  QTest::keyClick(Progreso::Ventana(), Qt::Key_Escape);  // Escape counts as Cancel
  bool cancelado = false;
  Progreso::Avanzar(cancelado, QStringLiteral("a"));
  EXPECT_TRUE(cancelado);
  // Opened again with no Terminar in between, so Abrir itself has to drop the cancel left by the
  // first run.
  Progreso::Abrir(QStringLiteral("Dos"), true);
  // Reset by hand, so that a true afterwards could only come from Avanzar.
  cancelado = false;
  Progreso::Avanzar(cancelado, QStringLiteral("b"));
  EXPECT_FALSE(cancelado);
  Progreso::Terminar();
}

TEST(Progreso, OcultarYMostrarSinPerderElEstado) {
  Progreso::Abrir(QStringLiteral("Copia de Estructura de Velmar"));
  // Hiding is not closing: the window still exists, which is why its label can be read below while
  // Visible is false.
  Progreso::SetVisible(false);
  EXPECT_FALSE(Progreso::Visible());
  bool cancelado = false;
  Progreso::Avanzar(cancelado, QStringLiteral("línea"));
  EXPECT_FALSE(Progreso::Visible());  // Avanzar does not show it again
  EXPECT_EQ(Etiqueta("lblLinea1")->text(), QStringLiteral("línea"));
  Progreso::SetVisible(true);
  EXPECT_TRUE(Progreso::Visible());
  Progreso::Terminar();
}

TEST(Progreso, SinAbrirTodoEsInofensivo) {
  // Terminar comes first, so the calls after it run with no window whatever ran before.
  Progreso::Terminar();
  bool cancelado = false;
  Progreso::Avanzar(cancelado, QStringLiteral("nada"));
  Progreso::SetVisible(false);
  EXPECT_FALSE(cancelado);
  EXPECT_FALSE(Progreso::Visible());
}

}  // namespace
