// Test kind: database
// Existence tests, single-value lookups, SQL literals and name helpers.
#include "BaseDatosPrueba.h"
#include "support/SentenciaRehusada.h"
#include "data/LiteralesSql.h"

#include "platform/ado/Engine.h"
#include "platform/util/Runtime.h"

namespace {

// Adds four rows to the base fixture's fresh database, and the expected values below depend on
// them. Account 1101 has DADA_DE_BAJA at 0 and account 12 has it at 1, so a condition on that
// column picks exactly one of them. Account 12 also carries a quote in its description.
class Busquedas : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    // Must come first: the base SetUp creates the database and opens the gDB() connection that Sql
    // runs on.
    BaseDatosPrueba::SetUp();
    Sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, DADA_DE_BAJA) VALUES ('1101', 'Caja', 0)"));
    Sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, DADA_DE_BAJA) VALUES ('12', 'O''Brien', 1)"));
    // The three blanks before the 7 matter: DatosTabla is expected to give them back untouched.
    Sql(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio) VALUES ('ANA', '   7')"));
    // The two dates are stored in different writings on purpose, day/month/year and
    // year-month-day, so the date lookups have to match both.
    Sql(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\") VALUES (2024, '01/01/2024', '2024-12-31')"));
  }
};

TEST_F(Busquedas, ExisteEnTablaPorCodigoConBlancos) {
  // Blanks around the key do not stop the match: " 1101 " finds the stored 1101.
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral(" 1101 "), QStringLiteral("CODIGO")));
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1199"), QStringLiteral("CODIGO")));
  // The field type may arrive as text as well as a number; "8" is the code of adBSTR, the type the
  // other calls pass as a constant.
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("CODIGO"), nullptr,
                                  Variant(QStringLiteral("8"))));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Busquedas, LasComillasDelValorNoCambianLaConsulta) {
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("O'Brien"), QStringLiteral("DESCRIPCION")));
  // Pasted between quotes, this value would turn the condition into CODIGO = 'x' OR '1'='1', which
  // holds for every row. False shows that it was compared as one whole text.
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO")));
  EXPECT_FALSE(gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO")));
  // DatosTabla takes the column to return before the key column, while ExisteEnTabla has the key
  // column right after the value. Swapping the two would search the wrong column.
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("DESCRIPCION"),
                             QStringLiteral("CODIGO")).ToString(), QString());
  // The plain form takes a number bare and anything else as a quoted text.
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("0 OR 1=1"), QStringLiteral("DADA_DE_BAJA"),
                                   nullptr, Variant(11)));
  // Type 11 is ADO's boolean. The value 1 is a number, goes in bare and matches account 12,
  // whereas "0 OR 1=1" just above is no number and so stays a text that matches nothing.
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("DADA_DE_BAJA"), nullptr,
                                  Variant(11)));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The typed value is bound: a control character in it is data, so a value holding
