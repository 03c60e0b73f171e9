// Test kind: database
// The collations and functions the dialect registers, on a real SQLite database.
#include "platform/ado/OrdenTexto.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ado/SqliteDialectInternal.h"
#include "platform/util/Currency.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <string>
#include <vector>

namespace {

// Gives each test an empty database with the dialect installed, and helpers that pass SQL Server
// text through Rewrite before running it. Tests create the tables they need, so none depends on
// another.
class SqliteDialectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = QUuid::createUuid().toString();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(dir_.filePath(QStringLiteral("dialect.db")));
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a connection
    // that did not open.
    ASSERT_TRUE(db_.open());
    // It works on the open connection, so it comes after open() and before any statement that
    // names a collation or function of the dialect.
    SqliteDialect::Install(db_);
  }
  void TearDown() override {
    db_.close();
    // Releases the last reference to the connection; without this, removeDatabase would find it
    // still in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }

  // Runs SQL Server text; fails the test when SQLite refuses it.
  QSqlQuery Exec(const QString& sql) {
    // The query is returned standing before its first row, so the caller has to call next(). After
    // a refused statement the failure is already recorded and the query simply has no rows.
    QSqlQuery q(db_);
    EXPECT_TRUE(q.exec(SqliteDialect::Rewrite(sql))) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q;
  }
  QVariant Value(const QString& sql) {
    QSqlQuery q = Exec(sql);
    // No row and a NULL in the first row both come back as a null QVariant; a test that must tell
    // them apart has to count rows.
    return q.next() ? q.value(0) : QVariant();
  }
  // Each statement's value as text, or no value at all where the case expects none.
  struct Caso {
    const char* sql;
    // May hold a number or a text, since both are compared by their text. An empty QVariant()
    // stands for an expected NULL.
    QVariant esperado;
  };
  void Comprobar(std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) {
      const QVariant v = Value(QString::fromUtf8(c.sql));
      // NULL needs a branch of its own because as text it would read like an empty string, which
      // some cases expect as a real value, for instance UPPER('').
      if (c.esperado.isNull()) {
        EXPECT_TRUE(v.isNull()) << c.sql;
      } else {
        EXPECT_EQ(v.toString(), c.esperado.toString()) << c.sql;
      }
    }
  }
  QStringList Column(const QString& sql) {
    QSqlQuery q = Exec(sql);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  // Returns the error text of a statement that is meant to fail, and an empty string when it ran
  // and gave a row.
  QString Error(const QString& sql) {
    QSqlQuery q(db_);
    // Runs the statement and fetches the first row, because an error raised by a function belongs
    // to the computing of a row and may not show before that.
    if (q.exec(SqliteDialect::Rewrite(sql)) && q.next()) return QString();
    return q.lastError().text();
  }

  QTemporaryDir dir_;
  QString name_;
  QSqlDatabase db_;
};

TEST_F(SqliteDialectTest, LasColumnasDeTextoIgnoranMayusculasYBlancosFinales) {
  Exec(QStringLiteral("CREATE TABLE T (K VARCHAR(20) COLLATE TEXTO)"));
  // The two forms of 1 have their blanks on opposite sides, which separates the rule for trailing
  // blanks from the one for leading blanks.
  Exec(QStringLiteral("INSERT INTO T VALUES ('Ñandú'), ('1   '), ('   1'), ('Árbol')"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T WHERE K = 'ÑANDÚ'")).toInt(), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T WHERE K = 'ñandú  '")).toInt(), 1);
  // Accents count: the server's usual collation is accent-sensitive.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T WHERE K = 'NANDU'")).toInt(), 0);
  // Trailing blanks do not count, leading ones do.
  EXPECT_EQ(Column(QStringLiteral("SELECT '[' + K + ']' FROM T WHERE K = '1'")), QStringList{QStringLiteral("[1   ]")});
  // With both sides trimmed, '1   ' and '   1' are the same key, hence 2. The plain comparison
  // above finds only the first.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T WHERE LTRIM(RTRIM(K)) = '1'")).toInt(), 2);
  // The result of a function has no collation in SQLite, so this finds Árbol only because the
  // rewrite adds COLLATE TEXTO to the trimmed value.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T WHERE LTRIM(RTRIM(K)) = 'árbol'")).toInt(), 1);
  // All four stay distinct: '   1' keeps its leading blanks in the comparison and is not the same
  // as '1   '.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT K) FROM T")).toInt(), 4);
}

