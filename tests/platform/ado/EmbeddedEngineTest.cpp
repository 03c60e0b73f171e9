// Test kind: database
// What only the embedded engine does: the file chosen from the connection string,
// its creation, dates in every stored form, text lengths enforced, row identity.
#include "AdoPaths.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteDialect.h"

#include <QDir>
#include <QFileInfo>

using namespace ado;
using adotest::ErrorOf;

namespace {

// Runs the embedded SQLite engine end to end through Connection and Recordset, on database files
// created in a temporary folder. The fixture points the engine at that folder before a test opens
// anything, so the catalogue named in a connection string becomes a file there, built on first
// open. The tests then send SQL with Execute, edit rows through recordsets and read the result
// back with a separate query. Failures are checked by the number ErrorOf returns, often together
// with the connection's Errors and State. ForwardOnlyTest adds an open connection and a small
// seeded table for walks that overlap writes.
class EmbeddedEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT here is fatal, and gtest then skips the test body, so no database is opened in a
    // folder that was not created.
    ASSERT_TRUE(dir_.isValid());
    // Must run before any Open, since catalogue names resolve to files against this folder.
    SetEmbeddedFolder(dir_.path());
  }
  // Deletes the folder and its databases when the fixture is destroyed, after the connections
  // local to the test body are gone.
  QTemporaryDir dir_;
};

