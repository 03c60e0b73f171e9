// Test kind: database
// The configuration reader and writer, the program-wide texts and the code levels.
#include "ContableFixture.h"

#include "platform/ui/Listados.h"
#include "platform/util/Utilidades.h"

namespace {

using Configuracion = ContableFixture;

// Letter case in the key does not matter but blanks do: " PERIODO" finds nothing. A missing key
// reads as one space and a row holding NULL reads as the empty string, so a caller can tell the
// two apart. A quote inside a key is matched as plain text.
TEST_F(Configuracion, ClavesEnCualquierLetraYClaveFaltante) {
  Sql("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NULA', NULL)");
  Sql("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CON''COMILLA', 'x')");
  struct Caso {
    const char* clave;
    const char* esperado;
  } casos[] = {
      {"DIGITOS_CAPITULO", "1"}, {"Digitos_Capitulo", "1"}, {"digitos_capitulo", "1"},
      {"PERIODO", "2025"},       {" PERIODO", " "},        {"NO_EXISTE", " "},
      {"NULA", ""},              {"[Fecha Desde]", "01/01/2025"}, {"[FECHA hasta]", "31/12/2025"},
      {"CON'COMILLA", "x"},      {"X' OR '1'='1", " "},
  };
  for (const auto& c : casos) EXPECT_EQ(gContable().Cfg(c.clave), QString::fromUtf8(c.esperado)) << c.clave;
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Configuracion, LecturaFallidaAbandonadaDevuelveVacio) {
  // Creating the object reads the code levels from this same table, so it has to happen before the
  // rename; otherwise the failure would not come from Cfg alone.
  gContable();
  Sql("ALTER TABLE TA_CONFIGURACION RENAME TO TA_CONFIG_OTRA");
  // A failed read gives the empty string, not the single space of a missing key, and the error box
  // names the routine.
  EXPECT_EQ(gContable().Cfg("PERIODO"), "");
  EXPECT_TRUE(ErrorEn("Cfg"));
}

TEST_F(Configuracion, GrabaCfgCreaYLuegoSobrescribeUnaFila) {
  // Key and value are both trimmed before they are stored, which is why the lookups below use the
  // bare key and expect "5".
  gContable().GrabaCfg("  CLAVE_NUEVA ", Variant(" 5 "));
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'CLAVE_NUEVA'").toInt(), 1);
  EXPECT_EQ(Leer("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CLAVE_NUEVA'").toString(), "5");
  gContable().GrabaCfg("CLAVE_NUEVA", Variant(7));
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'CLAVE_NUEVA'").toInt(), 1);
  EXPECT_EQ(gContable().Cfg("clave_nueva"), "7");
  // An existing row keeps its group.
  EXPECT_EQ(Leer("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'").toString(), "GENERAL");
  gContable().GrabaCfg("PERIODO", Variant(2026));
  EXPECT_EQ(Leer("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'").toString(), "GENERAL");
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Configuracion, PropiedadesDeTextosDelPrograma) {
  KTDLL& c = gContable();
  c.SetPeriodoActivo(Variant(2009));
  EXPECT_EQ(KTStuffContable::gPeriodo, "2009");
  c.SetProductVersion(Variant("3.1.7"));
  EXPECT_EQ(c.ProductVersion().ToString(), "3.1.7");
  // One call updates both the member and the database name that Listados holds.
  c.SetDbname("EMPRESA");
  EXPECT_EQ(c.gDBName, "EMPRESA");
  EXPECT_EQ(Listados::BaseDatos(), "EMPRESA");
  c.SetUsuario("PEPE");
  EXPECT_EQ(gDB().gUsuario, "PEPE");
  c.SetSconect("DSN=x;");
  EXPECT_EQ(KTStuffContable::gCadenaConexion, "DSN=x;");

  // The default log path is built from the program folder, so the folder must be set before the
  // blank names are tried.
  KTStuffContable::SetCarpetaPrograma(carpeta.path());
  for (const char* vacio : {"", "   "}) {
    c.SetArchivoError(Variant(vacio));
    EXPECT_EQ(c.ArchivoError().ToString(), Utilidades::ConBarra(carpeta.path()) + "TVErr.Log");
    EXPECT_EQ(Utilidades::ArchivoLog(), c.ArchivoError().ToString());
  }
  c.SetArchivoError(Variant("/tmp/otro/ERR.LOG"));
  EXPECT_EQ(c.ArchivoError().ToString(), "/tmp/otro/ERR.LOG");
  // These values are static and outlive the case, so they are emptied here to keep the temporary
  // folder and names out of later tests.
  KTStuffContable::SetCarpetaPrograma(QString());
  Utilidades::SetArchivoLog(QString());
  Listados::SetBaseDatos(QString());
  Listados::SetConexion(QString());
}

TEST_F(Configuracion, NivelesDeLaEmpresaDeDemostracion) {
  const KTDLL& c = gContable();
  const std::int16_t digitos[] = {c.D_Capitulo, c.D_SubCapitulo, c.D_Rubro, c.D_SubRubro, c.D_Cuenta, c.D_SubCuenta};
  const std::int16_t largos[] = {c.TD_Capitulo, c.TD_SubCapitulo, c.TD_Rubro, c.TD_SubRubro, c.TD_Cuenta, c.TD_SubCuenta};
  const std::int16_t esperadosD[] = {1, 1, 2, 2, 2, 3};
  // Each length is the running sum of the digits so far: 1, 1+1=2, 2+2=4, 4+2=6, 6+2=8, 8+3=11.
  const std::int16_t esperadosTD[] = {1, 2, 4, 6, 8, 11};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(digitos[i], esperadosD[i]) << i;
    EXPECT_EQ(largos[i], esperadosTD[i]) << i;
  }
  EXPECT_EQ(c.D_Total, 11);
  EXPECT_EQ(c.TD_Total, 11);
}

TEST_F(Configuracion, NivelFaltanteONoNumericoCuentaCero) {
  Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DIGITOS_RUBRO'");
  Sql("UPDATE TA_CONFIGURACION SET VALOR = ' 2.5x' WHERE CLAVE = 'DIGITOS_SUBRUBRO'");
  Sql("UPDATE TA_CONFIGURACION SET VALOR = 'dos' WHERE CLAVE = 'DIGITOS_CUENTA'");
  // Levels are read once, when the object is created, so the edited rows only count after a reset.
  ResetGlobalContable();
  const KTDLL& c = gContable();
  EXPECT_EQ(c.D_Rubro, 0);
  EXPECT_EQ(c.D_SubRubro, 2);  // 2.5 rounds to the even neighbour
  EXPECT_EQ(c.D_Cuenta, 0);
  // A level of zero digits adds no length, so it ends where the level above it ends.
  EXPECT_EQ(c.TD_Rubro, c.TD_SubCapitulo);
  EXPECT_EQ(c.TD_SubCuenta, 1 + 1 + 0 + 2 + 0 + 3);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
