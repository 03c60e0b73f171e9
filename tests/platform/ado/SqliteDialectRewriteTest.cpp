// Test kind: database
// Every rewrite of the dialect, checked twice: the SQLite text it gives, and what
// that text does on a real database whose columns carry the schema's collations.
#include "platform/ado/SqliteDialect.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// A throwaway database file with a few small tables and rows, on a connection of its own. Its rows
// are chosen for the cases below: keys with trailing blanks, dates in several forms, and amounts
// whose sums are easy to follow.
class RewriteDb {
 public:
  // Qt keeps its connections in one table for the whole process, and adding a name already present
  // replaces that connection. A fresh UUID keeps each instance apart from the others.
  RewriteDb() : name_(QUuid::createUuid().toString()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(dir_.filePath(QStringLiteral("rewrite.db")));
    EXPECT_TRUE(db_.open());
    // This has to come before the tables are created, because SQLite refuses a column whose
    // collation it does not know, and nearly all the tables below name TEXTO or FECHA.
    SqliteDialect::Install(db_);
    // It also has to run before the transaction starts, since SQLite does not let this setting
    // change inside one.
    QSqlQuery(db_).exec(QStringLiteral("PRAGMA synchronous = OFF"));  // a fresh file per case, quickly
    // One transaction around the whole set-up means one commit instead of one for each statement,
    // which counts because the set-up is repeated for every case.
    EXPECT_TRUE(db_.transaction());
    // These statements go to SQLite as they stand, not through Rewrite, so they must be written in
    // its own syntax. Their order matters at the end: the last INSERT puts the first row into
    // TA_CONFIGURACION, which leaves last_insert_rowid() at 1, the value the SCOPE_IDENTITY case
    // expects. An insert added after it can change that result.
    for (const char* ddl : {
             "CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(20) COLLATE TEXTO, DESCRIPCION VARCHAR(60) COLLATE TEXTO, "
             "TITULO INT DEFAULT 0, DADA_DE_BAJA INT DEFAULT 0)",
             "CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, FECHA DATETIME TEXT COLLATE FECHA, CUENTA VARCHAR(20) COLLATE "
             "TEXTO, TC VARCHAR(4) COLLATE TEXTO, IMPORTE MONEY, [DEBE-HABER] CHAR(1) COLLATE TEXTO, PERIODO VARCHAR(4) "
             "COLLATE TEXTO, [NUMERO ASIENTO] INT)",
             "CREATE TABLE MV_APLICACION (ID INTEGER PRIMARY KEY, CUENTA VARCHAR(20) COLLATE TEXTO, TC VARCHAR(4) COLLATE TEXTO)",
             "CREATE TABLE MV_EJERCICIOS (PERIODO VARCHAR(4) COLLATE TEXTO, FECHA_DESDE DATETIME TEXT COLLATE FECHA, "
             "FECHA_HASTA DATETIME TEXT COLLATE FECHA)",
             "CREATE TABLE V_TA_FAMILIAS (IdFamilia VARCHAR(10) COLLATE TEXTO, Descripcion VARCHAR(40) COLLATE TEXTO)",
             "CREATE TABLE [MA_VELM-DETALLE] (CODIGO_VELM VARCHAR(10) COLLATE TEXTO, NOMBRE VARCHAR(40) COLLATE TEXTO, SALDO1 MONEY)",
             "CREATE TABLE AUX_MAYORES (Usuario VARCHAR(20) COLLATE TEXTO, CUENTA VARCHAR(20) COLLATE TEXTO)",
             "CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(40) COLLATE TEXTO, VALOR VARCHAR(255) COLLATE TEXTO)",
             "INSERT INTO MA_CUENTAS VALUES ('1101', 'Caja', 0, 0), ('1102 ', 'Bancos', 0, 0), ('1', 'Activo', 1, 0)",
             // The journal holds its dates in every form the engine accepts.
             "INSERT INTO MV_ASIENTOS VALUES (1, '15/03/2020', '1101', 'A', 100.10, 'D', '2020', 1), "
             "(2, '2020-06-30 00:00:00', '1101', 'A', 50.05, 'H', '2020', 2), "
             "(3, '20210110', '1102', 'B', 10, 'D', '2021', 3), (4, '31/12/2020', '1102', 'B', 0.2, 'D', '2020', 4)",
             "INSERT INTO MV_APLICACION VALUES (1, '1101', 'A'), (2, '1102', 'B'), (3, '9999', 'Z')",
             "INSERT INTO MV_EJERCICIOS VALUES ('2020', '01/01/2020', '31/12/2020'), ('2021', '2021-01-01', '2021-12-31')",
             "INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Uno'), ('0101', 'Uno uno'), ('02', 'Dos')",
             "INSERT INTO [MA_VELM-DETALLE] VALUES ('V1', 'x', 100.25)",
             "INSERT INTO TA_CONFIGURACION VALUES ('  FECHAOPERHASTA ', '31/12/2020')"}) {
      QSqlQuery q(db_);
      // The fatal ASSERT_ macros cannot be used in a constructor, so a failing statement is
      // recorded with its text and the loop goes on to the next.
      EXPECT_TRUE(q.exec(QString::fromUtf8(ddl))) << ddl << ": " << q.lastError().text().toStdString();
    }
    // The cases start with no transaction open. The BEGIN TRAN case depends on this, because
    // SQLite refuses a BEGIN inside another transaction.
    EXPECT_TRUE(db_.commit());
  }
  // The order is fixed: close the connection, let go of the handle, then remove the name.
  ~RewriteDb() {
    db_.close();
    // removeDatabase warns that the connection is still in use as long as a QSqlDatabase refers to
    // it, and db_ is such a reference. Assigning an empty object releases it.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }

  // Runs SQL Server text through the dialect; the first column of the first row, as text.
  QString Run(const QString& sql, bool* ok) {
    // The query is local, so its statement is finished when Run returns and does not hold the
    // tables while the check query or the closing of the database follows.
    QSqlQuery q(db_);
    *ok = q.exec(SqliteDialect::Rewrite(sql));
    // The returned string then holds the error message instead of a value, so callers must look at
    // ok before they use it.
    if (!*ok) return q.lastError().text();
    // A statement without rows, such as a DELETE, is a success that gives an empty string. A first
    // value of NULL reads the same way.
    return q.next() ? q.value(0).toString() : QString();
  }

 private:
  // Declared before db_ and therefore destroyed after it: the directory and its file are removed
  // when the connection has already been closed by the destructor.
  QTemporaryDir dir_;
  QString name_;
  QSqlDatabase db_;
};

// The statement is run in every case. Where check is filled in, the statement's own value is
// dropped and check is run next on the same database, also through the dialect, which is why it
// may use SQL Server text such as @@IDENTITY.
struct RewriteCase {
  // Read as UTF-8, since some cases carry letters such as those of Ñandú.
  const char* sql;       // as the program sends it
  // Compared character by character, blanks included. A removed hint leaves the blanks around it,
  // so "MA_CUENTAS with(nolock)  WHERE" keeps one plus two, three in all. TOP goes together with
  // the blanks behind its number, and blanks at the end of the statement are dropped.
  const char* expected;  // as SQLite receives it
  // Needed for statements that give no rows of their own: the effect of a DELETE or an UPDATE is
  // seen by counting or reading what is left.
  const char* check;     // a query whose first value shows the effect; empty: the statement itself
  // Numbers are compared as text too. 100.25 + 10.5 must read 110.75, and 2 + 3 * 2 - 1 + 1 must
  // read 8. The four years of the journal, 2020 three times and 2021 once, add up to 8081.
  const char* value;     // that value, as text
};

// Three patterns recur. TOP n moves to a LIMIT at the end of its own SELECT; TOP 5 PERCENT becomes
// a counted limit, where three rows give (3 * 5 + 99.999999) / 100 = 1.14999999, cast to 1. Each
// "+" becomes a PLUS_ call, nested from the left, because only the values tell whether to join or
// to add. A function result that is text or a date gets COLLATE TEXTO or COLLATE FECHA, since
// SQLite does not carry a column's collation through a function call.
const RewriteCase kCases[] = {
    // TOP, table hints, text comparison of trimmed keys.
    {"SELECT TOP 1 DESCRIPCION FROM MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(DESCRIPCION)) ='BANCOS' ",
     "SELECT DESCRIPCION FROM MA_CUENTAS   WHERE LTRIM(RTRIM(DESCRIPCION)) COLLATE TEXTO ='BANCOS' LIMIT 1", "", "Bancos"},
    // A TOP inside a literal is text.
    {"SELECT TOP 1  CODIGO FROM MA_CUENTAS WITH (NOLOCK) WHERE DESCRIPCION = 'TOP 5' OR CODIGO = '1101'",
     "SELECT CODIGO FROM MA_CUENTAS  WHERE DESCRIPCION = 'TOP 5' OR CODIGO = '1101' LIMIT 1", "", "1101"},
    {"SELECT 'it''s -- + TOP 3' + CODIGO FROM MA_CUENTAS WHERE CODIGO = '1101' -- TOP 3",
     "SELECT PLUS_('it''s -- + TOP 3', CODIGO) FROM MA_CUENTAS WHERE CODIGO = '1101'", "", "it's -- + TOP 3" "1101"},
    // TOP in a sub-query limits the sub-query; TOP 100 PERCENT is every row; dbo. goes.
    {"SELECT     TOP 100 PERCENT (SELECT     TOP 1 idfamilia FROM V_TA_FAMILIAS a   Where a.IdFamilia < b.IdFamilia "
     "And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC) AS [relative], "
     "IdFamilia FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY LEN(IdFamilia) DESC",
     "SELECT     (SELECT     idfamilia FROM V_TA_FAMILIAS a   Where a.IdFamilia < b.IdFamilia And "
     "(Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC LIMIT 1) AS "
     "[relative], IdFamilia FROM V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY LEN(IdFamilia) DESC",
     "", "01"},
    {"SELECT COUNT(*) FROM (SELECT DISTINCT TOP 1 CUENTA FROM MV_ASIENTOS ORDER BY CUENTA DESC) AS T",
     "SELECT COUNT(*) FROM (SELECT DISTINCT CUENTA FROM MV_ASIENTOS ORDER BY CUENTA DESC LIMIT 1) AS T", "", "1"},
    {"SELECT TOP (3) CUENTA FROM MV_ASIENTOS ORDER BY [NUMERO ASIENTO] DESC",
     "SELECT CUENTA FROM MV_ASIENTOS ORDER BY [NUMERO ASIENTO] DESC LIMIT (3)", "", "1102"},
    {"INSERT INTO AUX_MAYORES (Usuario, CUENTA) SELECT TOP 1 'yo', CODIGO FROM MA_CUENTAS ORDER BY CODIGO",
     "INSERT INTO AUX_MAYORES (Usuario, CUENTA) SELECT 'yo', CODIGO FROM MA_CUENTAS ORDER BY CODIGO LIMIT 1",
     "SELECT COUNT(*) FROM AUX_MAYORES", "1"},
    // DELETE without FROM, and DELETE ... FROM a join or a derived table.
    {"DELETE MV_ASIENTOS WHERE FECHA <= '30/06/2020'", "DELETE FROM MV_ASIENTOS WHERE FECHA <= '30/06/2020'",
     "SELECT COUNT(*) FROM MV_ASIENTOS", "2"},
    {"DELETE MV_APLICACION FROM (SELECT TOP 5 PERCENT MV_APLICACION.* FROM MV_APLICACION INNER JOIN MV_ASIENTOS ON "
     "MV_ASIENTOS.CUENTA = MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = MV_APLICACION.TC WHERE MV_ASIENTOS.FECHA <= "
     "'31/12/2020') AS T1 WHERE T1.ID = MV_APLICACION.ID ",
     "DELETE FROM MV_APLICACION WHERE EXISTS (SELECT 1 FROM (SELECT MV_APLICACION.* FROM MV_APLICACION INNER JOIN "
     "MV_ASIENTOS ON MV_ASIENTOS.CUENTA = MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = MV_APLICACION.TC WHERE "
     "MV_ASIENTOS.FECHA <= '31/12/2020' LIMIT (SELECT CAST((COUNT(*) * 5 + 99.999999) / 100 AS INTEGER) FROM (SELECT 1 "
     "FROM MV_APLICACION INNER JOIN MV_ASIENTOS ON MV_ASIENTOS.CUENTA = MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = "
     "MV_APLICACION.TC WHERE MV_ASIENTOS.FECHA <= '31/12/2020'))) AS T1 WHERE T1.ID = MV_APLICACION.ID)",
     // three joined rows qualify; 5 percent of them rounds up to one
     "SELECT COUNT(*) FROM MV_APLICACION", "2"},
    {"DELETE MV_APLICACION FROM (SELECT MV_APLICACION.* FROM MV_APLICACION INNER JOIN MV_ASIENTOS ON "
     "MV_ASIENTOS.CUENTA = MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = MV_APLICACION.TC WHERE MV_ASIENTOS.FECHA <= "
     "'31/12/2020') AS T1 WHERE T1.ID = MV_APLICACION.ID ",
     "DELETE FROM MV_APLICACION WHERE EXISTS (SELECT 1 FROM (SELECT MV_APLICACION.* FROM MV_APLICACION INNER JOIN "
     "MV_ASIENTOS ON MV_ASIENTOS.CUENTA = MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = MV_APLICACION.TC WHERE "
     "MV_ASIENTOS.FECHA <= '31/12/2020') AS T1 WHERE T1.ID = MV_APLICACION.ID)",
     "SELECT CUENTA FROM MV_APLICACION", "9999"},
    {"DELETE mv_asientos from (select TOP 2 * from MV_ASIENTOS WHERE FECHA <= '31/12/2020' ORDER BY FECHA) as mv_T1 "
     "where mv_asientos.Cuenta = mv_t1.cuenta and mv_asientos.[NUMERO ASIENTO]= MV_T1.[NUMERO ASIENTO] ",
     "DELETE FROM mv_asientos WHERE EXISTS (SELECT 1 FROM (select * from MV_ASIENTOS WHERE FECHA <= '31/12/2020' ORDER "
     "BY FECHA LIMIT 2) as mv_T1 where mv_asientos.Cuenta = mv_t1.cuenta and mv_asientos.[NUMERO ASIENTO]= "
     "MV_T1.[NUMERO ASIENTO])",
     "SELECT MIN([NUMERO ASIENTO]) FROM MV_ASIENTOS", "3"},
    {"DELETE a FROM MV_APLICACION a INNER JOIN MV_ASIENTOS b ON b.CUENTA = a.CUENTA WHERE b.FECHA >= '01/01/2021'",
     "DELETE FROM MV_APLICACION WHERE rowid IN (SELECT a.rowid FROM MV_APLICACION a INNER JOIN MV_ASIENTOS b ON "
     "b.CUENTA = a.CUENTA WHERE b.FECHA >= '01/01/2021')",
     "SELECT GROUP_CONCAT(ID) FROM MV_APLICACION", "1,3"},
    {"TRUNCATE TABLE MV_APLICACION", "DELETE FROM MV_APLICACION", "SELECT COUNT(*) FROM MV_APLICACION", "0"},
    // CONVERT and CAST.
    {"SELECT FECHA_HASTA FROM MV_EJERCICIOS WHERE CONVERT(INT,PERIODO) = 2021",
     "SELECT FECHA_HASTA FROM MV_EJERCICIOS WHERE CONVERT_('INT',PERIODO) = 2021", "", "2021-12-31"},
    {"SELECT CONVERT(NVARCHAR, FECHA, 103) AS F FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2",
     "SELECT CONVERT_('NVARCHAR', FECHA, 103) COLLATE TEXTO AS F FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2", "",
     "30/06/2020"},
    {"SELECT CONVERT(varchar(8), FECHA, 112) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1",
     "SELECT CONVERT_('varchar(8)', FECHA, 112) COLLATE TEXTO FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1", "",
     "20200315"},
    {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA <= CONVERT(DATETIME, '31/12/2020', 103)",
     "SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA <= CONVERT_('DATETIME', '31/12/2020', 103) COLLATE FECHA", "", "3"},
    // The engine's own BLOB: the byte length of a text, as the work tables' length checks count it.
    {"SELECT length(CAST(DESCRIPCION AS BLOB)) FROM MA_CUENTAS WHERE CODIGO = '1101'",
     "SELECT length(CAST(DESCRIPCION AS BLOB)) FROM MA_CUENTAS WHERE CODIGO = '1101'", "", "4"},
    {"SELECT CAST(PERIODO AS VARCHAR(4)) + '-' + CUENTA FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1",
     "SELECT PLUS_(PLUS_(CONVERT_('VARCHAR(4)', PERIODO) COLLATE TEXTO, '-'), CUENTA) FROM MV_ASIENTOS WHERE "
     "[NUMERO ASIENTO] = 1",
     "", "2020-1101"},
    // ISNULL, LEFT and RIGHT are SQLite keywords; "+" joins texts and adds numbers.
    {"SELECT ISNULL(NULL, '') + LEFT(CODIGO, 2) + ' - ' + RIGHT (DESCRIPCION,3) AS X FROM MA_CUENTAS WHERE CODIGO = '1101'",
     "SELECT PLUS_(PLUS_(PLUS_(IFNULL(NULL, ''), LEFT_(CODIGO, 2) COLLATE TEXTO), ' - '), RIGHT_ (DESCRIPCION,3) "
     "COLLATE TEXTO) AS X FROM MA_CUENTAS WHERE CODIGO = '1101'",
     "", "11 - aja"},
    {"UPDATE [MA_VELM-DETALLE] SET SALDO1 = SALDO1 + 10.5, NOMBRE = N'Ñandú' WHERE CODIGO_VELM = 'v1'",
     "UPDATE [MA_VELM-DETALLE] SET SALDO1 = PLUS_(SALDO1, 10.5), NOMBRE = 'Ñandú' WHERE CODIGO_VELM = 'v1'",
     "SELECT SALDO1 FROM [MA_VELM-DETALLE] WHERE NOMBRE = 'ÑANDÚ'", "110.75"},
    {"SELECT 2 + 3 * [NUMERO ASIENTO] - 1 + 1 FROM MV_ASIENTOS WHERE ID = 2",
     "SELECT PLUS_(PLUS_(2, 3 * [NUMERO ASIENTO]) - 1, 1) FROM MV_ASIENTOS WHERE ID = 2", "", "8"},
    {"SELECT CASE WHEN TITULO = 1 THEN CODIGO + '*' ELSE CODIGO END + '.' FROM MA_CUENTAS WHERE DESCRIPCION = 'activo'",
     "SELECT PLUS_(CASE WHEN TITULO = 1 THEN PLUS_(CODIGO, '*') ELSE CODIGO END, '.') FROM MA_CUENTAS WHERE "
     "DESCRIPCION = 'activo'",
     "", "1*."},
    // Date functions over every stored form.
    {"SELECT DATEPART(month, FECHA) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2",
     "SELECT DATEPART('month', FECHA) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2", "", "6"},
    {"SELECT DATEADD(dd, 1, FECHA) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1",
     "SELECT DATEADD('dd', 1, FECHA) COLLATE FECHA FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1", "", "2020-03-16 00:00:00"},
    {"SELECT DATEDIFF(day, FECHA, '01/01/2021') FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 4",
     "SELECT DATEDIFF('day', FECHA, '01/01/2021') FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 4", "", "1"},
    {"SELECT SUM(YEAR(FECHA)) FROM MV_ASIENTOS WHERE MONTH(FECHA) IN (1, 3, 6, 12)",
     "SELECT SUM(YEAR(FECHA)) FROM MV_ASIENTOS WHERE MONTH(FECHA) IN (1, 3, 6, 12)", "", "8081"},
    {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA BETWEEN '2020-03-15' AND '30/06/2020'",
     "SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA BETWEEN '2020-03-15' AND '30/06/2020'", "", "2"},
    {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA < GETDATE()",
     "SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA < GETDATE() COLLATE FECHA", "", "4"},
    {"SELECT SUM(IMPORTE) AS IMPORTEDEBE FROM MV_ASIENTOS WHERE FECHA <= '31/12/2020'",
     "SELECT SUM(IMPORTE) AS IMPORTEDEBE FROM MV_ASIENTOS WHERE FECHA <= '31/12/2020'", "", "150.35"},
    // Text functions and comparison.
    {"SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1102'", "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1102'",
     "", "Bancos"},
    {"SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) = 'fechaoperhasta'",
     "SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) COLLATE TEXTO = 'fechaoperhasta'", "",
     "  FECHAOPERHASTA "},
    {"SELECT CHARINDEX('aj', DESCRIPCION) FROM MA_CUENTAS WHERE CODIGO='1101'",
     "SELECT CHARINDEX('aj', DESCRIPCION) FROM MA_CUENTAS WHERE CODIGO='1101'", "", "2"},
    {"select max(len(DESCRIPCION)) as maximo from MA_CUENTAS", "select max(len(DESCRIPCION)) as maximo from MA_CUENTAS",
     "", "6"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE SUBSTRING(CODIGO,1,2) = '11' AND LEN(CODIGO) > 2",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE SUBSTRING(CODIGO,1,2) COLLATE TEXTO = '11' AND LEN(CODIGO) > 2", "", "2"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION LIKE N'%AJ%'",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION LIKE '%AJ%'", "", "1"},
    // Identity, SELECT INTO, schema changes, session settings and transactions.
    {"INSERT INTO MV_APLICACION (CUENTA, TC) VALUES ('1', 'X')", "INSERT INTO MV_APLICACION (CUENTA, TC) VALUES ('1', 'X')",
     "SELECT @@IDENTITY", "4"},
    {"SELECT CODIGO INTO AUX_X FROM MA_CUENTAS WHERE TITULO = 0",
     "CREATE TABLE AUX_X AS SELECT CODIGO  FROM MA_CUENTAS WHERE TITULO = 0", "SELECT COUNT(*) FROM AUX_X", "2"},
    {"ALTER TABLE dbo.MA_CUENTAS ADD BLOQUEO int Not Null  CONSTRAINT DF_MA_CUENTAS_BLOQUEO DEFAULT (0)",
     "ALTER TABLE MA_CUENTAS ADD BLOQUEO int Not Null  CONSTRAINT DF_MA_CUENTAS_BLOQUEO DEFAULT (0)",
     "SELECT SUM(BLOQUEO) FROM MA_CUENTAS", "0"},
    {"BEGIN TRAN", "BEGIN TRANSACTION", "SELECT COUNT(*) FROM MA_CUENTAS", "3"},
    {"SELECT SCOPE_IDENTITY()", "SELECT last_insert_rowid()", "", "1"},
};

// Checks the text first and the effect second, so a rewrite that looks right but does not run, or
// runs with another result, is found as well.
TEST(SqliteDialectRewrite, CadaReescrituraDaTextoSqliteEjecutable) {
  for (const RewriteCase& c : kCases) {
    // Adds the original statement to every failure reported inside this turn of the loop,
    // including those raised while the database is being built.
    SCOPED_TRACE(c.sql);
    const QString sql = QString::fromUtf8(c.sql);
    // A difference in the text does not end the case. The statement is still run, which tells
    // whether the new text is merely different or also wrong in effect.
    EXPECT_EQ(SqliteDialect::Rewrite(sql).toStdString(), std::string(c.expected));
    // A new database for each case, because many of them delete, insert, alter tables or open a
    // transaction. The identity check also depends on it: MV_APLICACION starts with three rows, so
    // the next ID is 4.
    RewriteDb db;
    bool ok = false;
    const QString first = db.Run(sql, &ok);
    // A statement that SQLite refuses ends the whole test here, and the cases after it are not
    // run. The message shown is the error text that Run returned.
    ASSERT_TRUE(ok) << first.toStdString();
    // An empty check means that the statement is itself a query and its first value is the one to
    // compare.
    const QString value = *c.check ? db.Run(QString::fromUtf8(c.check), &ok) : first;
    ASSERT_TRUE(ok) << value.toStdString();
    EXPECT_EQ(value.toStdString(), std::string(c.value));
  }
}

// Text that has no meaning for SQLite must come out empty, whatever its case, and not as something
// the engine would reject. A text of blanks alone counts as nothing too.
TEST(SqliteDialectRewrite, AjustesDeSesionYSeparadoresDeLoteQuedanEnNada) {
  for (const char* sql : {"SET NOCOUNT ON", "set nocount off", "GO", "  ", "SET DATEFORMAT dmy"}) {
    EXPECT_TRUE(SqliteDialect::Rewrite(QString::fromUtf8(sql)).isEmpty()) << sql;
  }
  // SQLite's grammar knows the word TRANSACTION but not its short form, so TRAN is written out and
  // the full word is left alone. Just the text is compared here, since running either statement
  // would need an open transaction.
  EXPECT_EQ(SqliteDialect::Rewrite(QStringLiteral("COMMIT TRAN")), QStringLiteral("COMMIT TRANSACTION"));
  EXPECT_EQ(SqliteDialect::Rewrite(QStringLiteral("ROLLBACK TRANSACTION")), QStringLiteral("ROLLBACK TRANSACTION"));
}

// The counterpart of the table above: text that resembles a rewrite but stands inside a name or a
// literal.
TEST(SqliteDialectRewrite, NombresYLiteralesQueParecenReescriturasQuedanComoSeEscribieron) {
  // Each part tempts one rule: [TOP] the row limit, "dbo.x" and 'dbo.' the removal of the owner,
  // and the long literal the table hint, ISNULL, the plus sign and LEFT.
  const QString sql = QStringLiteral(
      "SELECT [TOP], \"dbo.x\", 'with(nolock) ISNULL(a) + LEFT(' FROM [MA_VELM-GRUPO] WHERE NOMBRE_GRUPO = 'dbo.'");
  // The output must equal the input exactly. It is not executed, so the table it names need not
  // exist.
  EXPECT_EQ(SqliteDialect::Rewrite(sql), sql);
}

}  // namespace
