// Test kind: screen
// The modules joined to the screen: typed header, toolbar save and reload.
#include "ModulosProyeccionFixture.h"

TEST_F(ModulosProyeccionFixture, LaPantallaArmaGrabaYRecargaPorSusModulos) {
  // The balances must be laid down before the header is typed, because typing the end month
  // already runs the build.
  Saldos();
  Escribir(0, QStringLiteral("PROY"));
  Escribir(1, QStringLiteral("FF2025"));
  Escribir(2, QStringLiteral("03/2027"));
  ASSERT_EQ(Grilla()->columnCount(), 17) << mensajes_.LastText().toStdString();
  EXPECT_EQ(T(5, 1), "2.000");
  // 3455000 + 2000.5 - 1500.5 + 2.5 is 3455502.5, shown half to even; adding the rounded cells
  // gives the same 3455502.
  EXPECT_EQ(T(16, 16), "3.455.502");
  Boton(QStringLiteral("GRABAR"));
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'PROY'").value(0).value(0).toInt(),
            17);
  Escribir(0, QStringLiteral("PROY"));
  EXPECT_EQ(Caja(1)->text(), "FF2025");
  EXPECT_EQ(Grilla()->rowCount(), 17);
  EXPECT_EQ(T(2, 1), "3.455.000");
  EXPECT_TRUE(GrillaProyeccion::Marcada(Grilla(), 4, 3));
}
