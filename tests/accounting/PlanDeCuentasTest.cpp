// Test kind: database
// Code structure, check digits, postable and title rules, existence checks and ranges.
#include "ContableFixture.h"

namespace {

using fixtures::AgregarCuenta;

// Starts each case with an empty chart of accounts and short levels, so that a code has 1, 2, 3,
// 4, 6 or 8 digits and its parent is the same code cut to the previous length. Each test adds just
// the accounts it needs.
class Plan : public ContableVacio {
 protected:
  void SetUp() override {
    // The base must be open first, because the levels are written through its connection;
    // NivelesCortos then resets the accounting object so that it reads them.
    ContableVacio::SetUp();
    NivelesCortos();
  }
};

TEST_F(Plan, CodigosValidosPorLargo) {
  struct Caso {
    const char* codigo;
    // Only the length of a level is accepted, after trimming: 5 and 7 digits fall between levels.
    // Hyphens are not removed here, so "1-1-1" counts as five characters, whereas ValidaImputable
    // strips them.
    bool valido;
  } casos[] = {{"1", true},      {"111", true},  {" 111 ", true}, {"11111", false}, {"1-1-1", false},
               {"11111111", true}, {"1111111", false}, {"", false}};
  for (const auto& c : casos) EXPECT_EQ(gContable().CuentaValida(c.codigo), c.valido) << c.codigo;
}

TEST_F(Plan, DigitoVerificador) {
  struct Caso {
    QString codigo;
    // The expected values follow position weights 9, 7, 5, 3, 1, repeated from the sixth character
    // on. "1101" gives 9+7+0+3=19. A character that is no digit adds nothing but keeps its place,
    // so "1A2" gives 9+0+10=19. Sums of three digits lose the last one: eight nines make 9*46=414,
    // hence 41.
    int dv;
  } casos[] = {{"11011", 20}, {"1101", 19}, {"99999999", 41}, {QString(15, '9'), 67}, {"1A2", 19}, {"", 0},
               {"1-1", 9 + 5}};
  for (const auto& c : casos) EXPECT_EQ(gContable().CalculoDV(Variant(c.codigo)), c.dv) << c.codigo.toStdString();
  // A thousand nines would add up to 9*25*200=45000, more than a 16-bit integer holds, and the
  // call throws instead of returning a wrapped value.
  EXPECT_THROW(gContable().CalculoDV(Variant(QString(1000, '9'))), VbError);
}

TEST_F(Plan, ValidaImputable) {
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "111", "CAJA", true);
  AgregarCuenta(Cn(), "112", "NO TITULO", false);
  AgregarCuenta(Cn(), "113", "DE BAJA", true);
  // A retired title counts as absent, so 1131 below gets the same message as 1141, whose parent
  // was never created.
  Sql("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = '113'");
  struct Caso {
    const char* codigo;
    bool resultado;
    const char* respuesta;
    // The code is passed by reference and comes back without hyphens, so the caller goes on with
    // "111" after passing "1-1-1".
    const char* codigoDespues;
  } casos[] = {
      {"1", false, "Una Cuenta CAPITULO no puede ser Imputable", "1"},
      {"11", false, "Una Cuenta Sub-CAPITULO no puede ser Imputable", "11"},
      {"1-1-1", true, "", "111"},
      {"1111", true, "", "1111"},
      {"1121", false, "El Nivel Superior (112) debe ser una cuenta de Titulo ", "1121"},
      {"1131", false, "No Existe un nivel Superior para esta Cuenta...", "1131"},
      {"1141", false, "No Existe un nivel Superior para esta Cuenta...", "1141"},
      {"11111", false, "No Existe un nivel Superior para esta Cuenta...", "11111"},
  };
  for (const auto& c : casos) {
    QString codigo = c.codigo;
    // The marker shows that a successful check empties the message instead of leaving an old one.
    QString respuesta = "previa";
    EXPECT_EQ(gContable().ValidaImputable(codigo, respuesta), c.resultado) << c.codigo;
    EXPECT_EQ(respuesta, QString::fromUtf8(c.respuesta)) << c.codigo;
    EXPECT_EQ(codigo, c.codigoDespues) << c.codigo;
  }
  // A blank code is accepted before any rule is applied, and here the message keeps its old text.
  QString vacio = "  ";
  QString respuesta = "previa";
  EXPECT_TRUE(gContable().ValidaImputable(vacio, respuesta));
  EXPECT_EQ(respuesta, "previa");
}