TEST_F(SqliteDialectTest, ElTextoSeOrdenaComoEnCastellanoSinMirarMayusculas) {
  Exec(QStringLiteral("CREATE TABLE T (K VARCHAR(20) COLLATE TEXTO)"));
  Exec(QStringLiteral("INSERT INTO T VALUES ('oso'), ('Ñandú'), ('nube'), ('Zorro'), ('ábaco'), ('Abeja'), ('b')"));
  // An accent does not move a vowel away from its letter: ábaco comes before Abeja because their
  // third letters, a and e, decide. Ñ is a letter of its own between n and o, so nube precedes
  // Ñandú although u comes after a.
  EXPECT_EQ(Column(QStringLiteral("SELECT K FROM T ORDER BY K")),
            (QStringList{QStringLiteral("ábaco"), QStringLiteral("Abeja"), QStringLiteral("b"), QStringLiteral("nube"),
                         QStringLiteral("Ñandú"), QStringLiteral("oso"), QStringLiteral("Zorro")}));
  // A unique index treats case variants as the same key, as the server does.
  Exec(QStringLiteral("CREATE TABLE U (K VARCHAR(20) COLLATE TEXTO PRIMARY KEY)"));
  Exec(QStringLiteral("INSERT INTO U VALUES ('ñu')"));
  // A plain query is used here because Exec would report the refusal as a failure, and the refusal
  // is what the test wants.
  QSqlQuery q(db_);
  // 'ÑU ' differs from the stored 'ñu' in case and in a trailing blank. The collation ignores
  // both, so the primary key sees a duplicate.
  EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO U VALUES ('ÑU ')")));
}

TEST_F(SqliteDialectTest, LasColumnasFechaOrdenanCadaFormaGuardadaPorFecha) {
  // The word TEXT in the type matters. DATETIME alone would give the column numeric affinity, and
  // SQLite would store '20200105' as an integer, to which a collation is never applied.
  Exec(QStringLiteral("CREATE TABLE D (F DATETIME TEXT COLLATE FECHA)"));
  Exec(QStringLiteral("INSERT INTO D VALUES ('02/01/2021'), ('2020-12-31 23:59:59'), ('20200105'), "
                      "('15/06/2020 10:30'), ('2020-06-15 10:29:59.500'), ('no es fecha'), (NULL), "
                      "('2020-03-01 00:00:00'), ('2021-02-30 00:00:00')"));
  // A day that does not exist, though in the stored form, is no date.
  EXPECT_EQ(Column(QStringLiteral("SELECT F FROM D WHERE F IS NOT NULL ORDER BY F")),
            (QStringList{QStringLiteral("20200105"), QStringLiteral("2020-03-01 00:00:00"),
                         QStringLiteral("2020-06-15 10:29:59.500"), QStringLiteral("15/06/2020 10:30"),
                         QStringLiteral("2020-12-31 23:59:59"), QStringLiteral("02/01/2021"),
                         QStringLiteral("2021-02-30 00:00:00"), QStringLiteral("no es fecha")}));
  // The same day written in another form is equal.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM D WHERE F = '2021-01-02'")).toInt(), 1);
  // Day first: this is 5 January, equal to the stored '20200105', not 1 May.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM D WHERE F = '05/01/2020'")).toInt(), 1);
  // The three are both rows of 15 June and the last second of 2020. The upper bound is midnight of
  // 1 January, so 02/01/2021 is out, and the two texts that are no dates sort after all dates and
  // are out too.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM D WHERE F >= '01/06/2020' AND F < '20210101'")).toInt(), 3);
  // Texts that are no dates sort last, so MAX would return one of them if they were not excluded.
  // The value found comes back in the form in which it was stored.
  EXPECT_EQ(Value(QStringLiteral("SELECT MAX(F) FROM D WHERE F NOT IN ('no es fecha', '2021-02-30 00:00:00')")).toString(), QStringLiteral("02/01/2021"));
}

TEST_F(SqliteDialectTest, LasFuncionesDeFechaLeenCadaForma) {
  // Adding a month to 31 January stops at the last day of February, the 29th in 2020. DATEDIFF
  // counts the boundaries crossed, not full periods, so one day over the turn of the year is 1
  // month and also 1 year. A text date plus a number moves it by days, and a current date of 19
  // characters has no fraction of a second.
  Comprobar({
      {"SELECT YEAR('31/12/2020')", 2020},
      {"SELECT MONTH('2020-06-15 10:00:00')", 6},
      {"SELECT MONTH('20200105')", 1},
      {"SELECT DAY('5/3/2020')", 5},
      {"SELECT DATEPART(yy, '15/06/2020')", 2020},
      {"SELECT DATEPART(quarter, '15/06/2020')", 2},
      {"SELECT DATEADD(month, 1, '31/01/2020')", QStringLiteral("2020-02-29 00:00:00")},
      {"SELECT DATEADD(day, -1, '2020-03-01')", QStringLiteral("2020-02-29 00:00:00")},
      {"SELECT DATEDIFF(month, '31/12/2019', '01/01/2020')", 1},
      {"SELECT DATEDIFF(year, '2019-12-31', '20200101')", 1},
      {"SELECT ISDATE('31/02/2020')", 0},
      {"SELECT ISDATE('29/02/2020')", 1},
      {"SELECT LEN(GETDATE())", 19},
      {"SELECT '15/06/2020' + 1", QStringLiteral("2020-06-16 00:00:00")},
      {"SELECT YEAR(NULL)", QVariant()},
  });
  // A text that is no date raises an error, unlike NULL, which gives NULL.
  EXPECT_TRUE(Error(QStringLiteral("SELECT MONTH('sin fecha')")).contains(QStringLiteral("Conversion failed")));
}

