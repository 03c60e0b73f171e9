// Test kind: database
// How values reach SQL Server and Oracle: amounts bound as exact decimals whatever
// the client's locale, an empty value bound as the type of the column it goes into
// on every path (statements, batches, prepared commands, recordset write-backs),
// and what an Oracle session is told when it opens. The ODBC path runs on the
// SQLite3 ODBC driver; the bindings are the same whichever server is behind it.
#include "AdoPaths.h"

#include "platform/ado/Engine.h"

#include <QLocale>

#include <sql.h>
#include <sqlext.h>

using namespace ado;
using adotest::SqliteOdbcDriver;

namespace {

Currency Importe(const char* texto) {
  bool ok = false;
  const Currency c = Currency::Parse(QString::fromLatin1(texto), &ok);
  EXPECT_TRUE(ok) << texto;
  return c;
}

struct Enlace {
  short cType;
  short sqlType;
  bool null;
  const char* datos;  // the bytes handed to the driver, for the texts of numbers
};

void Comparar(const OdbcBinding& b, const Enlace& e, const std::string& caso) {
  EXPECT_EQ(b.cType, e.cType) << caso;
  EXPECT_EQ(b.sqlType, e.sqlType) << caso;
  EXPECT_EQ(b.null, e.null) << caso;
  if (e.datos) {
    EXPECT_EQ(b.data, QByteArray(e.datos)) << caso;
  }
}

TEST(ValoresServidor, UnImporteSeEnlazaComoDecimalExactoEnAmbosServidoresSinMirarElIdioma) {
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  const struct {
    Variant valor;
    const char* texto;
  } casos[] = {
      {Variant(Importe("1234.5678")), "1234.5678"},
      {Variant(Importe("-0.0001")), "-0.0001"},
      {Variant(Importe("922337203685477.5807")), "922337203685477.5807"},
      {Variant(Currency::FromInt(100)), "100"},
  };
  for (EngineKind motor : {EngineKind::Oracle, EngineKind::SqlServer}) {
    for (const auto& c : casos) {
      for (ValueKind columna : {ValueKind::Money, ValueKind::Dynamic}) {
        const OdbcBinding b = OdbcBindingOf(ToStored(c.valor, columna, motor), 23);
        Comparar(b, {SQL_C_CHAR, SQL_DECIMAL, false, c.texto}, c.texto);
        EXPECT_EQ(b.size, 19u);
        EXPECT_EQ(b.digits, 4);
      }
    }
  }
  QLocale::setDefault(QLocale::c());
}

TEST(ValoresServidor, UnValorVacioSeEnlazaConElTipoDeSuColumna) {
  const struct {
    ValueKind columna;
    Enlace enlace;
  } casos[] = {
      {ValueKind::Date, {SQL_C_TIMESTAMP, SQL_TIMESTAMP, true, nullptr}},
      {ValueKind::Money, {SQL_C_CHAR, SQL_DECIMAL, true, nullptr}},
      {ValueKind::Double, {SQL_C_DOUBLE, SQL_DOUBLE, true, nullptr}},
      {ValueKind::Integer, {SQL_C_SBIGINT, SQL_BIGINT, true, nullptr}},
      {ValueKind::Bool, {SQL_C_SBIGINT, SQL_BIGINT, true, nullptr}},
      {ValueKind::Text, {SQL_C_WCHAR, SQL_WVARCHAR, true, nullptr}},
      // Nothing says what it is: a text, which every server converts to any column.
      {ValueKind::Dynamic, {SQL_C_CHAR, SQL_VARCHAR, true, nullptr}},
  };
  for (EngineKind motor : {EngineKind::Oracle, EngineKind::SqlServer}) {
    for (const auto& c : casos) {
      for (const Variant& vacio : {Variant::Null(), Variant()}) {
        Comparar(OdbcBindingOf(ToStored(vacio, c.columna, motor), 23), c.enlace,
                 std::to_string(static_cast<int>(c.columna)));
      }
    }
  }
}

// The column each "?" is written into, in the forms the program and Oracle's dialect
// send: a placeholder that is no whole value of a column stays untyped.
TEST(ValoresServidor, CadaMarcaTomaElTipoDeLaColumnaQueEscribe) {
  TableMeta t;
  t.exists = true;
  t.name = QStringLiteral("AUX_MAYORES");
  for (const auto& [nombre, tipo] : {std::pair{"FECHA", ValueKind::Date}, std::pair{"IMPORTE", ValueKind::Money},
                                     std::pair{"CUENTA", ValueKind::Text}}) {
    TableColumn c;
    c.name = QString::fromLatin1(nombre);
    c.type.kind = tipo;
    t.columns << c;
  }
  const TableMeta ninguna;
  auto tabla = [&](const QString& nombre) -> const TableMeta& {
    return nombre.compare(t.name, Qt::CaseInsensitive) == 0 ? t : ninguna;
  };
  using K = ValueKind;
  const struct {
    const char* sql;
    QList<ValueKind> tipos;
  } casos[] = {
      {"INSERT INTO AUX_MAYORES (CUENTA, FECHA, IMPORTE) VALUES (?, ?, ?)", {K::Text, K::Date, K::Money}},
      {"INSERT INTO [dbo].[AUX_MAYORES] (FECHA, IMPORTE) VALUES (?, ?), (?, ? + 1)",
       {K::Date, K::Money, K::Date, K::Dynamic}},
      {"INSERT ALL INTO AUX_MAYORES (FECHA, CUENTA) VALUES (?, ?) INTO AUX_MAYORES (IMPORTE, FECHA) VALUES (?, ?) "
       "SELECT * FROM DUAL",
       {K::Date, K::Text, K::Money, K::Date}},
      {"INSERT INTO AUX_MAYORES (CUENTA, FECHA) SELECT ?, ? FROM DUAL UNION ALL SELECT CUENTA, ? FROM T WHERE X = ?",
       {K::Text, K::Date, K::Date, K::Dynamic}},
      {"UPDATE AUX_MAYORES SET FECHA = ?, IMPORTE = IMPORTE + ?, CUENTA = ? WHERE FECHA = ?",
       {K::Date, K::Dynamic, K::Text, K::Dynamic}},
      {"SELECT * FROM AUX_MAYORES WHERE FECHA = ? AND IMPORTE = ?", {K::Dynamic, K::Dynamic}},
      {"INSERT INTO OTRA (FECHA) VALUES (?)", {K::Dynamic}},
  };
  for (const auto& c : casos) EXPECT_EQ(PlaceholderKinds(QString::fromLatin1(c.sql), tabla), c.tipos) << c.sql;
}

TEST(ValoresServidor, LaSesionDeOracleSabeElSeparadorDecimalDelPrograma) {
  EXPECT_EQ(SessionSettings(EngineKind::Oracle),
            QStringList{QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'")});
  EXPECT_TRUE(SessionSettings(EngineKind::SqlServer).isEmpty());
  EXPECT_TRUE(SessionSettings(EngineKind::Odbc).isEmpty());
}

// Every path a statement's values take on the ODBC path: each empty value is bound
// as its column's type and stored as NULL, and an amount comes back exact.
class ValoresOdbc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
    ASSERT_TRUE(dir_.isValid());
    cn_.Open(adotest::ConnectionStringFor(adotest::Path::Odbc, dir_.filePath(QStringLiteral("v.db"))));
    cn_.Execute(QStringLiteral("CREATE TABLE VALORES (ID INTEGER PRIMARY KEY, FECHA DATETIME, DIA DATE, "
                               "IMPORTE NUMERIC(19,4), TASA FLOAT, CANTIDAD INTEGER, NOTA VARCHAR(20))"));
    SetOdbcBindingObserver([this](const QString& sql, const QList<OdbcBinding>& bound) {
      if (sql.contains(QLatin1String("VALORES")) && !sql.startsWith(QLatin1String("SELECT"))) enlaces_ << bound;
    });
  }
  void TearDown() override { SetOdbcBindingObserver(nullptr); }

  // The bindings of the columns FECHA ... NOTA, as the last statement bound them
  // (its values in the columns' order, from `desde`). The SQLite3 driver describes
  // a NUMERIC column as a double, so IMPORTE's null is one; a server describes its
  // MONEY and NUMBER columns as decimals, whose null binds as an amount's.
  void EsperarVacios(const std::string& camino, int desde) {
    ASSERT_FALSE(enlaces_.isEmpty()) << camino;
    const QList<OdbcBinding> b = enlaces_.last().mid(desde, 6);
    const Enlace esperados[] = {
        {SQL_C_TIMESTAMP, SQL_TIMESTAMP, true, nullptr}, {SQL_C_TIMESTAMP, SQL_TIMESTAMP, true, nullptr},
        {SQL_C_DOUBLE, SQL_DOUBLE, true, nullptr},       {SQL_C_DOUBLE, SQL_DOUBLE, true, nullptr},
        {SQL_C_SBIGINT, SQL_BIGINT, true, nullptr},      {SQL_C_WCHAR, SQL_WVARCHAR, true, nullptr},
    };
    ASSERT_EQ(b.size(), 6) << camino;
    for (int i = 0; i < 6; ++i) Comparar(b[i], esperados[i], camino + " " + std::to_string(i));
    enlaces_.clear();
  }
  long Nulos(int id) {
    Recordset rs = cn_.Execute(QStringLiteral("SELECT COUNT(*) FROM VALORES WHERE ID = %1 AND FECHA IS NULL AND DIA IS "
                                              "NULL AND IMPORTE IS NULL AND TASA IS NULL AND CANTIDAD IS NULL AND NOTA "
                                              "IS NULL")
                                   .arg(id));
    return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  }

  QTemporaryDir dir_;
  Connection cn_;
  QList<QList<OdbcBinding>> enlaces_;
};

TEST_F(ValoresOdbc, CadaCaminoEnlazaUnVacioComoSuColumna) {
  const QList<Variant> vacios{Variant::Null(), Variant::Null(), Variant::Null(), Variant(), Variant::Null(), Variant::Null()};
  const QString insertar = QStringLiteral("INSERT INTO VALORES (ID, FECHA, DIA, IMPORTE, TASA, CANTIDAD, NOTA) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?)");

  cn_.Execute(insertar, QList<Variant>{Variant(1)} + vacios);
  EsperarVacios("sentencia", 1);

  cn_.ExecuteBatch(insertar, {QList<Variant>{Variant(2)} + vacios, QList<Variant>{Variant(3)} + vacios});
  EsperarVacios("lote", 1);

  Command orden(cn_, insertar);
  orden.Execute(QList<Variant>{Variant(4)} + vacios);
  EsperarVacios("orden preparada", 1);

  cn_.Execute(QStringLiteral("INSERT INTO VALORES (ID, FECHA, DIA, IMPORTE, TASA, CANTIDAD, NOTA) VALUES (5, "
                             "'2025-01-02 00:00:00', '2025-01-02', 1, 1, 1, 'x')"));
  cn_.Execute(QStringLiteral("UPDATE VALORES SET FECHA = ?, DIA = ?, IMPORTE = ?, TASA = ?, CANTIDAD = ?, NOTA = ? "
                             "WHERE ID = ?"),
              vacios + QList<Variant>{Variant(5)});
  EsperarVacios("cambio", 0);

  // Several rows in one statement, and a select's values written into the columns.
  cn_.Execute(QStringLiteral("INSERT INTO VALORES (ID, FECHA, DIA, IMPORTE, TASA, CANTIDAD, NOTA) VALUES "
                             "(6, ?, ?, ?, ?, ?, ?), (7, ?, ?, ?, ?, ?, ?)"),
              vacios + vacios);
  EsperarVacios("varias filas", 6);
  cn_.Execute(QStringLiteral("INSERT INTO VALORES (ID, FECHA, DIA, IMPORTE, TASA, CANTIDAD, NOTA) SELECT 8, ?, ?, ?, "
                             "?, ?, ? UNION ALL SELECT 9, ?, ?, ?, ?, ?, ?"),
              vacios + vacios);
  EsperarVacios("desde un select", 6);

  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM VALORES WHERE ID = 5"), &cn_, adOpenDynamic, adLockOptimistic, -1);
  rs.AddNew();
  rs.Fields()["ID"] = Variant(10);
  for (const char* c : {"FECHA", "DIA", "IMPORTE", "TASA", "CANTIDAD", "NOTA"}) rs.Fields()[QLatin1String(c)] = Variant::Null();
  rs.Update();
  ASSERT_FALSE(enlaces_.isEmpty());
  // The write-back binds only what it names: every one of them typed.
  for (const OdbcBinding& b : enlaces_.last()) EXPECT_NE(b.sqlType, SQL_VARCHAR) << b.cType;
  rs.Close();

  for (int id = 1; id <= 10; ++id) EXPECT_EQ(Nulos(id), 1) << id;
}

TEST_F(ValoresOdbc, UnImporteVuelveExacto) {
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  const char* importes[] = {"1234.5678", "-0.0001", "99999999999.9999", "0.1"};
  int id = 0;
  for (const char* texto : importes) {
    const Currency importe = Importe(texto);
    cn_.Execute(QStringLiteral("INSERT INTO VALORES (ID, IMPORTE) VALUES (?, ?)"), {Variant(++id), Variant(importe)});
    ASSERT_FALSE(enlaces_.isEmpty());
    Comparar(enlaces_.last().at(1), {SQL_C_CHAR, SQL_DECIMAL, false, texto}, texto);
    Recordset rs = cn_.Execute(QStringLiteral("SELECT IMPORTE FROM VALORES WHERE ID = ?"), {Variant(id)});
    EXPECT_EQ(rs.Fields().Item(0).Value().ToCurrency(), importe) << texto;
  }
  QLocale::setDefault(QLocale::c());
}

}  // namespace