// A plain TEST without the temporary folder: strings are only resolved and nothing is opened, so
// the folder can be a fixed path that the expected results spell out. The fixture's SetUp sets its
// own folder again for the tests that use it.
TEST(ConnectionStringRules, CadaCadenaVaASuMotor) {
  SetEmbeddedFolder(QStringLiteral("/datos"));
  struct Case {
    const char* text;
    EngineKind kind;
    const char* expected;  // the SQLite file, or the ODBC string
  };
  const Case cases[] = {
      {"PROVIDER=SQLOLEDB;Server=;Database =CONTA;UId=U1;Pwd=;", EngineKind::Sqlite, "/datos/CONTA.db"},
      {"Provider=SQLOLEDB;Data Source=;", EngineKind::Sqlite, "/datos/VELMAR.db"},
      {"Provider=SQLOLEDB;Initial Catalog=a/b;", EngineKind::Sqlite, "/datos/a_b.db"},
      {"Provider=SQLOLEDB;Data Source=/tmp/x.sqlite;", EngineKind::Sqlite, "/tmp/x.sqlite"},
      {"Provider=SQLOLEDB;Server=sqlite:demo.db;", EngineKind::Sqlite, "/datos/demo.db"},
      {"PROVIDER=SQLOLEDB;Server=SRV\\INST;Database =CONTA;UId=U1;Pwd=;", EngineKind::SqlServer,
       "DRIVER={FreeTDS};SERVER=SRV\\INST;DATABASE=CONTA;UID=U1;PWD=;TDS_Version=7.4;ClientCharset=UTF-8"},
      {"PROVIDER=SQLOLEDB;Server=10.0.0.5,1433;Database =C;UId=sa;Pwd=a;b}c;", EngineKind::SqlServer,
       "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=C;UID=sa;PWD=a;TDS_Version=7.4;ClientCharset=UTF-8"},
      {"PROVIDER=SQLOLEDB;Server=H;Database =C;UId=sa;Pwd={a;b}}c};", EngineKind::SqlServer,
       "DRIVER={FreeTDS};SERVER=H;DATABASE=C;UID=sa;PWD={a;b}}c};TDS_Version=7.4;ClientCharset=UTF-8"},
      {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=U;Password=P;", EngineKind::Oracle,
       "DRIVER={Oracle};DBQ=ORCL;UID=U;PWD=P"},
      {"PROVIDER=SQLOLEDB;Server=#ORA1;Database =ORCL;UId=U;Pwd=P;", EngineKind::Oracle, "DRIVER={Oracle};DBQ=ORCL;UID=U;PWD=P"},
      {"Driver={SQLite3};Database=/tmp/f.db", EngineKind::Odbc, "DRIVER={SQLite3};DATABASE=/tmp/f.db"},
      {"Provider=MSDASQL;DSN=Conta;UID=u;PWD=p", EngineKind::Odbc, "DSN=Conta;UID=u;PWD=p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ConnectionTarget t = ResolveConnectionString(QString::fromUtf8(c.text), QString(), QString());
    EXPECT_EQ(t.kind, c.kind);
    // An embedded target carries its file path and the other kinds carry an ODBC string, so the
    // kind decides which member is compared.
    EXPECT_EQ(c.kind == EngineKind::Sqlite ? t.sqlitePath : t.odbc, QString::fromUtf8(c.expected));
  }
  // An unknown provider is reported in the target's error member and does not throw here; 3706 is
  // ADO's number for a provider that cannot be found. Open raises the same number, as a later test
  // checks.
  EXPECT_EQ(ResolveConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb"), {}, {}).error, 3706);
}

TEST_F(EmbeddedEngineTest, UnArchivoNuevoSeLlamaComoElCatalogoYLoArmaElCreadorEnUnaTransaccion) {
  int calls = 0;
  // Open calls the creator when the file does not exist yet, handing it the connection being
  // opened so that it can build the schema with ordinary statements.
  SetEmbeddedCreator([&](Connection& cn) {
    ++calls;
    // The creator runs inside a transaction that Open has already begun, so it needs no BeginTrans
    // of its own.
    EXPECT_GE(cn.TransactionLevel(), 1);
    cn.Execute(QStringLiteral("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(8) PRIMARY KEY)"));
  });
  Connection cn;
  cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=;Database =CONTA;UId=U1;Pwd=;"));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath("CONTA.db")));
  // Back at level 0: the transaction around the creator was finished before Open returned, and the
  // caller starts with none pending.
  EXPECT_EQ(cn.TransactionLevel(), 0);
  EXPECT_EQ(cn.DefaultDatabase(), "CONTA");
  // The tables the creator made refuse text longer than declared.
  EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('123456789')")); }), err::DataOverflow);
  cn.Close();

  // The file exists now: it is opened, not built again, whatever the letter case.
  cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=;Database =conta;UId=U1;Pwd=;"));
  // Still 1: "conta" found CONTA.db. On a file system that tells letter case apart, a plain path
  // check would miss it and build a second database.
  EXPECT_EQ(calls, 1);
  Recordset rs = cn.OpenSchema(adSchemaTables);
  // One row, the creator's table, shows that the reopened file kept its schema and that the
  // listing adds no internal tables.
  EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(EmbeddedEngineTest, UnCreadorQueFallaNoDejaArchivo) {
  // Fails after one table has been made, so there is something half built to undo.
  SetEmbeddedCreator([](Connection& cn) {
    cn.Execute(QStringLiteral("CREATE TABLE A (X INTEGER)"));
    throw VbError(5, QStringLiteral("falla a medio camino"));
  });
  Connection cn;
  try {
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=ROTA"));
    // Reached if Open returns normally; without it a missing exception would let the test continue
    // unnoticed.
    FAIL() << "Open should have failed";
  } catch (const AdoError& e) {
    // The creator's VbError reaches the caller as an AdoError with its number unchanged.
    EXPECT_EQ(e.Number(), 5);
  }
  EXPECT_EQ(cn.State(), adStateClosed);
  EXPECT_FALSE(cn.Errors().IsEmpty());
  // The file has to go as well as its tables: an existing file is opened without calling the
  // creator, so a leftover would be taken for a finished database.
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("ROTA.db")));
}

TEST_F(EmbeddedEngineTest, FechasGuardadasEnCualquierFormaSeLeenComoFechasYSeEscribenEnUna) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=FECHAS"));
  cn.Execute(QStringLiteral("CREATE TABLE F (ID INTEGER PRIMARY KEY, FECHA DATETIME, TEXTO VARCHAR(20))"));
  // Day first in row 1 (15 cannot be a month) and ISO with a time in row 2. TEXTO gets the same
  // text as FECHA, so any difference on reading comes from the declared column type.
  cn.Execute(QStringLiteral("INSERT INTO F VALUES (1, '15/03/2025', '15/03/2025'); INSERT INTO F VALUES (2, '2025-03-16 10:20:30', NULL)"));
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM F ORDER BY ID"), &cn, adOpenDynamic, adLockOptimistic);
  EXPECT_EQ(rs.Fields()["FECHA"].Type(), adDBTimeStamp);
  EXPECT_EQ(rs.Value("FECHA").Type(), VarType::Date);
  EXPECT_EQ(rs.Value("FECHA").ToDate(), QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
  EXPECT_EQ(rs.Value("TEXTO").Type(), VarType::String);  // a text column holding a date stays text
  rs.MoveNext();
  EXPECT_EQ(rs.Value("FECHA").ToDate(), QDateTime(QDate(2025, 3, 16), QTime(10, 20, 30)));
  rs.Fields()["FECHA"] = Variant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
  rs.Update();
  // The CAST makes the result an expression without a declared type, so the stored text comes back
  // as it is instead of being read as a date.
  Recordset raw = cn.Execute(QStringLiteral("SELECT CAST(FECHA AS TEXT) AS T FROM F WHERE ID = 2"));
  EXPECT_EQ(raw.Value("T").ToString(), SqliteDialect::FormatDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
}

// A count bound to TOP moves to the end as LIMIT: each value still reaches its own
// placeholder, before and after the count, in a sub-query and in a share of rows.
TEST_F(EmbeddedEngineTest, UnTopLigadoTomaSuValorYDejaLosDemasEnSuLugar) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=TOPES"));
  cn.Execute(QStringLiteral("CREATE TABLE T (A VARCHAR(4), B INTEGER)"));
  for (int i = 1; i <= 6; ++i)
    cn.Execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {Variant(QStringLiteral("a%1").arg(i)), Variant(i)});
  // The values are listed in the order of the placeholders in the SQL as written. First case: B >
  // 1 leaves a2 to a6 and two are taken, a2 and a3; had the values followed the moved LIMIT, B > 2
  // with a limit of 1 would give a3. Second: the sub-query takes the top 3 of B > 2, which are a6,
  // a5 and a4, and B < 6 drops a6. Third: 50 percent of the four rows with B <= 4 is two rows.
  const struct {
    const char* sql;
    QList<Variant> valores;
    QStringList filas;
  } casos[] = {
      {"SELECT TOP (?) A FROM T WHERE B > ? ORDER BY B", {Variant(2), Variant(1)}, {"a2", "a3"}},
      {"SELECT A FROM T WHERE B < ? AND A IN (SELECT TOP (?) A FROM T WHERE B > ? ORDER BY B DESC) ORDER BY B",
       {Variant(6), Variant(3), Variant(2)},
       {"a4", "a5"}},
      {"SELECT TOP (?) PERCENT A FROM T WHERE B <= ? ORDER BY B", {Variant(50), Variant(4)}, {"a1", "a2"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    Recordset rs;
    rs.Open(QString::fromUtf8(c.sql), &cn, c.valores);
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) filas << rs.Value("A").ToString();
    EXPECT_EQ(filas, c.filas);
  }
}

// Numbers, nulls and dates are read straight from the rows a recordset keeps: each
// column's kind reads them as it reads the engine's values (a whole number in a
// real column, a fraction in a whole-number one, a bit, a date as text).
TEST_F(EmbeddedEngineTest, CadaTipoDeColumnaLeeSusNumerosNulosYFechas) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=VALORES"));
  cn.Execute(QStringLiteral("CREATE TABLE V (ID INTEGER PRIMARY KEY, E INT, D FLOAT, M MONEY, F DATETIME, "
                            "T VARCHAR(20), B BIT)"));
  // Row 3 holds a whole number beyond 32 bits, a whole number in a FLOAT column, and a sum that
  // binary floating point makes slightly more than 0.3. Row 4 puts a fraction in an INT column,
  // which SQLite stores as a real, and a text shaped like a date with month 13 and day 40.
  cn.Execute(QStringLiteral("INSERT INTO V VALUES (1, 7, 2.5, 1234.5678, '2025-03-16 10:20:30', '12', 1); "
                            "INSERT INTO V VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL); "
                            "INSERT INTO V VALUES (3, 3000000000, 7, 0.1 + 0.2, '15/03/2025', '2025-03-16 10:20:30', 0); "
                            "INSERT INTO V VALUES (4, 2.5, -1e300, -7, '2025-13-40 99:99:99', 'ñ', 0)"));
  Recordset rs;
  rs.Open(QStringLiteral("SELECT E, D, M, F, T, B FROM V ORDER BY ID"), &cn);
  // A number's value (an amount's in ten-thousandths), a text's or a date's ISO text.
  struct Caso {
    VarType tipo;
    // A double holds whole numbers exactly up to 2^53, so 3000000000 and the scaled amounts
    // survive the casts in the checks below.
    double numero;
    const char* texto;
  };
  const Caso n{VarType::Null, 0, ""};
  // Amounts are scaled by 10000: 1234.5678 is 12345678, 0.1 + 0.2 rounds to 3000 and -7 is -70000.
  // In the last row the type follows the value and not the column: 2.5 in the INT column reads as
  // Double, and the impossible date falls back to String with its text intact.
  const QList<QList<Caso>> filas = {
      {{VarType::Long, 7, ""}, {VarType::Double, 2.5, ""}, {VarType::Currency, 12345678, ""},
       {VarType::Date, 0, "2025-03-16T10:20:30"}, {VarType::String, 0, "12"}, {VarType::Boolean, 1, ""}},
      {n, n, n, n, n, n},
      {{VarType::Long, 3000000000.0, ""}, {VarType::Double, 7, ""}, {VarType::Currency, 3000, ""},
       {VarType::Date, 0, "2025-03-15T00:00:00"}, {VarType::String, 0, "2025-03-16 10:20:30"}, {VarType::Boolean, 0, ""}},
      {{VarType::Double, 2.5, ""}, {VarType::Double, -1e300, ""}, {VarType::Currency, -70000, ""},
       {VarType::String, 0, "2025-13-40 99:99:99"}, {VarType::String, 0, "ñ"}, {VarType::Boolean, 0, ""}},
  };
  // The expected rows and the recordset advance together, so the ORDER BY ID of the query is what
  // pairs them.
  for (int f = 0; f < filas.size(); ++f, rs.MoveNext()) {
    ASSERT_FALSE(rs.Eof());
    for (int c = 0; c < filas[f].size(); ++c) {
      SCOPED_TRACE(QStringLiteral("fila %1, columna %2").arg(f).arg(c).toStdString());
      const Variant v = rs.Fields()[c].Value();
      const Caso& e = filas[f][c];
      // Fatal on purpose: the switch picks the accessor from the actual type, and a wrong type
      // would compare against the wrong member of the expected value.
      ASSERT_EQ(v.Type(), e.tipo);
      switch (v.Type()) {
        case VarType::Long: EXPECT_EQ(v.ToLong(), static_cast<long long>(e.numero)); break;
        case VarType::Double: EXPECT_EQ(v.ToDouble(), e.numero); break;
        case VarType::Currency: EXPECT_EQ(v.ToCurrency().Raw(), static_cast<std::int64_t>(e.numero)); break;
        case VarType::Boolean: EXPECT_EQ(v.ToBool(), e.numero != 0); break;
        case VarType::Date: EXPECT_EQ(v.ToDate().toString(Qt::ISODate), QString::fromUtf8(e.texto)); break;
        case VarType::String: EXPECT_EQ(v.ToString(), QString::fromUtf8(e.texto)); break;
        // Null lands here; the type check above has already said all there is to say about it.
        default: break;
      }
    }
  }
}