// a NUL finds the row that holds it, and any other row is simply not found, with no
// box of the database's raw text.
TEST_F(Busquedas, UnValorConUnCaracterDeControlSeBuscaComoDato) {
  // The text has ten characters, four before the NUL and five after it. The NUL is added as a
  // QChar so that it counts as part of the string.
  const QString conNulo = QStringLiteral("Caja") + QChar(0) + QStringLiteral("Chica");
  // The description goes in through the ? parameter, so the NUL never stands in the text of the
  // statement.
  gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, DADA_DE_BAJA) VALUES ('1102', ?, 0)"),
                     {Variant(conNulo)});
  // The second value ends at the NUL. A comparison that stopped there would take it for "Caja" and
  // wrongly find account 1101, or the new row. The third begins with an escape character and is
  // stored nowhere.
  for (const QString& valor : {conNulo, QStringLiteral("Caja") + QChar(0), QString(QChar(0x1B)) + QStringLiteral("x")}) {
    const bool existe = valor == conNulo;
    EXPECT_EQ(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("DESCRIPCION")), existe);
    EXPECT_EQ(gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("DESCRIPCION")), existe);
    EXPECT_EQ(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"))
                  .ToString(),
              existe ? QStringLiteral("1102") : QString());
    // The plain and date forms take such a text as text too.
    EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGO"), nullptr, Variant(11)));
    // Type 7 is a date. A value that cannot be read as one has to end as "not found", without an
    // error box.
    EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MV_EJERCICIOS"), valor, QStringLiteral("\"Fecha Desde\""), nullptr,
                                     Variant(7)));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(Busquedas, CondicionComoPredicadoOClausula) {
  // With the value and the field left empty, the condition alone decides. It may be a bare
  // predicate, as here, or a whole clause starting with " WHERE", as in the next call.
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QString(), QString(), nullptr, Variant(ado::adBSTR),
                                  QStringLiteral("DADA_DE_BAJA = 1")));
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QString(), QString(), nullptr, Variant(ado::adBSTR),
                                  QStringLiteral(" WHERE DADA_DE_BAJA = 0")));
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QString(), QString(), nullptr, Variant(ado::adBSTR),
                                   QStringLiteral("DADA_DE_BAJA = 5")));
  // Written without the leading blank the clause is not recognised: WHERE twice, an error.
  mensajes.answers.enqueue(vb::Abort);
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QString(), QString(), nullptr, Variant(ado::adBSTR),
                                   QStringLiteral("WHERE DADA_DE_BAJA = 0")));
  // An ASSERT, because the lines after it index shown[0] and must not run on an empty list.
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al Operador"));
  EXPECT_EQ(mensajes.shown[0].style, vb::CajaError);
  EXPECT_TRUE(LogTexto().isEmpty());  // the lookups' own box writes no log line
}

TEST_F(Busquedas, UnaFechaSeComparaComoFecha) {
  // Three writings of the same day, with and without leading zeros and with the year first. Each
  // must match the stored '01/01/2024', which a plain text comparison would do for the first one
  // only.
  for (const char* fecha : {"01/01/2024", "1/1/2024", "2024-01-01"}) {
    EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MV_EJERCICIOS"), QString::fromUtf8(fecha), QStringLiteral("\"Fecha Desde\""),
                                    nullptr, Variant(7))) << fecha;
    EXPECT_TRUE(gDB().ExisteEnTablaST(QStringLiteral("MV_EJERCICIOS"), QString::fromUtf8(fecha), QStringLiteral("\"Fecha Desde\""),
                                      nullptr, Variant(7))) << fecha;
    // The 7 describes the key column, not the returned one: the search is by date, yet PERIODO
    // comes back as the text 2024.
    EXPECT_EQ(gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QString::fromUtf8(fecha), QStringLiteral("PERIODO"),
                               QStringLiteral("\"Fecha Desde\""), Variant(7)).ToString(), QStringLiteral("2024")) << fecha;
  }
  // Read day first, since 31 cannot be a month, and matched with a column stored as '2024-12-31'.
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MV_EJERCICIOS"), QStringLiteral("31/12/2024"), QStringLiteral("\"fecha hasta\""),
                                  nullptr, Variant(7)));
  // One day after the stored start date, so the comparison must tell neighbouring days apart.
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MV_EJERCICIOS"), QStringLiteral("02/01/2024"), QStringLiteral("\"Fecha Desde\""),
                                   nullptr, Variant(7)));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Busquedas, ConRecordsetDelLlamadorQuedaAbiertoEnLaFila) {
  ado::Recordset rs;
  // The recordset is handed over already open on the whole table, with an optimistic lock.
  // ExisteEnTablaST must accept it in that state and leave it on the row found, still writable.
  rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), &gDB().gCnn, ado::adOpenDynamic, ado::adLockOptimistic);
  EXPECT_TRUE(gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("CODIGO"), &rs));
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.GetLockType(), ado::adLockOptimistic);
  EXPECT_EQ(rs.Value(QStringLiteral("DESCRIPCION")).ToString(), QStringLiteral("Caja"));
  // Writing through the recordset proves two things at once: it stands on account 1101, and its
  // lock allows an update.
  rs(QStringLiteral("DESCRIPCION")) = Variant(QStringLiteral("Caja chica"));
  rs.Update();
  EXPECT_EQ(Leer(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1101'")).toString(), QStringLiteral("Caja chica"));

  ado::Recordset lectura;
  EXPECT_TRUE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"), QStringLiteral("CODIGO"), &lectura));
  // Here the recordset was not opened beforehand, and ExisteEnTabla returns it read-only, so a
  // caller that means to edit the row cannot use this one.
  EXPECT_EQ(lectura.GetLockType(), ado::adLockReadOnly);
  EXPECT_EQ(lectura.Value(QStringLiteral("DESCRIPCION")).ToString(), QStringLiteral("O'Brien"));
  // The recordset stays open even when no row is found. Callers must go by the returned value,
  // since State() does not tell the two outcomes apart.
  EXPECT_FALSE(gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("99"), QStringLiteral("CODIGO"), &lectura));
  EXPECT_EQ(lectura.State(), ado::adStateOpen);
}