TEST_F(Plan, ValidaTitulo) {
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "112", "NO TITULO", false);
  struct Caso {
    const char* codigo;
    bool resultado;
    // A chapter needs no parent, so 7 passes although it does not exist. Code 21 fails because 2
    // is missing, and 1121 because 112 is no title. Eight digits is the deepest level, which
    // cannot hold a title; it is refused with an empty message, so callers must test the result
    // and not the text.
    const char* respuesta;
  } casos[] = {
      {"1", true, ""},
      {"7", true, ""},
      {"11", true, ""},
      {"111", true, ""},
      {"1121", false, "El Nivel Superior (112) debe ser una cuenta de Titulo "},
      {"21", false, "No Existe un nivel Superior para esta Cuenta..."},
      {"11111111", false, ""},
  };
  for (const auto& c : casos) {
    QString codigo = c.codigo;
    QString respuesta = "previa";
    EXPECT_EQ(gContable().ValidaTitulo(codigo, respuesta), c.resultado) << c.codigo;
    EXPECT_EQ(respuesta, QString::fromUtf8(c.respuesta)) << c.codigo;
  }
}

TEST_F(Plan, ExisteNivelInferior) {
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "111", "CAJA", true);
  AgregarCuenta(Cn(), "1111", "CAJA CHICA", true);
  AgregarCuenta(Cn(), "111101", "CAJA CHICA PESOS");
  Variant codigo("1-1");
  Variant respuesta;
  Variant mensaje("previo");
  // The code is rewritten without its hyphen, and the second argument receives the description of
  // the account found below (CAJA), not that of 11 itself. The message takes its level name from
  // NIVEL_2, stored with blanks around it and trimmed here.
  EXPECT_TRUE(gContable().ExisteNivelinferior(codigo, respuesta, &mensaje));
  EXPECT_EQ(codigo.ToString(), "11");
  EXPECT_EQ(respuesta.ToString(), "CAJA");
  EXPECT_EQ(mensaje.ToString(),
            QString::fromUtf8("El Sub-Capítulo informado tiene niveles inferiores \r\nElimine primero estos niveles, y vuelva a intentarlo"));

  Variant sinMensaje("1");
  EXPECT_TRUE(gContable().ExisteNivelinferior(sinMensaje, respuesta));

  // Account 111101 lies below, so the answer is true, yet the message is left as it was;
  // NivelesCortos stores names for the first three levels only. The return value is what counts.
  Variant cuatro("1111");
  mensaje = Variant("previo");
  EXPECT_TRUE(gContable().ExisteNivelinferior(cuatro, respuesta, &mensaje));
  EXPECT_EQ(mensaje.ToString(), "previo");

  // With nothing below, the description left by the previous call is cleared.
  Variant hoja("111101");
  EXPECT_FALSE(gContable().ExisteNivelinferior(hoja, respuesta, &mensaje));
  EXPECT_EQ(respuesta.ToString(), "");
  Variant comilla("1'");
  EXPECT_FALSE(gContable().ExisteNivelinferior(comilla, respuesta));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Plan, ExisteCuentasYCuentaImputable) {
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "1101", "CAJA");
  AgregarCuenta(Cn(), "1102", "BAJA");
  AgregarCuenta(Cn(), "1103", "SIN NOMBRE");
  Sql("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = '1102'");
  Sql("UPDATE MA_CUENTAS SET DESCRIPCION = NULL, BIENES = 1 WHERE CODIGO = '1103'");
  AgregarCuenta(Cn(), "1104", "BLOQUEADA");
  Sql("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO = '1104'");

  Variant tipo("x"), nombre("x"), bienes("x"), ajuste("x");
  // A retired account is reported as not existing, and the outputs keep their markers, so they may
  // be read only after a true result.
  EXPECT_FALSE(gContable().ExisteCuentas("1102", &tipo, &nombre, &bienes, &ajuste));
  EXPECT_EQ(tipo.ToString(), "x");
  EXPECT_EQ(nombre.ToString(), "x");
  EXPECT_TRUE(gContable().ExisteCuentas(" 1103 ", &tipo, &nombre, &bienes, &ajuste));
  EXPECT_FALSE(tipo.ToBool());
  // A description that is NULL in the table stays Null in the Variant and does not turn into an
  // empty string.
  EXPECT_TRUE(nombre.IsNull());
  EXPECT_TRUE(bienes.ToBool());
  // The output pointers are optional; a caller passes just the ones it wants.
  EXPECT_TRUE(gContable().ExisteCuentas("11", &tipo));
  EXPECT_TRUE(tipo.ToBool());
  EXPECT_FALSE(gContable().ExisteCuentas(""));
  EXPECT_FALSE(gContable().ExisteCuentas("1101' OR '1'='1"));

  struct Caso {
    const char* cuenta;
    // Title, retired and unknown accounts are refused, but the blocked 1104 passes: this check
    // does not look at the block.
    bool imputable;
  } casos[] = {{"1101", true}, {" 1101 ", true}, {"11", false}, {"1102", false}, {"9999", false}, {"1104", true}};
  for (const auto& c : casos) EXPECT_EQ(gContable().CuentaImputable(c.cuenta), c.imputable) << c.cuenta;

  ado::Recordset rs;
  // The third argument names the column to search; without it the search goes by code. The record
  // set is closed again whether or not a row was found, so only the return value can be used.
  EXPECT_TRUE(gContable().LeePlanDeCuentas("CAJA", rs, "DESCRIPCION"));
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_TRUE(gContable().LeePlanDeCuentas(" 1101 ", rs));
  EXPECT_FALSE(gContable().LeePlanDeCuentas("X", rs, "DESCRIPCION"));
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // A column that is not a plain name never reaches the statement.
  EXPECT_FALSE(gContable().LeePlanDeCuentas("1", rs, "1=1 OR CODIGO"));
  EXPECT_TRUE(ErrorEn("LeePlanDeCuentas"));
}