// A user who is not an administrator reads the chart and the journal through their
// confidentiality synonyms; what such a user edits through a recordset lands in
// the table under the synonym, as on the server.
TEST_F(EmbeddedEngineTest, UnRecordsetEditableSobreUnaVistaSinonimoEscribeEnSuTabla) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=SINONIMOS"));
  cn.Execute(QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, DESCRIPCION VARCHAR(60));"
                            "CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;"
                            "INSERT INTO MA_CUENTAS VALUES ('1101', 'Caja'); INSERT INTO MA_CUENTAS VALUES ('1102', 'Bancos')"));
  Recordset rs;
  // The recordset's source is the view, so the engine must trace it to MA_CUENTAS and that table's
  // key before it can write a row back.
  rs.Open(QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE CODIGO = '1101'"), &cn, adOpenDynamic, adLockOptimistic);
  rs.Fields()["DESCRIPCION"] = Variant("Caja Central");
  rs.Update();
  // The new row does not match the WHERE of the open query; it is inserted all the same.
  rs.AddNew();
  rs.Fields()["CODIGO"] = Variant("1103");
  rs.Fields()["DESCRIPCION"] = Variant("Valores");
  rs.Update();
  rs.Close();
  rs.Open(QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE CODIGO = '1102'"), &cn, adOpenDynamic, adLockOptimistic);
  rs.Delete();
  rs.Close();

  // Reads the table and not the view, which shows where the writes landed: 1101 changed, 1102
  // deleted, 1103 added.
  Recordset check = cn.Execute(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO"));
  QStringList filas;
  for (; !check.Eof(); check.MoveNext()) filas << check.Value("CODIGO").ToString() + "=" + check.Value("DESCRIPCION").ToString();
  EXPECT_EQ(filas, (QStringList{"1101=Caja Central", "1103=Valores"}));

  // A view that joins tables stays read-only.
  cn.Execute(QStringLiteral("CREATE TABLE B (CODIGO VARCHAR(20) PRIMARY KEY, SALDO MONEY);"
                            "CREATE VIEW J AS SELECT C.CODIGO, C.DESCRIPCION, B.SALDO FROM MA_CUENTAS C JOIN B ON B.CODIGO = C.CODIGO;"
                            "INSERT INTO B VALUES ('1101', 5)"));
  rs.Open(QStringLiteral("SELECT * FROM J"), &cn, adOpenDynamic, adLockOptimistic);
  // Assigning the field is accepted even over a join; the refusal comes at Update, when a table to
  // write to is needed.
  rs.Fields()["SALDO"] = Variant(6);
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), err::E_FAIL_);
  // Discards the edit that could not be written.
  rs.CancelUpdate();
}