TEST_F(Busquedas, DatosTablaDevuelveElValorComoTexto) {
  // The table and column names and the key match whatever their case, and the blanks around the
  // key are ignored, but the value returned keeps its own leading blanks.
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral(" ana "), QStringLiteral("UNegocio"),
                             QStringLiteral("nombre")).ToString(), QStringLiteral("   7"));
  const Variant nadie = gDB().DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("PEDRO"), QStringLiteral("UNegocio"),
                                         QStringLiteral("nombre"));
  // No row gives an empty text, not an Empty variant. DatosTablaConErrores shows Empty coming back
  // when the read fails or the connection is given up, so the type tells the cases apart.
  EXPECT_EQ(nadie.Type(), VarType::String);
  EXPECT_EQ(nadie.ToString(), QString());
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ANA"), QStringLiteral("Administrador"),
                             QStringLiteral("nombre")).ToString(), QStringLiteral("0"));
  // The extra condition is joined to the key: ANA exists, but Administrador is 0 for her, so no
  // row is left.
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ANA"), QStringLiteral("UNegocio"),
                             QStringLiteral("nombre"), Variant(ado::adBSTR), QStringLiteral("Administrador = 1")).ToString(), QString());
  // The number form reads the leading number of the key.
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QStringLiteral("2024abc"), QStringLiteral("PERIODO"),
                             QStringLiteral("PERIODO"), Variant(3)).ToString(), QStringLiteral("2024"));
  // There is no leading number to read in "abc", and no exercise matches.
  EXPECT_EQ(gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QStringLiteral("abc"), QStringLiteral("PERIODO"),
                             QStringLiteral("PERIODO"), Variant(3)).ToString(), QString());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Busquedas, DatosTablaConErrores) {
  // A column that is not there: the method's own box; Abort leaves with Empty.
  mensajes.answers.enqueue(vb::Abort);
  EXPECT_TRUE(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("NO_HAY"),
                               QStringLiteral("CODIGO")).IsEmpty());
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al Operador"));
  // Ignoring errors: the empty text, without a box.
  const Variant v = gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("NO_HAY"),
                                     QStringLiteral("CODIGO"), Variant(ado::adBSTR), QString(), true, true);
  EXPECT_EQ(v.Type(), VarType::String);
  // Still the one box left by the first call.
  EXPECT_EQ(mensajes.shown.size(), 1);
  // With the object's connection given up, Empty.
  gDB().gOpenFlag = false;
  // The flag alone decides: the connection itself was not closed and the row exists, yet the
  // method gives up before answering.
  EXPECT_TRUE(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("DESCRIPCION"),
                               QStringLiteral("CODIGO")).IsEmpty());
}