TEST_F(SqliteDialectTest, ConvertSigueLosEstilosDelServidor) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // The style rules reading as well as writing: 101 puts the month first and 103 the day, so
  // '06/15/2020' is a date only under 101. Styles 1 and 3 write a year of two digits. Converting
  // 12.9 to INT cuts the fraction, while MONEY and NUMERIC round, 10.12345 to 10.1235. CHAR(5)
  // fills up with blanks and VARCHAR(3) cuts off.
  const Case cases[] = {
      {"SELECT CONVERT(VARCHAR(10), '2020-06-15 10:30:00', 103)", "15/06/2020"},
      {"SELECT CONVERT(CHAR(8), '15/06/2020', 112)", "20200615"},
      {"SELECT CONVERT(VARCHAR, '15/06/2020', 101)", "06/15/2020"},
      {"SELECT CONVERT(VARCHAR(8), '15/06/2020', 3)", "15/06/20"},
      {"SELECT CONVERT(VARCHAR(8), '15/06/2020', 1)", "06/15/20"},
      {"SELECT CONVERT(VARCHAR(19), '15/06/2020 08:05', 120)", "2020-06-15 08:05:00"},
      {"SELECT CONVERT(VARCHAR(10), '15/06/2020', 23)", "2020-06-15"},
      {"SELECT CONVERT(DATETIME, '06/15/2020', 101)", "2020-06-15 00:00:00"},
      {"SELECT CONVERT(DATETIME, '15/06/2020', 103)", "2020-06-15 00:00:00"},
      {"SELECT CONVERT(DATETIME, '20200615')", "2020-06-15 00:00:00"},
      {"SELECT CONVERT(INT, ' 2020 ')", "2020"},
      {"SELECT CONVERT(INT, 12.9)", "12"},
      {"SELECT CONVERT(MONEY, '10.12345')", "10.1235"},
      {"SELECT CONVERT(NUMERIC(10,2), 2.675)", "2.68"},
      {"SELECT CONVERT(CHAR(5), 'ab') + '|'", "ab   |"},
      {"SELECT CONVERT(VARCHAR(3), 'abcdef')", "abc"},
      {"SELECT CAST('12' AS INT) + 1", "13"},
      {"SELECT CAST('15/06/2020' AS DATETIME)", "2020-06-15 00:00:00"},
      {"SELECT CAST(1.5 AS VARCHAR(10)) + 'x'", "1.5x"},
  };
  // Read as text, so that numbers and strings fit one table and the number of decimals is checked
  // as well.
  for (const Case& c : cases) EXPECT_EQ(Value(QString::fromUtf8(c.sql)).toString().toStdString(), c.expected) << c.sql;
  EXPECT_TRUE(Error(QStringLiteral("SELECT CONVERT(INT, 'abc')")).contains(QStringLiteral("Conversion failed")));
}

TEST_F(SqliteDialectTest, LasFuncionesDeTextoSeComportanComoLasDelServidor) {
  // SUBSTRING from 0 for 2 covers positions 0 and 1, and just the second exists, so it gives "a".
  // STR without a width uses ten characters: nine blanks and the 3. With a width of 5, 123.45 has
  // room for one decimal and becomes 123.5; a whole number that does not fit turns into asterisks.
  // LEN drops trailing blanks, 3 for 'abc   ', where DATALENGTH counts 6. The ISNUMERIC sum is 1 +
  // 1 + 0 + 0.
  Comprobar({
      {"SELECT LEN('abc   ')", 3},
      {"SELECT LEN('  ñú')", 4},
      {"SELECT DATALENGTH('abc   ')", 6},
      {"SELECT CHARINDEX('B', 'abcabc')", 2},
      {"SELECT CHARINDEX('b', 'abcabc', 3)", 5},
      {"SELECT CHARINDEX('x', 'abc')", 0},
      {"SELECT CHARINDEX('Ñ', 'año')", 2},
      {"SELECT SUBSTRING('abcdef', 2, 3)", QStringLiteral("bcd")},
      {"SELECT SUBSTRING('abcdef', 0, 2)", QStringLiteral("a")},
      {"SELECT SUBSTRING('abc', 5, 2)", QStringLiteral("")},
      {"SELECT LEFT('abcdef', 2) + RIGHT('abcdef', 2)", QStringLiteral("abef")},
      {"SELECT REPLICATE('0', 4 - LEN('7')) + '7'", QStringLiteral("0007")},
      {"SELECT '[' + SPACE(3) + ']'", QStringLiteral("[   ]")},
      {"SELECT STR(123.456, 8, 2)", QStringLiteral("  123.46")},
      {"SELECT STR(2.5)", QStringLiteral("         3")},
      {"SELECT STR(123.45, 5, 2)", QStringLiteral("123.5")},
      {"SELECT STR(123456, 3)", QStringLiteral("***")},
      {"SELECT UPPER('ñandú')", QStringLiteral("ÑANDÚ")},
      {"SELECT UPPER(' 1.1.01-caja a ')", QStringLiteral(" 1.1.01-CAJA A ")},
      {"SELECT UPPER('')", QStringLiteral("")},
      {"SELECT UPPER(12.5)", QStringLiteral("12.5")},
      {"SELECT LOWER('ÁRBOL')", QStringLiteral("árbol")},
      {"SELECT REPLACE('Caja y CAJA', 'caja', 'x')", QStringLiteral("x y x")},
      {"SELECT REPLACE('d''Ñandú''s', '''', '')", QStringLiteral("dÑandús")},
      {"SELECT REPLACE('1-2--3', '--', 'ñ')", QStringLiteral("1-2ñ3")},
      {"SELECT REPLACE('sin nada', '''', '')", QStringLiteral("sin nada")},
      {"SELECT ISNUMERIC(' 12.5 ') + ISNUMERIC('1e3') + ISNUMERIC('12a') + ISNUMERIC(NULL)", 2},
      {"SELECT ISNULL(NULL, 'x')", QStringLiteral("x")},
      {"SELECT LTRIM('  a  ') + '|' + RTRIM('  a  ') + '|'", QStringLiteral("a  |  a|")},
      {"SELECT 'a' + NULL", QVariant()},
  });
}