TEST_F(EmbeddedEngineTest, UnaSentenciaQuePasaElTiempoLimiteSeDetieneConSuError) {
  Connection cn;
  // In seconds, and set before Open, so it must carry over to the statements run once the
  // connection is open.
  cn.SetCommandTimeout(1);
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=LENTA"));
  // Counts through two billion recursive rows to return a single one, so the time goes into
  // producing the first row, far beyond one second.
  const QString sinFin = QStringLiteral(
      "WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000000000) SELECT COUNT(*) FROM N");
  EXPECT_EQ(ErrorOf([&] { cn.Execute(sinFin); }), err::QueryTimeout);
  // Fatal if the count differs, because the next checks index the first error.
  ASSERT_EQ(cn.Errors().Count(), 1);
  // HYT00 is the ODBC state for an expired time-out, so callers see the embedded engine fail as an
  // ODBC driver would.
  EXPECT_EQ(cn.Errors()[0].SQLState, "HYT00");
  EXPECT_EQ(cn.Errors()[0].Description, "Query timeout expired");
  // The connection goes on; a short statement is not cut by a time-out set later.
  cn.SetCommandTimeout(300);
  EXPECT_EQ(cn.Execute(QStringLiteral("SELECT 1 + 1")).Fields()[0].Value().ToLong(), 2);
  Recordset rs;
  cn.SetCommandTimeout(1);
  // The same limit through Recordset.Open, with a time-out changed on an open connection; the
  // recordset must end closed and not half open.
  EXPECT_EQ(ErrorOf([&] { rs.Open(sinFin, &cn); }), err::QueryTimeout);
  EXPECT_EQ(rs.State(), adStateClosed);
}

