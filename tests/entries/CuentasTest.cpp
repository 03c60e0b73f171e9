// Test kind: database
// Account checks, check digits and the next free codes of the asset register.
#include "AsientosDemoFixture.h"

namespace {

// Each account differs from a plain usable one in a single respect: Z1 is a title, Z102 is
// withdrawn, Z103 is blocked and Z104 has a quote in its name. Z101 is usable and has BIENES and
// AJUSTE set, so those outputs can be told from zeros.
class CuentasYBienes : public AsientosDemoFixture {
 protected:
  void SetUp() override {
    AsientosDemoFixture::SetUp();
    Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BLOQUEO, BIENES, AJUSTE) VALUES "
        "('Z1', 'Titulo Z', 1, 0, 0, 0, 0), ('Z101', 'Rodados', 0, 0, 0, 1, 1), "
        "('Z102', 'De baja', 0, 1, 0, 0, 0), ('Z103', 'Bloqueada', 0, 0, 1, 0, 0), "
        "('Z104', 'O''Higgins', 0, 0, 0, 0, 0)");
  }
};

TEST_F(CuentasYBienes, CuentaImputableSoloParaCuentasActivasQueNoSonTitulo) {
  // Built from a QChar because a C string literal would end at the NUL. Trailing NULs must be
  // ignored just as the surrounding blanks are.
  const QString nul(QChar(0));
  struct Caso {
    QString cuenta;
    bool esperado;
  } casos[] = {
      {"Z1", false},   {"Z101", true},         {"Z102", false},          {"Z103", false},
      {"Z104", true},  {"  Z101  ", true},     {"Z101" + nul + nul, true}, {"ZZZ", false},
      {"Z1' OR '1'='1", false},
  };
  Lbc_Asiento asiento;
  for (auto& c : casos) {
    // The call gets a copy, so the failure message shows the case as written even if the argument
    // is changed.
    QString cuenta = c.cuenta;
    EXPECT_EQ(asiento.CuentaImputable(cuenta), c.esperado) << c.cuenta.toStdString();
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(CuentasYBienes, ExisteCuentasLlenaSalidasSoloDeCuentasUsables) {
  Lbc_Asiento asiento;
  for (const char* inutil : {"Z102", "Z103", "NOEXISTE"}) {
    QString cuenta = inutil;
    // "antes" marks the outputs: a false result must leave all four untouched, not emptied.
    Variant tipo("antes"), nombre("antes"), bien("antes"), ajuste("antes");
    EXPECT_FALSE(asiento.ExisteCuentas(cuenta, &tipo, &nombre, &bien, &ajuste)) << inutil;
    EXPECT_EQ(tipo.ToString(), "antes");
    EXPECT_EQ(nombre.ToString(), "antes");
    EXPECT_EQ(bien.ToString(), "antes");
    EXPECT_EQ(ajuste.ToString(), "antes");
  }
  QString cuenta = " Z101 ";
  Variant tipo, nombre, bien, ajuste;
  ASSERT_TRUE(asiento.ExisteCuentas(cuenta, &tipo, &nombre, &bien, &ajuste));
  EXPECT_FALSE(tipo.ToBool());
  EXPECT_EQ(nombre.ToString(), "Rodados");
  EXPECT_TRUE(bien.ToBool());
  EXPECT_TRUE(ajuste.ToBool());
  QString titulo = "Z1";
  Variant soloNombre;
  // A title is accepted here although CuentaImputable refuses it: this check rules out withdrawn
  // and blocked accounts only. Outputs the caller does not want are passed as nullptr or left off.
  EXPECT_TRUE(asiento.ExisteCuentas(titulo, nullptr, &soloNombre));
  EXPECT_EQ(soloNombre.ToString(), "Titulo Z");
  QString comilla = "Z104";
  EXPECT_TRUE(asiento.ExisteCuentas(comilla, nullptr, &soloNombre));
  EXPECT_EQ(soloNombre.ToString(), "O'Higgins");
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(CuentasYBienes, ExisteDatosAdicionalesDevuelveElRecordsetCerrado) {
  Sql("INSERT INTO MA_CUENTASADIC (CODIGO, DESCRIPCION) VALUES ('Z101', 'x')");
  Lbc_Asiento asiento;
  struct Caso {
    const char* cuenta;
    bool esperado;
  } casos[] = {{"Z101", true}, {" Z101 ", true}, {"Z104", false}};
  for (const auto& c : casos) {
    ado::Recordset rs;
    // Handing over an open recordset proves that the call can reuse it, and that it comes back
    // closed whether or not a row is found.
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);  // open on entry
    QString cuenta = c.cuenta;
    EXPECT_EQ(asiento.ExisteDatosAdicionales(cuenta, rs), c.esperado) << c.cuenta;
    EXPECT_EQ(rs.State(), ado::adStateClosed) << c.cuenta;
  }
}

// Characters are weighted 9, 7, 5, 3, 1 from the left, and the cycle repeats: "1234" gives
// 9+14+15+12 = 50. A sum of three digits keeps its first two: "1234567" adds up to 158 and gives
// 15. Dots and letters count as zero but still use up a weight, so "1.1.01" gives 9+5+9 = 23 and
// "A1" gives 7.
TEST_F(CuentasYBienes, CalculoDVPesa97531YReduceHastaDosDigitos) {
  struct Caso {
    Variant cuenta;
    int dv;
  } casos[] = {
      {"1234", 50}, {"1234567", 15}, {"9999999999", 45}, {"1.1.01", 23}, {"", 0}, {Variant(), 0}, {Variant(1234), 50},
      {"A1", 7},
  };
  Lbc_Asiento asiento;
  for (const auto& c : casos) EXPECT_EQ(asiento.CalculoDV(c.cuenta), c.dv) << c.cuenta.ToString().toStdString();
}

TEST_F(CuentasYBienes, ProximosCodigosDelRegistroDeBienes) {
  // Emptied so that the demo company's own assets cannot raise the highest codes.
  Sql("DELETE FROM MA_BIENES_NOVEDADES");
  Sql("DELETE FROM MA_BIENES");
  Lbc_Asiento asiento;
  EXPECT_EQ(asiento.UltimoIDBienDeUso(), "1");
  Sql("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION) VALUES (9, 'a'), (41, 'b'), (7, 'c')");
  // Highest code plus one, 41 + 1, not the last row inserted and not a gap such as 8.
  EXPECT_EQ(asiento.UltimoIDBienDeUso(), "42");

  // Novelties are numbered per asset: 41 has 1 and 3, so 4 follows, and 9 has 8, so 9 follows. An
  // asset without novelties starts at 1, even one that is not registered, like 100.
  Sql("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (41, 1), (41, 3), (9, 8)");
  struct Caso {
    const char* bien;
    const char* esperado;
  } casos[] = {{"41", "4"}, {" 9 ", "9"}, {"7", "1"}, {"100", "1"}};
  for (const auto& c : casos) {
    QString bien = c.bien;
    EXPECT_EQ(asiento.UltimoIDNovedadBienDeUso(bien), c.esperado) << c.bien;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(CuentasYBienes, CodigoDeBienNoNumericoSeInformaSinLlegarALaSentencia) {
  Lbc_Asiento asiento;
  QString bien = "1 OR 1=1";
  // The error box needs an answer; after Cancel the call returns an empty string instead of a
  // code.
  mensajes.answers.enqueue(vb::Cancel);
  EXPECT_EQ(asiento.UltimoIDNovedadBienDeUso(bien), "");
  ASSERT_FALSE(mensajes.shown.isEmpty());
  EXPECT_TRUE(mensajes.shown.first().text.contains("UltimoIdNovedadBienDeUso"));
}

}  // namespace