// A title never takes entries, blocked or not; a blocked account that is no title is
// still an account row of the ranges; a retired one is out of them.
TEST_F(Plan, CuentaImputableDeTitulosBloqueosYBajas) {
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "12", "NO CORRIENTE", true);
  AgregarCuenta(Cn(), "1101", "CAJA BLOQUEADA");
  AgregarCuenta(Cn(), "1102", "RETIRADA");
  AgregarCuenta(Cn(), "1103", "VIGENTE");
  Sql("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO IN ('12', '1101')");
  Sql("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = '1102'");
  // The two methods answer different questions. For the blocked account 1101 CuentaImputable says
  // true while ImputacionDeCuenta says Bloqueada, so a posting must go by the second. When a title
  // is also blocked, as 12 is, the block is reported and not the title.
  struct Caso {
    const char* cuenta;
    bool imputable;
    AlmacenContable::Imputacion regla;  // what a posting is told
  } casos[] = {
      {"11", false, AlmacenContable::Imputacion::Titulo},
      {"12", false, AlmacenContable::Imputacion::Bloqueada},
      {"1101", true, AlmacenContable::Imputacion::Bloqueada},
      {"1102", false, AlmacenContable::Imputacion::DadaDeBaja},
      {"1103", true, AlmacenContable::Imputacion::Imputable},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(gContable().CuentaImputable(c.cuenta), c.imputable) << c.cuenta;
    EXPECT_EQ(gContable().ImputacionDeCuenta(c.cuenta), c.regla) << c.cuenta;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Plan, DatosAdicionalesYTitulosDeCopiador) {
  AgregarCuenta(Cn(), "1101", "CAJA");
  Sql("INSERT INTO MA_CUENTASADIC (CODIGO) VALUES ('1101')");
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESDE, HASTA) VALUES ('T1', '1101', '1199')");
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESDE, HASTA) VALUES ('T2', '21', '2199')");
  ado::Recordset rs;
  EXPECT_TRUE(gContable().ExisteDatosAdicionales(" 1101 ", rs));
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_FALSE(gContable().ExisteDatosAdicionales("1102", rs));
  EXPECT_TRUE(gContable().ExisteTituloCopiador("T1", rs));
  // The title code is compared as given, so a leading blank misses it, while the account code
  // above is trimmed.
  EXPECT_FALSE(gContable().ExisteTituloCopiador(" T1", rs));
  EXPECT_FALSE(rs.IsOpen());

  struct Caso {
    const char* cuenta;
    const char* titulo;
    // True means that the account lies in the range of some other title; the title passed in is
    // left out, whatever its letter case. So 1150 is free for T1 but taken for T2. Bounds compare
    // as text: "2" sorts before "21" and "22" after "2199", so neither is in T2's range.
    bool hit;
  } casos[] = {{"1150", "T1", false}, {"1150", "T2", true}, {"2150", "T1", true}, {"3", "T1", false},
               {"2", "T1", false},    {"22", "T1", false},  {"215", "t2", false}};
  for (const auto& c : casos)
    EXPECT_EQ(gContable().ValidaRango(Variant(c.cuenta), Variant(c.titulo)), c.hit) << c.cuenta << " " << c.titulo;

  Sql("INSERT INTO TA_RANGOS_DATOS_ADIC (\"CUENTA-DESDE\", \"CUENTA-HASTA\") VALUES ('41', '4199')");
  EXPECT_TRUE(gContable().ValidaRangosDatosAdicionales(" 4150 "));
  // As text "42" sorts after "4199", so it is outside, although as a number it would lie between
  // 41 and 4199.
  EXPECT_FALSE(gContable().ValidaRangosDatosAdicionales("42"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Plan, MovimientosDeUnaCuenta) {
  AgregarCuenta(Cn(), "1101", "CAJA");
  AgregarCuenta(Cn(), "4101", "VENTAS");
  fixtures::AgregarAsiento(Cn(), QDate(2024, 5, 2), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  // The entry is dated 2024 while the active period is 2025, so an account counts as used even
  // when its movements are from an earlier year.
  EXPECT_TRUE(gContable().TieneMovimientosEnMVAsientos(" 1101"));
  EXPECT_FALSE(gContable().TieneMovimientosEnMVAsientos("1102"));
}

TEST_F(Plan, CuentasAdmitidasPorSubdiarioYTipoDeComprobante) {
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  AgregarCuenta(Cn(), "1101", "CAJA");
  AgregarCuenta(Cn(), "112", "CREDITOS", true);
  AgregarCuenta(Cn(), "1121", "DEUDORES");
  AgregarCuenta(Cn(), "1122", "OTROS");
  AgregarCuenta(Cn(), "21", "PASIVO", true);
  AgregarCuenta(Cn(), "2101", "PROVEEDORES");
  // A blocked account's row is still an account row, with its side: the ranges are
  // configuration, and the posting that takes the account refuses it.
  AgregarCuenta(Cn(), "1123", "BLOQUEADA");
  Sql("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO = '1123'");
  // A blocked title stays a title: its row without a range admits the accounts under it.
  AgregarCuenta(Cn(), "113", "TITULO BLOQUEADO", true);
  AgregarCuenta(Cn(), "1131", "BAJO EL TITULO BLOQUEADO");
  Sql("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO = '113'");
  // Both tables get the same rows because the two methods under test must give the same answers,
  // one from each table.
  for (const char* tabla : {"MA_SUBDIARIOS", "TA_CUENTAS_COMPROBANTES"}) {
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   5', '113', '', NULL, 'D')").arg(tabla));
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   4', '1123', NULL, NULL, 'H')").arg(tabla));
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   1', '1101', NULL, NULL, 'D')").arg(tabla));
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   2', '112', '', NULL, 'H')").arg(tabla));
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   3', '11', '1120', '1121', 'H')").arg(tabla));
    // Another sub-chapter: never looked at for accounts of 11.
    Sql(QStringLiteral("INSERT INTO %1 (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") "
                       "VALUES ('   3', '21', '1', '9', 'D')").arg(tabla));
  }
  // An account row admits its exact code and a range row the codes between its bounds; both hand
  // back their side. A title row without bounds, empty or NULL, admits the title and the codes
  // under it but leaves the side untouched, so 1121 under code 2 keeps "sin". Under code 3, 1122
  // is refused although as text it lies between the '1' and '9' of the row for 21: only rows of
  // the account's own sub-chapter count. The same bounds do admit 2101.
  struct Caso {
    const char* codigo;
    const char* cuenta;
    bool admite;
    const char* dh;
  } casos[] = {
      {"1", "1101", true, "D"},   {"1", "1121", false, "sin"}, {"2", "1121", true, "sin"},
      {"2", "1122", true, "sin"}, {"2", "1101", false, "sin"}, {"3", "1121", true, "H"},
      {"3", "1122", false, "sin"}, {"3", "2101", true, "D"},   {"9", "1101", false, "sin"},
      {"4", "1123", true, "H"},    {"4", "11230", false, "sin"}, {"5", "1131", true, "sin"},
      {"5", "113", true, "sin"},   {"5", "1101", false, "sin"},
  };
  for (const auto& c : casos) {
    QString dh = "sin";
    EXPECT_EQ(gContable().ValidaCuentaRangoSubdiario(c.codigo, c.cuenta, dh), c.admite) << c.codigo << " " << c.cuenta;
    EXPECT_EQ(dh, c.dh) << c.codigo << " " << c.cuenta;
    // The side must be put back to the marker, or a value written by the first call would pass as
    // the result of the second.
    dh = "sin";
    EXPECT_EQ(gContable().ValidaCuentaRangoTC(c.codigo, c.cuenta, dh), c.admite) << "TC " << c.codigo << " " << c.cuenta;
    EXPECT_EQ(dh, c.dh) << "TC " << c.codigo << " " << c.cuenta;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