TEST_F(SqliteDialectTest, LosNumerosRedondeanYSumanComoElServidor) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // Halves go away from zero, so -2.5 becomes -3. 2.675 and 0.285 are stored as doubles slightly
  // below the half and must still round up, to 2.68 and 0.29. A third argument of 1 cuts instead
  // of rounding, and a negative place rounds to hundreds. For "+", one number is enough to add, so
  // '10' + 5 is 15, while two texts join to 105.
  const Case cases[] = {
      {"SELECT ROUND(2.675, 2)", "2.68"},   {"SELECT ROUND(-2.5, 0)", "-3"},   {"SELECT ROUND(1.2345, 2, 1)", "1.23"},
      {"SELECT ROUND(0.1 + 0.2, 4)", "0.3"}, {"SELECT ROUND(-2.00005, 4)", "-2.0001"},
      {"SELECT ROUND(1234, -2)", "1200"},   {"SELECT ROUND(0.285, 2)", "0.29"}, {"SELECT FLOOR(-1.5)", "-2"},
      {"SELECT CEILING(1.2)", "2"},         {"SELECT POWER(2, 10)", "1024"},   {"SELECT SIGN(-3.2)", "-1"},
      {"SELECT ABS(-4)", "4"},              {"SELECT 0.1 + 0.2", "0.3"},       {"SELECT '10' + 5", "15"},
      {"SELECT '10' + '5'", "105"},         {"SELECT 1 + 2 * 3", "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(QString::fromUtf8(c.sql)).toString().toStdString(), c.expected) << c.sql;
}

TEST_F(SqliteDialectTest, LasSumasSonExactasACuatroDecimales) {
  Exec(QStringLiteral("CREATE TABLE M (IMPORTE MONEY, N INT)"));
  // Without a transaction each of the 100000 inserts would be committed on its own, which is far
  // slower on a file.
  ASSERT_TRUE(db_.transaction());
  QSqlQuery insert(db_);
  insert.prepare(QStringLiteral("INSERT INTO M VALUES (?, ?)"));
  for (int i = 0; i < 100000; ++i) {
    insert.addBindValue(0.01);
    // Gives N the values 0, 1 and 2 in turn, so that a sum of whole numbers can be checked beside
    // the sum of amounts.
    insert.addBindValue(i % 3);
    ASSERT_TRUE(insert.exec());
  }
  ASSERT_TRUE(db_.commit());
  // 100000 × 0.01 in binary floating point drifts away from 1000.
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(IMPORTE) FROM M")).toString(), QStringLiteral("1000"));
  // The first 99999 rows form 33333 groups of 0 + 1 + 2, which is 99999, and the last row adds 0.
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(N) FROM M")).toLongLong(), 99999);
  // No row has N = 7. The sum of no rows is NULL, not 0.
  EXPECT_TRUE(Value(QStringLiteral("SELECT SUM(IMPORTE) FROM M WHERE N = 7")).isNull());
  EXPECT_EQ(Value(QStringLiteral("SELECT AVG(IMPORTE) FROM M")).toString(), QStringLiteral("0.01"));
  Exec(QStringLiteral("CREATE TABLE P (V MONEY)"));
  // The first three amounts cancel out exactly in decimal, but in doubles 0.1 + 0.2 - 0.3 leaves
  // about 5.6e-17.
  Exec(QStringLiteral("INSERT INTO P VALUES (0.1), (0.2), (-0.3), (1234567.8912)"));
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(V) FROM P")).toString(), QStringLiteral("1234567.8912"));
  // Compared with 0.0 without any tolerance, so even that small remainder would fail.
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(V) FROM P WHERE V < 1")).toDouble(), 0.0);
  // As a window function: a running balance, and a sliding frame that drops rows.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(S, ' ') FROM (SELECT SUM(V) OVER (ORDER BY rowid ROWS "
                                 "UNBOUNDED PRECEDING) AS S FROM P)"))
                .toString(),
            QStringLiteral("0.1 0.3 0.0 1234567.8912"));
  // Each frame holds the current row and the one before it. The third value is 0.2 - 0.3 = -0.1
  // and the fourth -0.3 + 1234567.8912 = 1234567.5912, so a row that leaves the frame must be
  // taken out again without a remainder.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(S, ' ') FROM (SELECT SUM(V) OVER (ORDER BY rowid ROWS "
                                 "BETWEEN 1 PRECEDING AND CURRENT ROW) AS S FROM P)"))
                .toString(),
            QStringLiteral("0.1 0.3 -0.1 1234567.5912"));
}

