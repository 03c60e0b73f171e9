// Test kind: unit
// Inserting and deleting rows of a grid's buffer.
#include "interfaces/BufferCajas.h"

#include <gtest/gtest.h>

namespace {

QStringList Nombres(const BufferCajas& b) {
  QStringList n;
  for (int f = 1; f <= b.Fin(); ++f) n << b.Campo(f, 0).trimmed();
  return n;
}

BufferCajas Tres() {
  BufferCajas b({100, 4});
  for (const char* n : {"A", "B", "C"}) b.Agregar({QString::fromLatin1(n), QStringLiteral("1")});
  return b;
}

TEST(BufferCajasTest, InsertarBorrarYCrecer) {
  BufferCajas b = Tres();
  b.Insertar(2);
  EXPECT_EQ(Nombres(b), (QStringList{"A", "", "B", "C"}));
  EXPECT_TRUE(b.Vacio(2, 1));

  b = Tres();
  b.Eliminar(1);
  EXPECT_EQ(Nombres(b), (QStringList{"B", "C", ""}));
  b.Eliminar(3);
  EXPECT_EQ(Nombres(b), (QStringList{"B", "C", ""}));

  b = Tres();
  b.Insertar(6);  // beyond the end: reached with blank rows first
  EXPECT_EQ(b.Fin(), 7);

  BufferCajas c({100, 4});
  c.SetCampo(3, 1, QStringLiteral("123456"));
  EXPECT_EQ(c.Fin(), 3);
  EXPECT_TRUE(c.Campo(1, 0).isNull());
  EXPECT_EQ(c.Campo(3, 1), QStringLiteral("1234"));
}

}  // namespace
