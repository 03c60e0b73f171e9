// Test kind: screen
#include "platform/ui/Degradado.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

namespace {

TEST(Degradado, ColorBgrDelRuntime) {
  EXPECT_EQ(Degradado::ColorDeBgr(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(Degradado::ColorDeBgr(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(Degradado::ColorDeBgr(0x336699), QColor(0x99, 0x66, 0x33));
}

// The painted window goes from one colour at one edge to the other at the opposite edge.
TEST(Degradado, PintaElFondoDeUnColorAlOtro) {
  struct Caso {
    int direccion;
    QPoint desde, hasta;  // where each colour should show, in a 200 x 100 window
  } casos[] = {
      {0, {100, 1}, {100, 98}},
      {1, {1, 50}, {198, 50}},
      {2, {100, 98}, {100, 1}},
      {3, {198, 50}, {1, 50}},
      {4, {1, 1}, {198, 98}},
  };
  for (const Caso& c : casos) {
    QWidget ventana;
    ventana.resize(200, 100);
    Degradado::SetFormulario(&ventana);
    Degradado::SetColorDesde(0xFF0000L);       // blue, as the runtime writes it
    Degradado::SetColorHasta(QColor(Qt::red));
    Degradado::SetDireccion(c.direccion);
    Degradado::Pintar();
    EXPECT_TRUE(ventana.autoFillBackground());
    const QImage imagen = ventana.grab().toImage();
    const QColor a = imagen.pixelColor(c.desde), b = imagen.pixelColor(c.hasta);
    EXPECT_GT(a.blue(), 230) << "dirección " << c.direccion;
    EXPECT_LT(a.red(), 25) << "dirección " << c.direccion;
    EXPECT_GT(b.red(), 230) << "dirección " << c.direccion;
    EXPECT_LT(b.blue(), 25) << "dirección " << c.direccion;
    Degradado::SetFormulario(nullptr);
  }
}

TEST(Degradado, SinFormularioNoHaceNada) {
  {
    QWidget ventana;
    Degradado::SetFormulario(&ventana);
  }
  Degradado::Pintar();  // the window is gone: nothing to paint, no crash
  SUCCEED();
}

}  // namespace