// A FLOAT or REAL column of more places than an amount's four (rates, quantities) is
// summed as the servers sum it: every term as stored, the plain floating sum, never
// rounded to four places; sums of amounts stay exact.
TEST_F(SqliteDialectTest, LasSumasDeNumerosDeMasDecimalesNoSeRedondean) {
  Exec(QStringLiteral("CREATE TABLE Q (G INT, C FLOAT, R REAL)"));
  struct Caso {
    int grupo;
    QList<double> valores;
  };
  // Rounding each term to four places would show in these groups: the first would give 0.9999
  // instead of 0.999999, and in the last 0.000001 would vanish. The last group also mixes a term
  // that fits four places with one that does not.
  const QList<Caso> casos{{1, {0.333333, 0.333333, 0.333333}},
                          {2, {1.23456, 2.00001}},
                          {3, {1050.123456, -0.000123, 0.5}},
                          {4, {0.1, 0.000001}}};
  for (const Caso& c : casos)
    for (double v : c.valores) {
      // The same value goes into the FLOAT and the REAL column, since the dialect must treat both
      // types alike.
      QSqlQuery q(db_);
      q.prepare(QStringLiteral("INSERT INTO Q VALUES (?, ?, ?)"));
      q.addBindValue(c.grupo);
      q.addBindValue(v);
      q.addBindValue(v);
      ASSERT_TRUE(q.exec());
    }
  for (const Caso& c : casos) {
    // The plain floating sum, term by term in the order of insertion. The order is part of the
    // expectation, because adding doubles in another order can change the last bits.
    double servidor = 0;
    for (double v : c.valores) servidor += v;
    for (const char* f : {"SUM(C)", "TOTAL(C)", "SUM(R)", "AVG(C) * COUNT(*)"}) {
      const QString sql = QStringLiteral("SELECT %1 FROM Q WHERE G = %2").arg(QLatin1String(f)).arg(c.grupo);
      // EXPECT_DOUBLE_EQ allows a few units in the last place; AVG multiplied by COUNT has been
      // rounded twice more than the sum itself.
      EXPECT_DOUBLE_EQ(Value(sql).toDouble(), servidor) << sql.toStdString();
    }
    // SUM alone gets no tolerance and must be the identical double.
    EXPECT_EQ(Value(QStringLiteral("SELECT SUM(C) FROM Q WHERE G = %1").arg(c.grupo)).toDouble(), servidor) << c.grupo;
  }
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(C) FROM Q WHERE G = 1")).toDouble(), 0.333333 + 0.333333 + 0.333333);
  EXPECT_NEAR(Value(QStringLiteral("SELECT SUM(C) FROM Q WHERE G = 2")).toDouble(), 3.23457, 1e-12);
  // Amounts beside them are still added exactly in ten-thousandths.
  Exec(QStringLiteral("CREATE TABLE A (V MONEY)"));
  Exec(QStringLiteral("INSERT INTO A VALUES (0.1), (0.2), (0.0001), (-0.3)"));
  // 0.1 + 0.2 + 0.0001 - 0.3 leaves exactly one ten-thousandth, which a floating sum would miss in
  // its last digits.
  EXPECT_EQ(Value(QStringLiteral("SELECT SUM(V) FROM A")).toDouble(), 0.0001);
  // The average of amounts is itself an amount: 0.3001 / 3 = 0.100033... is brought to four places
  // and reads 0.1.
  EXPECT_EQ(Value(QStringLiteral("SELECT AVG(V) FROM A WHERE V > 0")).toString(), QStringLiteral("0.1"));
}