TEST_F(Busquedas, MaximosYMinimos) {
  // On an empty table the numeric form gives 0, so a caller adding 1 starts at code 1. The date
  // form below gives an empty text instead.
  EXPECT_EQ(gDB().BuscaMaximo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO"), Variant(3)).ToLong(), 0);
  const Variant fecha = gDB().BuscaMaximo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO"), Variant(7));
  EXPECT_EQ(fecha.ToString(), QString());
  Sql(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO) VALUES ('0012')"));
  Sql(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO) VALUES ('0009')"));
  // Codes are texts padded with zeros, but the result reads as a number: the highest is '0012', so
  // 12 + 1 gives 13 as the next code.
  EXPECT_EQ(gDB().BuscaMaximo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO"), Variant(3)).ToLong() + 1, 13);
  // The condition is a bare predicate without WHERE and is compared as text. Of '0009' and '0012'
  // only the first sorts before '0010', hence 9.
  EXPECT_EQ(gDB().BuscaMaximo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO"), Variant(),
                              QStringLiteral(" CODIGO < '0010' ")).ToLong(), 9);
  EXPECT_EQ(gDB().BuscaMinimo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO")).ToLong(), 9);
  EXPECT_EQ(gDB().BuscaUltimoCodigo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO")).ToLong(), 12);
  EXPECT_EQ(gDB().BuscaUltimoCodigo(QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("CODIGO"), Variant(ado::adBSTR),
                                    QStringLiteral("CODIGO < '0010'")).ToLong(), 9);
  const Variant desde = gDB().BuscaMaximo(QStringLiteral("MV_EJERCICIOS"), QStringLiteral("\"Fecha Desde\""), Variant(7));
  EXPECT_FALSE(desde.IsEmpty());
  // Errors go to the caller.
  EXPECT_THROW(gDB().BuscaMaximo(QStringLiteral("NO_EXISTE"), QStringLiteral("X")), VbError);
  // Unlike ExisteEnTabla and DatosTabla, BuscaMaximo shows no box of its own: the VbError is the
  // only notice, so callers must handle it.
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Busquedas, ElMaximoDeArticulosSaltaLosCodigosConCero) {
  Sql(QStringLiteral("CREATE TABLE V_MA_ARTICULOS (idarticulo VARCHAR(10) COLLATE TEXTO)"));
  for (const char* c : {"0999", "0998", "150", "77"})
    Sql(QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('%1')").arg(QString::fromUtf8(c)));
  // Read as numbers, 0999 would win with 999, but codes starting with 0 do not count. Of the other
  // two, 77 comes out above 150 because the column is text and '7' sorts after '1'.
  EXPECT_EQ(gDB().BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo")).ToLong(), 77);
  // Another column that begins with 0 again: the filter is added once, not for ever.
  Sql(QStringLiteral("CREATE TABLE X_TMP (A INT)"));
  // The expression puts a 0 before every code, so no filter can yield a value without one, and
  // repeating until the zero is gone would never end. The highest text is '077', which reads as
  // 77.
  EXPECT_EQ(gDB().BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("'0' || idarticulo")).ToLong(), 77);
}

// --- Literals and names ------------------------------------------------------------------

struct CasoValor {
  Variant valor;
  // The mark that selects the form: a quote asks for a quoted text, @ for an amount with a decimal
  // point.
  const char* tipo;
  const char* literal;
};

// Derives from the plain gtest class and not from the database fixture, because building a literal
// needs no connection.
class Literales : public ::testing::TestWithParam<CasoValor> {};

TEST_P(Literales, SQLValue) {
  EXPECT_EQ(LiteralesSql::SQLValue(GetParam().valor, QString::fromUtf8(GetParam().tipo)).ToString(),
            QString::fromUtf8(GetParam().literal));
}

// Null depends on the mark: 0 under @, NULL under the quote and under x. An empty text under @ is
// 0 too, so an amount never leaves a gap in the statement. The empty mark returns the text as it
// is, with its quote not doubled.
INSTANTIATE_TEST_SUITE_P(
    Casos, Literales,
    ::testing::Values(CasoValor{Variant(QStringLiteral("O'Brien")), "'", "'O''Brien'"},
                      CasoValor{Variant(Currency::FromText(QStringLiteral("1234.5"))), "@", "1234.5"},
                      CasoValor{Variant(1234.5), "@", "1234.5"},
                      CasoValor{Variant(QStringLiteral("1234.5")), "@", "1234.5"},
                      CasoValor{Variant(QString()), "@", "0"},
                      CasoValor{Variant::Null(), "@", "0"},
                      CasoValor{Variant::Null(), "'", "NULL"},
                      CasoValor{Variant::Null(), "x", "NULL"},
                      CasoValor{Variant(QStringLiteral("a'b")), "", "a'b"},
                      CasoValor{Variant(12), "'", "'12'"}));

TEST(LiteralesRegionales, ConComaDecimalElImporteLlevaPunto) {
  // Sets a decimal comma and a thousands point, the reverse of what SQL expects in a number.
  vbrt::SetRegionalSeparators(u',', u'.');
  // The thousands point is dropped and the comma becomes a point: "1.234,5" gives 1234.5. Merely
  // swapping the comma would leave 1.234.5, which is not a number.
  const QString texto = LiteralesSql::SQLValue(Variant(QStringLiteral("1.234,5")), QStringLiteral("@")).ToString();
  // A double has no separators until it is turned into text, and that step must not pick up the
  // regional comma.
  const QString numero = LiteralesSql::SQLValue(Variant(1234.5), QStringLiteral("@")).ToString();
  const QString grande = LiteralesSql::SQLValue(Variant(QStringLiteral("1.234.567,25")), QStringLiteral("@")).ToString();
  EXPECT_EQ(texto.toStdString(), "1234.5");
  EXPECT_EQ(numero.toStdString(), "1234.5");
  EXPECT_EQ(grande.toStdString(), "1234567.25");
}

TEST(TiposAdo, CadaCodigoEnSuPrueba) {
  // Date and text codes both ask for a quote around the value, while an integer code gives an
  // empty string, so the number goes in bare.
  EXPECT_EQ(LiteralesSql::ADOComilla(Variant(135)), QStringLiteral("'"));
  EXPECT_EQ(LiteralesSql::ADOComilla(Variant(202)), QStringLiteral("'"));
  EXPECT_EQ(LiteralesSql::ADOComilla(Variant(3)), QString());
  EXPECT_TRUE(LiteralesSql::adodate(Variant(QStringLiteral("7"))));
  for (int c : {7, 133, 137, 134, 135, 64}) EXPECT_TRUE(LiteralesSql::adodate(Variant(c))) << c;
  for (int c : {8, 201, 203, 200, 202, 130, 129}) EXPECT_TRUE(LiteralesSql::ADOText(Variant(c))) << c;
  for (int c : {20, 14, 5, 3, 131, 4, 2, 16, 21, 19, 18, 17}) EXPECT_TRUE(LiteralesSql::ADONumeric(Variant(c))) << c;
  EXPECT_TRUE(LiteralesSql::ADOCurrency(Variant(6)));
  EXPECT_TRUE(LiteralesSql::ADOBoolean(Variant(11)));
  // No code belongs to two tests.
  for (int c = 0; c < 300; ++c) {
    // Each test that answers true adds 1. A sum of 0 is allowed, for codes that none of them
    // knows; 2 would mean that the form of a literal depended on which test a caller tried first.
    const int n = LiteralesSql::adodate(Variant(c)) + LiteralesSql::ADOText(Variant(c)) + LiteralesSql::ADONumeric(Variant(c)) +
                  LiteralesSql::ADOCurrency(Variant(c)) + LiteralesSql::ADOBoolean(Variant(c));
    EXPECT_LE(n, 1) << c;
  }
}

TEST(Nombres, Ayudantes) {
  QString tres = QStringLiteral("dbo.TABLA.CAMPO");
  // stSTF also changes the variable it is given: from a three-part name it cuts the owner and
  // stores the rest back, so the argument cannot be a temporary.
  EXPECT_EQ(LiteralesSql::stSTF(tres, 0), QStringLiteral("TABLA.CAMPO"));
  EXPECT_EQ(tres, QStringLiteral("TABLA.CAMPO"));
  QString dos = QStringLiteral("TABLA.CAMPO");
  // With two parts the index chooses: 0 the table, 1 the field. The second call uses the same
  // variable, so the first must not have cut it.
  EXPECT_EQ(LiteralesSql::stSTF(dos, 0), QStringLiteral("TABLA"));
  EXPECT_EQ(LiteralesSql::stSTF(dos, 1), QStringLiteral("CAMPO"));
  QString uno = QStringLiteral("CAMPO");
  // A name without a point is returned whole, even when part 1 is asked for.
  EXPECT_EQ(LiteralesSql::stSTF(uno, 1), QStringLiteral("CAMPO"));
  // A hyphen does not bring brackets but a blank does, and a name that already has them is not
  // wrapped twice.
  EXPECT_EQ(LiteralesSql::AddBrackets(QStringLiteral("MA_VELM-GRUPO")), QStringLiteral("MA_VELM-GRUPO"));
  EXPECT_EQ(LiteralesSql::AddBrackets(QStringLiteral("MI TABLA")), QStringLiteral("[MI TABLA]"));
  EXPECT_EQ(LiteralesSql::AddBrackets(QStringLiteral("[MI TABLA]")), QStringLiteral("[MI TABLA]"));
  EXPECT_EQ(LiteralesSql::StripBrackets(QStringLiteral("[MI TABLA]")), QStringLiteral("MI TABLA"));
  EXPECT_EQ(LiteralesSql::StripConnect(QStringLiteral("TABLA -> ORIGEN")), QStringLiteral("TABLA"));
  EXPECT_EQ(LiteralesSql::StripConnect(QStringLiteral("TABLA")), QStringLiteral("TABLA"));
  // With nothing before the arrow there is no name to return, and the call raises an error instead
  // of giving an empty text.
  EXPECT_THROW(LiteralesSql::StripConnect(QStringLiteral("->X")), VbError);
  EXPECT_EQ(LiteralesSql::StripFileName(QStringLiteral("C:\\datos\\conta.mdb")), QStringLiteral("C:\\datos"));
  // Without a folder in the path the result is empty, not the file name.
  EXPECT_EQ(LiteralesSql::StripFileName(QStringLiteral("conta.mdb")), QString());
  QString campo = QStringLiteral("CODIGO");
  gDB().QGridConsulta(QStringLiteral("SELECT CODIGO FROM MA_VELMAR"), campo, QString());
  EXPECT_EQ(campo, QStringLiteral("CODIGO"));
}

// A lookup whose statement the database refuses answers "no row" after its box, as
// it always did; a caller that asks is told the answer was not read, so that it never
// takes a failed read for a new key. Every form (with or without the caller's
// recordset, through the synonyms or not), a stored key and a new one, the refusal
// answered Abort, Ignore, or Retry after which the statement passes.
TEST_F(Busquedas, UnaLecturaRehusadaSeDistingueDeUnaClaveNueva) {
  // How often the observer below refuses the lookup. UnaVez lets the second attempt through, which
  // is what makes Retry succeed.
  enum class Rehuso { Ninguno, UnaVez, Siempre };
  struct Caso {
    const char* nombre;
    Rehuso rehuso;
    int respuesta;  // to every box
    bool fallo;     // the caller is told the answer was not read
  };
  const Caso casos[] = {
      {"sin rechazo", Rehuso::Ninguno, vb::Abort, false},
      {"rechazada y anulada", Rehuso::Siempre, vb::Abort, true},
      {"rechazada y omitida", Rehuso::Siempre, vb::Ignore, true},
      {"rechazada y reintentada con éxito", Rehuso::UnaVez, vb::Retry, false},
  };
  // The two Comun forms call ExisteEnTabla and the two Tabla forms call ExisteEnTablaST, each with
  // and without a recordset of the caller.
  enum class Forma { Comun, ComunConRecordset, Tabla, TablaConRecordset };
  ado::Connection& cn = gDB().gCnn;
  for (const Caso& c : casos)
    for (const Forma forma : {Forma::Comun, Forma::ComunConRecordset, Forma::Tabla, Forma::TablaConRecordset})
      for (const bool guardada : {true, false}) {
        SCOPED_TRACE(std::string(c.nombre) + ", forma " + std::to_string(static_cast<int>(forma)) +
                     (guardada ? ", clave guardada" : ", clave nueva"));
        const QString clave = guardada ? QStringLiteral("1101") : QStringLiteral("1199");
        mensajes.shown.clear();
        mensajes.answers.clear();
        // More answers than one box needs, so that a call asking again gets the same reply and
        // does not run out of scripted ones.
        for (int i = 0; i < 8; ++i) mensajes.answers.enqueue(c.respuesta);
        int rehusadas = 0;
        // The lambda holds references to locals of this round, so it has to be removed before the
        // round ends.
        cn.SetStatementObserver([&](const QString& sentencia) {
          if (!sentencia.contains(QLatin1String("MA_CUENTAS"), Qt::CaseInsensitive)) return;
          // With UnaVez the first refusal raises rehusadas to 1, and from then on statements pass.
          if (c.rehuso == Rehuso::Ninguno || (c.rehuso == Rehuso::UnaVez && rehusadas > 0)) return;
          ++rehusadas;
          RehusarSentencia(QStringLiteral("rechazada por la prueba"));
        });
        ado::Recordset rs;
        ado::Recordset* propio =
            forma == Forma::ComunConRecordset || forma == Forma::TablaConRecordset ? &rs : nullptr;
        // Starts as the opposite of the expected value, so a call that never wrote it would fail
        // the check.
        bool fallo = !c.fallo;  // set by the call whatever it held
        const bool comun = forma == Forma::Comun || forma == Forma::ComunConRecordset;
        const bool existe =
            comun ? gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), clave, QStringLiteral("CODIGO"), propio,
                                        Variant(ado::adBSTR), QString(), true, &fallo)
                  : gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), clave, QStringLiteral("CODIGO"), propio,
                                          Variant(ado::adBSTR), QString(), false, &fallo);
        // The same call without asking answers as it always did.
        mensajes.answers.clear();
        for (int i = 0; i < 8; ++i) mensajes.answers.enqueue(c.respuesta);
        // Back to zero so that UnaVez refuses once in this second call too; otherwise it would run
        // with no refusal at all.
        rehusadas = 0;
        const bool sinPreguntar =
            comun ? gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), clave, QStringLiteral("CODIGO"), propio)
                  : gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), clave, QStringLiteral("CODIGO"), propio);
        cn.SetStatementObserver({});
        EXPECT_EQ(fallo, c.fallo);
        // A stored key also answers false when the read was refused. For 1101 under Siempre,
        // existe is false just as for the new key 1199, and only fallo tells the caller not to
        // insert it again.
        EXPECT_EQ(existe, guardada && !c.fallo);
        EXPECT_EQ(sinPreguntar, existe);
        if (c.rehuso == Rehuso::Ninguno) {
          EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
        } else {
          ASSERT_FALSE(mensajes.shown.isEmpty());
          EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al Operador"));
          EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("rechazada por la prueba"));
        }
      }
}

}  // namespace