// The embedded schema declares its dates "DATETIME TEXT COLLATE FECHA": whatever a
// caller writes there, by statement or through a recordset, is stored as a date text
// that reads back as a date and orders by the calendar.
TEST_F(EmbeddedEngineTest, CadaFormaDeEscribirUnaColumnaFechaGuardaUnTextoDeFecha) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=FECHASTEXTO"));
  // With TEXT in the type name SQLite gives the column text affinity, so a bare number would be
  // kept as its digits unless it is converted to a date first. The FECHA collation gives the
  // column its date order.
  cn.Execute(QStringLiteral("CREATE TABLE F (ID INTEGER PRIMARY KEY, FECHA DATETIME TEXT COLLATE FECHA)"));
  // Literals inside a statement, one compact and one day first: 5 January and 3 January.
  cn.Execute(QStringLiteral("INSERT INTO F VALUES (1, '20250105'); INSERT INTO F VALUES (2, '03/01/2025')"));
  cn.Execute(QStringLiteral("INSERT INTO F VALUES (3, ?)"), {Variant(QDate(2025, 1, 4))});
  struct Caso {
    int id;
    Variant valor;
  };
  // Recordset writes in four kinds: a date-time, a whole serial, a serial with a fraction, and
  // text. 45663.5 is five and a half days after 45658, hence 6 January at noon.
  const Caso casos[] = {
      {4, Variant(QDateTime(QDate(2025, 1, 2), QTime(8, 0)))},
      {5, Variant(45658)},    // the date serial of 01/01/2025
      {6, Variant(45663.5)},  // 06/01/2025 at noon
      {7, Variant("07/01/2025")},
  };
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM F"), &cn, adOpenDynamic, adLockOptimistic);
  for (const Caso& c : casos) {
    rs.AddNew();
    rs.Fields()["ID"] = Variant(c.id);
    rs.Fields()["FECHA"] = c.valor;
    rs.Update();
  }
  rs.Close();

  // typeof gives SQLite's storage class, so zero rows means that no write, by literal, parameter
  // or recordset, left a number in the column.
  Recordset tipos = cn.Execute(QStringLiteral("SELECT COUNT(*) FROM F WHERE typeof(FECHA) <> 'text'"));
  EXPECT_EQ(tipos.Fields()[0].Value().ToLong(), 0);
  Recordset orden = cn.Execute(QStringLiteral("SELECT ID, FECHA FROM F ORDER BY FECHA"));
  QList<long> ids;
  for (; !orden.Eof(); orden.MoveNext()) {
    EXPECT_EQ(orden.Value("FECHA").Type(), VarType::Date);
    ids << orden.Value("ID").ToLong();
  }
  // The days run from 1 to 7 January: 5 is the 1st, 4 the 2nd, 2 the 3rd, 3 the 4th, 1 the 5th,
  // then 6 and 7. Sorted as the text they were given, '03/01/2025' and '07/01/2025' would both
  // come before '20250105'.
  EXPECT_EQ(ids, (QList<long>{5, 4, 2, 3, 1, 6, 7}));
  Recordset mediodia = cn.Execute(QStringLiteral("SELECT FECHA FROM F WHERE ID = 6"));
  EXPECT_EQ(mediodia.Value("FECHA").ToDate(), QDateTime(QDate(2025, 1, 6), QTime(12, 0)));
}