// The running balance of rows handed over in order: exact however many amounts are
// added, started afresh by every new series, and the same double the exact window
// sum gives.
TEST_F(SqliteDialectTest, ElSaldoAcumuladoSumaEnOrdenYEmpiezaConCadaSerie) {
  Exec(QStringLiteral("CREATE TABLE L (SERIE INT, ORDEN INT, V MONEY)"));
  // Series 1 is stored out of order, so its balances come out right only if the rows are handed
  // over by ORDEN. The NULL must leave the balance as it was, and '5.5' is turned into a number by
  // the numeric affinity of MONEY.
  Exec(QStringLiteral("INSERT INTO L VALUES (1, 2, 0.2), (1, 1, 0.1), (1, 3, -0.3), (2, 1, 1234567.8912), "
                      "(2, 2, NULL), (3, 1, '5.5')"));
  // The function adds in the order in which it is called. LIMIT -1 takes every row, but its
  // presence makes SQLite keep the ORDER BY of the inner query, which it might otherwise drop as
  // having no effect. The %1 is the opening balance.
  const QString saldos = QStringLiteral(
      "SELECT group_concat(S, ' ') FROM (SELECT SALDO_ACUMULADO_(SERIE, %1, V) AS S FROM "
      "(SELECT SERIE, V FROM L ORDER BY SERIE, ORDEN LIMIT -1 OFFSET 0))");
  EXPECT_EQ(Value(saldos.arg(QStringLiteral("0"))).toString(),
            QStringLiteral("0.1 0.3 0.0 1234567.8912 1234567.8912 5.5"));
  // The opening balance is added once at the start of each series, not once in all: the third
  // series is 10.0001 + 5.5 = 15.5001.
  EXPECT_EQ(Value(saldos.arg(QStringLiteral("10.0001"))).toString(),
            QStringLiteral("10.1001 10.3001 10.0001 1234577.8913 1234577.8913 15.5001"));
  // The same series run again (another statement, or the same one run again) goes
  // on from the balance it left unless its caller numbers each run anew.
  EXPECT_EQ(Value(QStringLiteral("SELECT SALDO_ACUMULADO_(7, 1, 0.01)")).toDouble(), 1.01);
  // The opening balance of 1 is not applied a second time, because series 7 is still the current
  // one: 1.01 + 0.01.
  EXPECT_EQ(Value(QStringLiteral("SELECT SALDO_ACUMULADO_(7, 1, 0.01)")).toDouble(), 1.02);
  // Another series number starts again from the opening balance.
  EXPECT_EQ(Value(QStringLiteral("SELECT SALDO_ACUMULADO_(8, 1, 0.01)")).toDouble(), 1.01);
  // 100000 amounts of 0.01 in binary floating point drift away from 1000.
  Exec(QStringLiteral("CREATE TABLE M (V MONEY)"));
  ASSERT_TRUE(db_.transaction());
  QSqlQuery insert(db_);
  insert.prepare(QStringLiteral("INSERT INTO M VALUES (?)"));
  for (int i = 0; i < 100000; ++i) {
    insert.addBindValue(0.01);
    ASSERT_TRUE(insert.exec());
  }
  ASSERT_TRUE(db_.commit());
  // All the amounts are positive, so the highest balance is the last one: 0.0001 + 100000 * 0.01.
  EXPECT_EQ(Value(QStringLiteral("SELECT MAX(S) FROM (SELECT SALDO_ACUMULADO_(9, 0.0001, V) AS S FROM "
                                 "(SELECT V FROM M ORDER BY rowid LIMIT -1 OFFSET 0))"))
                .toDouble(),
            1000.0001);
  // Compares all 100000 balances at once, as text, with those of the window sum. It uses series 10
  // because 9 would go on from the balance left by the query above.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(S, ' ') FROM (SELECT SALDO_ACUMULADO_(10, 0.0001, V) AS S "
                                 "FROM (SELECT V FROM M ORDER BY rowid LIMIT -1 OFFSET 0))"))
                .toString(),
            Value(QStringLiteral("SELECT group_concat(W, ' ') FROM (SELECT ROUND(0.0001 + SUM(V) OVER (ORDER BY "
                                 "rowid ROWS UNBOUNDED PRECEDING), 4) AS W FROM M)"))
                .toString());
}