TEST_F(EmbeddedEngineTest, TablasCreadasConExecuteRechazanTextoMasLargoQueElDeclarado) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=LARGOS"));
  // The hyphen makes the name need its brackets, so the length rules must also work on a quoted
  // name. T and N declare no length and stay unlimited.
  cn.Execute(QStringLiteral("CREATE TABLE [MA-X] (C CHAR(3), V VARCHAR(5), T TEXT, N INTEGER)"));
  cn.Execute(QStringLiteral("INSERT INTO [MA-X] VALUES ('abc', 'abcde', 'largo sin limite', 1)"));
  cn.Execute(QStringLiteral("INSERT INTO [MA-X] VALUES ('ab  ', 'ab   ', NULL, 2)"));  // trailing blanks pass
  // Characters count, not bytes; numbers count as their text.
  for (const char* sql : {"INSERT INTO [MA-X] (C, V) VALUES ('ñÑé', 'ñññññ   ')", "INSERT INTO [MA-X] (V) VALUES (12345)",
                          "INSERT INTO [MA-X] (V) VALUES (1.5)"})
    EXPECT_NO_THROW(cn.Execute(QString::fromUtf8(sql))) << sql;
  // Each goes over by what counts: four characters for CHAR(3), six for VARCHAR(5), a blank
  // followed by more text (seven in all), the four digits of 1234, and a leading blank, which
  // counts where a trailing one would not.
  for (const char* sql : {"INSERT INTO [MA-X] (C) VALUES ('abcd')", "UPDATE [MA-X] SET V = 'abcdef'",
                          "INSERT INTO [MA-X] (V) VALUES ('ñññññ x')", "INSERT INTO [MA-X] (C) VALUES (1234)",
                          "INSERT INTO [MA-X] (V) VALUES (' abcde')"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QString::fromUtf8(sql)); }), err::DataOverflow);
    EXPECT_EQ(cn.Errors()[0].NativeError, native::Truncation);
    EXPECT_EQ(cn.Errors()[0].Description, "String or binary data would be truncated.");
  }
  // The refused UPDATE had no WHERE and aimed at all the rows; the first one still holds 'abcde',
  // so nothing of it was kept.
  EXPECT_EQ(cn.Execute(QStringLiteral("SELECT COUNT(*) FROM [MA-X] WHERE V = 'abcde'")).Fields()[0].Value().ToLong(), 1);
}

TEST_F(EmbeddedEngineTest, UnaTablaSinClavePrimariaSeReescribePorIdentidadDeFila) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=SINCLAVE"));
  // Two rows alike in every column, so no comparison of values can tell one from the other.
  cn.Execute(QStringLiteral("CREATE TABLE S (A VARCHAR(5), B INTEGER); INSERT INTO S VALUES ('x', 1); INSERT INTO S VALUES ('x', 1)"));
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM S"), &cn, adOpenDynamic, adLockOptimistic);
  EXPECT_EQ(rs.Fields().Count(), 2);  // the row identity is not a field
  rs.MoveLast();
  rs.Fields()["B"] = Variant(2);
  rs.Update();
  // rowid follows the order of insertion here, so the second row read is the one that was edited.
  Recordset check = cn.Execute(QStringLiteral("SELECT B FROM S ORDER BY rowid"));
  // An update matched on the old values would have changed both rows and given 2 here.
  EXPECT_EQ(check.Value("B").ToLong(), 1);  // identical twin untouched
  check.MoveNext();
  EXPECT_EQ(check.Value("B").ToLong(), 2);
}