// A journal line's amount divided by its rate, as the ledger computes it line by
// line: the same double, bit for bit, for every amount and rate of four decimals.
TEST_F(SqliteDialectTest, UnImporteDivididoPorUnaCotizacionRedondeaComoElPrograma) {
  QSqlQuery q(db_);
  // The statement is prepared once and used for all the divisions of this test. It calls the
  // function by its own name, so it needs no rewriting.
  ASSERT_TRUE(q.prepare(QStringLiteral("SELECT DIVIDIR_IMPORTE_(?, ?)")));
  // The values are bound by position, the amount first and the rate second, as in the parameter
  // list.
  auto dividir = [&](const QVariant& importe, const QVariant& tasa) {
    q.addBindValue(importe);
    q.addBindValue(tasa);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
  };
  // The reference result: divide as doubles, bring the quotient to a Currency, and read it back as
  // a double. The SQL function has to go through the same roundings to agree in every bit.
  auto esperado = [](Currency importe, Currency tasa) {
    return Currency::FromDouble(importe.ToDouble() / tasa.ToDouble()).ToDouble();
  };
  // Ties to the even digit (1/32 = 0.03125), thirds, large and negative amounts.
  const std::pair<const char*, const char*> casos[] = {
      {"1", "32"}, {"3", "32"}, {"1", "3"}, {"-1", "3"}, {"100", "4"}, {"123456789.1234", "7.0001"},
      {"-98765432.5", "0.0003"}, {"0.0001", "2"}, {"0.0003", "2"}, {"2.5", "1"}, {"0", "5"}};
  for (const auto& [i, t] : casos) {
    SCOPED_TRACE(std::string(i) + " / " + t);
    const Currency importe = Currency::FromText(QString::fromLatin1(i));
    const Currency tasa = Currency::FromText(QString::fromLatin1(t));
    // Exact equality is intended. By the rule for ties, 1 / 32 = 0.03125 goes to 0.0312 and 3 / 32
    // = 0.09375 to 0.0938.
    EXPECT_EQ(dividir(importe.ToDouble(), tasa.ToDouble()).toDouble(), esperado(importe, tasa));
  }
  // Amounts and rates as the journal and the rate table hold them.
  std::uint64_t semilla = 12345;
  auto siguiente = [&] {
    // A linear congruential generator with a fixed start, so every run tests the same pairs and a
    // failure can be repeated. The unsigned product wraps around, which is well defined.
    semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat in short cycles, so they are thrown away.
    return semilla >> 11;
  };
  for (int n = 0; n < 20000; ++n) {
    // Taking away half of the range gives amounts of both signs, with raw values from -50000000000
    // to 49999999999.
    const Currency importe =
        Currency::FromRaw(static_cast<std::int64_t>(siguiente() % 100000000000ULL) - 50000000000LL);
    // Adding 1 keeps the rate above zero, since a rate of 0 makes the statement fail.
    const Currency tasa = Currency::FromRaw(1 + static_cast<std::int64_t>(siguiente() % 2000000ULL));
    const double r = dividir(importe.ToDouble(), tasa.ToDouble()).toDouble();
    // Compared by hand in order to stop at the first difference, instead of reporting up to 20000
    // failures with the same cause.
    if (r != esperado(importe, tasa)) {
      ADD_FAILURE() << importe.ToString().toStdString() << " / " << tasa.ToString().toStdString();
      break;
    }
  }
  // Whole amounts, amounts as text and no amount, as the program reads them.
  EXPECT_EQ(dividir(7, 2).toDouble(), 3.5);
  // A text is read as a number with the blanks around it ignored: 10.5 / 3 = 3.5.
  EXPECT_EQ(dividir(QStringLiteral(" 10.5 "), 3).toDouble(), 3.5);
  // A missing amount counts as 0, so the result is 0 and not NULL.
  EXPECT_EQ(dividir(QVariant(), 3).toDouble(), 0.0);
  // A rate of 0 fails the statement, as the program's division does.
  q.addBindValue(10);
  q.addBindValue(0.0);
  // Run directly, because dividir reports a refused statement as a failure. The error may appear
  // on executing or on fetching the row, and either is accepted.
  EXPECT_FALSE(q.exec() && q.next());
}

TEST_F(SqliteDialectTest, LikeIgnoraMayusculasEnUnicodeConLosPatronesDelServidor) {
  Exec(QStringLiteral("CREATE TABLE T (K VARCHAR(20) COLLATE TEXTO)"));
  Exec(QStringLiteral("INSERT INTO T VALUES ('Ñandú'), ('nandu'), ('Árbol  '), ('a_b'), ('axb'), ('100%')"));
  struct Case {
    const char* pattern;
    QStringList rows;
  };
  // Case is ignored but the accent of ñ is not: 'ñAN%' leaves nandu out, and [^ñ] leaves Ñandú
  // out. A range follows the order of the letters, so [a-c] takes in Á. Trailing blanks of the
  // stored value do not prevent a match. Inside brackets, or behind the ESCAPE character, "_" and
  // "%" stand for themselves, so 'a[_]b' does not find axb.
  const Case cases[] = {
      {"'ñAN%'", {QStringLiteral("Ñandú")}},
      {"'%DÚ'", {QStringLiteral("Ñandú")}},
      {"'árbol'", {QStringLiteral("Árbol  ")}},
      {"'[ñn]and_'", {QStringLiteral("Ñandú"), QStringLiteral("nandu")}},
      {"'[^ñ]and%'", {QStringLiteral("nandu")}},
      {"'[a-c]%' ", {QStringLiteral("Árbol  "), QStringLiteral("a_b"), QStringLiteral("axb")}},
      {"'a!_b' ESCAPE '!'", {QStringLiteral("a_b")}},
      {"'a[_]b'", {QStringLiteral("a_b")}},
      {"'%[%]'", {QStringLiteral("100%")}},
  };
  for (const Case& c : cases) {
    const QString sql = QStringLiteral("SELECT K FROM T WHERE K LIKE %1 ORDER BY K").arg(QString::fromUtf8(c.pattern));
    QStringList expected = c.rows;
    QStringList got = Column(sql);
    // Both lists are sorted in the same plain way before they are compared, so this test is about
    // which rows match and does not depend on the order of the collation.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected) << c.pattern;
  }
}