TEST_F(EmbeddedEngineTest, UnArchivoDesaparecidoCuentaComoConexionPerdida) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=SEVA"));
  cn.Execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
  // On Unix a removed file can still be read through a handle that is already open, so SQLite
  // alone might go on answering; the engine has to notice that the path is gone. The table was
  // created first, so the error cannot come from a missing table.
  ASSERT_TRUE(QFile::remove(dir_.filePath("SEVA.db")));
  EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("SELECT * FROM T")); }), err::E_FAIL_);
  EXPECT_EQ(cn.Errors()[0].Number, err::E_FAIL_);
}

TEST_F(EmbeddedEngineTest, UnArchivoQueNoEsBaseDeDatosNoAbre) {
  QFile junk(dir_.filePath("BASURA.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // It has to hold something: SQLite takes an empty file for a new database, while these bytes
  // lack its header.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  Connection cn;
  // Any error will do; what matters is that the connection stays closed and the reason is left in
  // Errors.
  EXPECT_NE(ErrorOf([&] { cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=BASURA")); }), 0);
  EXPECT_EQ(cn.State(), adStateClosed);
  EXPECT_GE(cn.Errors().Count(), 1);
}

TEST_F(EmbeddedEngineTest, ConexionCerradaYProveedorDesconocidoDanSusNumeros) {
  Connection cn;
  EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("SELECT 1")); }), err::InvalidConnection);
  Recordset rs;
  EXPECT_EQ(ErrorOf([&] { rs.Open(QStringLiteral("T"), &cn); }), err::InvalidConnection);
  // The number the resolver gives for an unknown provider, now raised by Open.
  EXPECT_EQ(ErrorOf([&] { cn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb")); }), 3706);
}

// A server that is not there: the login time-out makes the open give up, and
// the driver's error is left in Errors.
TEST_F(EmbeddedEngineTest, UnServidorInalcanzableFallaConSuErrorEnErrors) {
  Connection cn;
  cn.SetConnectionTimeout(3);
  EXPECT_EQ(ErrorOf([&] { cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =CONTA;UId=sa;Pwd=x;")); }),
            err::E_FAIL_);
  EXPECT_EQ(cn.State(), adStateClosed);
  ASSERT_GE(cn.Errors().Count(), 1);
  EXPECT_EQ(cn.Errors()[0].Number, err::E_FAIL_);
  EXPECT_FALSE(cn.Errors()[0].Description.isEmpty());
}

}  // namespace

namespace {

// The connection runs SQL Server text on the embedded file: the dialect is
// installed on its handle and every statement goes through the rewrites.
TEST_F(EmbeddedEngineTest, ElTextoDeSqlServerCorreEnElArchivoEmbebido) {
  Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=DIALECTO"));
  // One Execute carries a whole script: an owner prefix, a GO line between batches, SET NOCOUNT
  // ON, and statements with no semicolon between them. SQLite accepts none of this as written, so
  // it has to be split and rewritten first.
  cn.Execute(QStringLiteral("CREATE TABLE dbo.MA_CUENTAS (CODIGO VARCHAR(10) COLLATE TEXTO PRIMARY KEY, "
                            "DESCRIPCION VARCHAR(30) COLLATE TEXTO, ALTA DATETIME COLLATE FECHA)\nGO\n"
                            "SET NOCOUNT ON\nINSERT INTO MA_CUENTAS VALUES ('1101', 'Caja', '02/01/2025')\n"
                            "INSERT INTO MA_CUENTAS VALUES ('1102', 'Bancos', '2024-12-31 00:00:00')"));
  Recordset rs;
  // 'CAJA  ' must find 'Caja', ignoring letter case and trailing blanks. In SQLite a function's
  // result does not carry the collation of its column, so the comparison has to hold through LTRIM
  // and RTRIM too.
  rs.Open(QStringLiteral("SELECT TOP 1 * FROM dbo.MA_CUENTAS with(nolock) WHERE LTRIM(RTRIM(DESCRIPCION)) = 'CAJA  '"), &cn,
          adOpenDynamic, adLockOptimistic);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Value("ALTA").ToDate().date(), QDate(2025, 1, 2));
  rs.Fields()["DESCRIPCION"] = Variant("Caja chica");
  // The update has to reach the right table and row even though the source text has an owner
  // prefix, a TOP and a lock hint.
  rs.Update();
  Recordset ordered = cn.Execute(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY ALTA"));
  // 31 December 2024 comes before 2 January 2025; as plain text, '02/01/2025' would have sorted
  // first.
  EXPECT_EQ(ordered.Value("CODIGO").ToString(), "1102");
  EXPECT_EQ(cn.Execute(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1101'")).Value("DESCRIPCION").ToString(),
            "Caja chica");
}

}  // namespace

// A forward-only, read-only recordset reads its rows as it is walked; what the
// connection does meanwhile never changes the rows it shows, as when every row
// was read at Open.
class ForwardOnlyTest : public EmbeddedEngineTest {
 protected:
  void SetUp() override {
    // The base goes first: it sets the folder in which the Open below creates its file.
    EmbeddedEngineTest::SetUp();
    cn_.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=FWD"));
    Fill();
  }
  void Fill() {
    // Makes Fill repeatable: it works on the first call, after a test has changed keys or rows,
    // and after one has dropped the table itself.
    cn_.Execute(QStringLiteral("DROP TABLE IF EXISTS T"));
    cn_.Execute(QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, A INTEGER)"));
    // A is ten times K, so the values 10 to 50 tell which row is being read.
    for (int k = 1; k <= 5; ++k) cn_.Execute(QStringLiteral("INSERT INTO T VALUES (%1, %2)").arg(k).arg(k * 10));
  }
  // The values of A from the current row to the end.
  static QList<long> Rest(Recordset& rs) {
    QList<long> out;
    // Leaves the recordset at its end; a caller must move back before reading it again.
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Value("A").ToLong();
    return out;
  }
  // Declared in the derived class, so it is destroyed, and its file closed, before the base
  // removes the folder.
  Connection cn_;
};

TEST_F(ForwardOnlyTest, LasEscriturasDeLaMismaConexionDuranteElRecorridoNoSeVen) {
  const char* const writes[] = {
      "UPDATE T SET A = A + 1, K = K + 100",
      "INSERT INTO T VALUES (6, 60)",
      "DELETE FROM T",
      "DROP TABLE T",
  };
  // Each write runs once on its own and once inside a transaction begun in mid-walk, eight rounds
  // in all.
  for (const bool transaction : {false, true}) {
    for (const char* write : writes) {
      SCOPED_TRACE(write);
      // Restores the five rows, since the round before may have changed, emptied or dropped the
      // table.
      Fill();
      Recordset rs;
      rs.Open(QStringLiteral("SELECT K, A FROM T ORDER BY K"), &cn_);
      // Stops on the second row, so that rows 3 to 5 may still be unread when the write arrives.
      rs.MoveNext();
      if (transaction) cn_.BeginTrans();
      // SQLite refuses to drop a table while a SELECT on the same connection is still reading it,
      // so the open walk must have its remaining rows taken in before the write runs.
      cn_.Execute(QString::fromUtf8(write));
      if (transaction) cn_.CommitTrans();
      // Seen through the walk, the update would have shown 21, the insert a 60, and the delete
      // nothing more.
      EXPECT_EQ(Rest(rs), (QList<long>{20, 30, 40, 50}));
      EXPECT_EQ(rs.RecordCount(), 5);
    }
  }
}

TEST_F(ForwardOnlyTest, CuentaRetrocedeYSobreviveASuConexion) {
  Recordset rs;
  rs.Open(QStringLiteral("SELECT A FROM T ORDER BY K"), &cn_);
  rs.MoveFirst();
  // Two rows on from the first; AbsolutePosition counts from 1, hence 3.
  rs.Move(2);
  EXPECT_EQ(rs.AbsolutePosition(), 3);
  EXPECT_EQ(rs.RecordCount(), 5);
  // Going back works though the recordset is forward-only: rows already read are kept.
  rs.MovePrevious();
  EXPECT_EQ(rs.Value("A").ToLong(), 20);
  rs.MoveFirst();
  EXPECT_EQ(Rest(rs), (QList<long>{10, 20, 30, 40, 50}));

  // The same text walked twice at once, and a walk left half way when the
  // connection closes.
  Recordset a, b;
  a.Open(QStringLiteral("SELECT A FROM T ORDER BY K"), &cn_);
  b.Open(QStringLiteral("SELECT A FROM T ORDER BY K"), &cn_);
  a.MoveNext();
  // Moving one recordset leaves the other where it was, so identical text must not make them share
  // a cursor.
  EXPECT_EQ(b.Value("A").ToLong(), 10);
  EXPECT_EQ(a.Value("A").ToLong(), 20);
  // Both walks still have rows ahead, which must be read before the connection lets go of the
  // file; each then continues from its own position.
  cn_.Close();
  EXPECT_EQ(Rest(a), (QList<long>{20, 30, 40, 50}));
  EXPECT_EQ(Rest(b), (QList<long>{10, 20, 30, 40, 50}));
}