// The byte-wise shortcut over ASCII must order and match exactly as the walk by
// code points does, wherever the strings turn non-ASCII or end.
TEST(SqliteDialectText, ElAtajoAsciiOrdenaComoLaComparacionCompleta) {
  // The differences fall at the start, in the middle and at the end. There are trailing blanks
  // after plain and accented letters, and strings of 20 and 21 digits where one is the beginning
  // of the other. "ab\xc3" and "ab\xff" are not valid UTF-8, and both comparisons must agree on
  // them as well.
  const std::vector<std::string> texts = {
      "", " ", "   ", "a", "A", "a ", "A  ", "ab", "aB", "AB ", "abc", "abd", "ab c", "ab\tc",
      "n", "N", "ñ", "Ñ", "ñ ", "na", "ña", "no", "o", "nz", "Nñ", "NÑ", "nn",
      "e", "é", "É", "ea", "éa", "Éb", "eb", "ex", "éz",
      "0", "00", "01", "1", "10", "9", "a1", "A1", "a10", "a2", "1a", "_", "[", "`", "{", "~", "@",
      "12345678901234567890", "123456789012345678901", "ZZZZ", "zzzz ", "zzzzá", "cafe", "café", "CAFÉ ",
      "ab\xc3", "ab\xff", "\xe2\x82\xac", "a\xe2\x82\xac", "ß", "ss", "ÿ", "Ÿ", "Ω", "ω"};
  // The size of the result carries no meaning, just whether it is below, equal to or above zero,
  // so both results are reduced to that.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const std::string& a : texts) {
    // Every text meets every other in both directions, and itself, so a shortcut that is wrong for
    // one order of the arguments is found too.
    for (const std::string& b : texts) {
      const int la = static_cast<int>(a.size()), lb = static_cast<int>(b.size());
      EXPECT_EQ(sign(SqliteDialect::detail::CompareText(a.data(), la, b.data(), lb)),
                sign(SqliteDialect::detail::CompareTextByCodePoint(a.data(), la, b.data(), lb)))
          << '"' << a << "\" vs \"" << b << '"';
    }
  }
}

// A list the program sorts itself orders its texts as the collation does, whether its
// texts are kept one byte a character or in UTF-16.
TEST(SqliteDialectText, OrdenTextoSigueALaColacion) {
  const QStringList texts = {"", " ", "a", "A ", "ab", "aB", "abc", "n", "Ñ", "ñ ", "na", "ña", "no", "nz", "NÑ",
                             "e", "é", "É", "éa", "Éb", "eb", "0", "10", "9", "_", "~", "café", "CAFÉ ", "cafe",
                             "Alquileres", "AMORTIZACIONES", "Amortización", "ß", "ss", "ÿ", "Ÿ", "Ω", "ω", "€", "a€"};
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const QString& a : texts) {
    for (const QString& b : texts) {
      const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
      // The collation's own comparison, on UTF-8 bytes, is the measure for the string types below.
      const int esperado = sign(SqliteDialect::detail::CompareText(ua.data(), int(ua.size()), ub.data(), int(ub.size())));
      EXPECT_EQ(sign(ado::CompararTextos(a, b)), esperado) << a.toStdString() << " vs " << b.toStdString();
      // toLatin1 puts a substitute in place of a character that has no Latin-1 code, such as € or
      // Ω, so the result may be a different text.
      const QByteArray la = a.toLatin1(), lb = b.toLatin1();
      // Only texts that survive the way there and back are compared as Latin-1. For the others the
      // order would be that of the substituted text.
      if (QString::fromLatin1(la) == a && QString::fromLatin1(lb) == b) {
        EXPECT_EQ(sign(ado::CompararTextos(QLatin1StringView(la), QLatin1StringView(lb))), esperado) << a.toStdString();
        // The mixed form, one side with one byte for each character and the other in UTF-16, must
        // give the same order as two sides of one kind.
        EXPECT_EQ(sign(ado::CompararTextos(QLatin1StringView(la), b)), esperado) << a.toStdString();
      }
    }
  }
}

TEST(SqliteDialectDates, LeerYFormatearIdaYVuelta) {
  EXPECT_EQ(SqliteDialect::ParseDate(QStringLiteral("31/12/2020")), QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
  EXPECT_EQ(SqliteDialect::ParseDate(QStringLiteral(" 2020-12-31 23:59:58.250 ")),
            QDateTime(QDate(2020, 12, 31), QTime(23, 59, 58, 250)));
  EXPECT_EQ(SqliteDialect::ParseDate(QStringLiteral("20201231")), QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
  // Day and month may have a single digit, and the day comes first: 1 February. Seconds may be
  // missing.
  EXPECT_EQ(SqliteDialect::ParseDate(QStringLiteral("1/2/2020 7:05")), QDateTime(QDate(2020, 2, 1), QTime(7, 5)));
  // Having the right shape is not enough: 31 February, month 13 and hour 25 are refused, and
  // 12345678 has eight digits but no valid month. A short number such as 1101 must not pass for a
  // date either.
  for (const char* bad : {"", "31/02/2020", "2020-13-01", "12345678", "abc", "1/1/2020 25:00", "1101"}) {
    EXPECT_FALSE(SqliteDialect::ParseDate(QString::fromUtf8(bad)).isValid()) << bad;
  }
  const QDateTime t(QDate(2021, 3, 4), QTime(5, 6, 7));
  EXPECT_EQ(SqliteDialect::FormatDate(t), QStringLiteral("2021-03-04 05:06:07"));
  // Formatting and reading back must give the same moment. The sample has whole seconds, as has
  // the format it is written in.
  EXPECT_EQ(SqliteDialect::ParseDate(SqliteDialect::FormatDate(t)), t);
}

}  // namespace
