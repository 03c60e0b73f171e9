// Test kind: database
// The SQL rewriting of the data-access object: confidentiality synonyms and the
// Oracle dialect, each as a table of input text and the text sent.
#include "BaseDatosPrueba.h"
#include "platform/ado/ConnectionString.h"

namespace {

struct CasoSinonimo {
  bool admin;
  bool confidencialidad;
  const char* entrada;
  const char* salida;
};

class Sinonimos : public ::testing::TestWithParam<CasoSinonimo> {
 protected:
};

TEST_P(Sinonimos, Reescritura) {
  const CasoSinonimo& c = GetParam();
  DB_Dll db;
  db.gEsAdmin = c.admin;
  DB_Dll::Confidencialidad = [&] { return c.confidencialidad; };
  EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Sinonimos,
    ::testing::Values(
        // An administrator reads the tables; only the markers go.
        CasoSinonimo{true, true, "SELECT * FROM @Admin_MA_CUENTAS, MA_CUENTAS WHERE X = 1", "SELECT * FROM MA_CUENTAS, MA_CUENTAS WHERE X = 1"},
        CasoSinonimo{false, false, "SELECT * FROM MA_CUENTAS WHERE CODIGO = '1'", "SELECT * FROM SS_MA_CUENTAS WHERE CODIGO = '1'"},
        CasoSinonimo{false, false, "SELECT MA_CUENTAS.CODIGO FROM X,MA_CUENTAS.Y (MA_CUENTAS.Z)",
                     "SELECT SS_MA_CUENTAS.CODIGO FROM X,SS_MA_CUENTAS.Y (SS_MA_CUENTAS.Z)"},
        // The word wherever it stands: at the end, before ")" or ",", after a line break.
        CasoSinonimo{false, false, "SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        CasoSinonimo{false, false, "SELECT * FROM (SELECT * FROM MA_CUENTAS) T", "SELECT * FROM (SELECT * FROM SS_MA_CUENTAS) T"},
        CasoSinonimo{false, false, "SELECT * FROM MA_CUENTAS, V_TA_CAJAS\r\nWHERE 1=1", "SELECT * FROM SS_MA_CUENTAS, SS_V_TA_CAJAS\r\nWHERE 1=1"},
        CasoSinonimo{false, false, "SELECT *\nFROM\nMA_CUENTAS\nWHERE 1=1", "SELECT *\nFROM\nSS_MA_CUENTAS\nWHERE 1=1"},
        // Never inside a literal, never inside a longer name.
        CasoSinonimo{false, false, "SELECT * FROM T WHERE D = 'MA_CUENTAS '", "SELECT * FROM T WHERE D = 'MA_CUENTAS '"},
        CasoSinonimo{false, false, "SELECT * FROM MA_CUENTASADIC WHERE 1=1", "SELECT * FROM MA_CUENTASADIC WHERE 1=1"},
        CasoSinonimo{false, false, "SELECT * FROM ma_cuentas m", "SELECT * FROM SS_MA_CUENTAS m"},
        CasoSinonimo{false, false, "SELECT * FROM @ADMIN_ma_cuentas m", "SELECT * FROM MA_CUENTAS m"},
        // The journal with confidentiality off: nothing is rewritten, not even the chart.
        CasoSinonimo{false, false, "SELECT * FROM MV_ASIENTOS A JOIN MA_CUENTAS C ON 1=1", "SELECT * FROM MV_ASIENTOS A JOIN MA_CUENTAS C ON 1=1"},
        CasoSinonimo{false, true, "SELECT * FROM MV_ASIENTOS A JOIN MA_CUENTAS C ON 1=1", "SELECT * FROM SS_MV_ASIENTOS A JOIN SS_MA_CUENTAS C ON 1=1"},
        CasoSinonimo{false, true, "SELECT * FROM @Admin_MV_ASIENTOS A", "SELECT * FROM MV_ASIENTOS A"},
        CasoSinonimo{false, false, "SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F", "SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F"},
        CasoSinonimo{false, false, "SELECT * FROM AC_CUENTASDIARIO A, AC_CUENTASDIARIO_CCOSTO B",
                     "SELECT * FROM SS_AC_CUENTASDIARIO A, SS_AC_CUENTAS_DIARIO_CCOSTO B"}));

// What the rewriting sent before it scanned the text once, for statements that mix
// literals, bracketed and quoted names, comments, longer names and letter case.
TEST(Sinonimos, UnaPasadaDaLoMismoQueLaReescrituraNombrePorNombre) {
  struct Caso {
    const char* entrada;
    const char* salida;
  };
  const Caso casos[] = {
      {"SELECT 'MA_CUENTAS', [MA_CUENTAS], \"MA_CUENTAS\", MA_CUENTAS FROM MA_CUENTAS", "SELECT 'MA_CUENTAS', [MA_CUENTAS], \"MA_CUENTAS\", SS_MA_CUENTAS FROM SS_MA_CUENTAS"},
      {"SELECT * FROM MA_CUENTAS -- MA_CUENTAS\nJOIN V_TA_CAJAS /* V_TA_CAJAS */ ON 1=1", "SELECT * FROM SS_MA_CUENTAS -- MA_CUENTAS\nJOIN SS_V_TA_CAJAS /* V_TA_CAJAS */ ON 1=1"},
      {"SELECT * FROM MA_CUENTAS_X, XMA_CUENTAS, MA_CUENTAS2, #MA_CUENTAS, @MA_CUENTAS, $MA_CUENTAS, 1MA_CUENTAS", "SELECT * FROM MA_CUENTAS_X, XMA_CUENTAS, MA_CUENTAS2, #MA_CUENTAS, @MA_CUENTAS, $MA_CUENTAS, 1MA_CUENTAS"},
      {"select * from Ma_Cuentas, v_ta_depOSITO, mv_asientos m WHERE m.x=1", "select * from SS_MA_CUENTAS, SS_V_TA_DEPOSITO, SS_MV_ASIENTOS m WHERE m.x=1"},
      {"SELECT * FROM dbo.MA_CUENTAS, [dbo].MV_ASIENTOS, MA_CUENTAS.[CODIGO], MA_CUENTAS$X", "SELECT * FROM dbo.SS_MA_CUENTAS, [dbo].SS_MV_ASIENTOS, SS_MA_CUENTAS.[CODIGO], MA_CUENTAS$X"},
      {"SELECT N'MA_CUENTAS'+MA_CUENTAS.X FROM MA_CUENTAS WHERE X='It''s MA_CUENTAS'", "SELECT N'MA_CUENTAS'+SS_MA_CUENTAS.X FROM SS_MA_CUENTAS WHERE X='It''s MA_CUENTAS'"},
      {"SELECT * FROM @Admin_MA_CUENTAS A, @admin_V_TA_CAJAS B WHERE A.X = '@Admin_MA_CUENTAS' AND B.Y = 'x@ADMIN_y'", "SELECT * FROM MA_CUENTAS A, V_TA_CAJAS B WHERE A.X = 'MA_CUENTAS' AND B.Y = 'xy'"},
      {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO,AC_CUENTASDIARIO,SS_MA_CUENTAS,V_TA_FAMILIAS", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO,SS_AC_CUENTASDIARIO,SS_MA_CUENTAS,SS_V_TA_FAMILIAS"},
      {"SELECT * FROM MA_CUENTASÁ, ÑMA_CUENTAS, Ma_CuentaS WHERE X = 'ñ'", "SELECT * FROM MA_CUENTASÁ, ÑMA_CUENTAS, SS_MA_CUENTAS WHERE X = 'ñ'"},
      {"SELECT * FROM MA_CUENTAS WHERE X = 'sin cerrar MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS WHERE X = 'sin cerrar MA_CUENTAS"},
      {"SELECT * FROM [MA_CUENTAS] INNER JOIN \"V_TA_CAJAS\" ON 1=1 JOIN [V_TA_CAJAS]X ON 2=2", "SELECT * FROM [MA_CUENTAS] INNER JOIN \"V_TA_CAJAS\" ON 1=1 JOIN [V_TA_CAJAS]X ON 2=2"},
      {"SELECT * FROM T WHERE X=1.5MA_CUENTAS OR Y=MA_CUENTAS.Z*2", "SELECT * FROM T WHERE X=1.5MA_CUENTAS OR Y=SS_MA_CUENTAS.Z*2"},
      {"SELECT *\r\nFROM\tMA_CUENTAS\r\nGO\r\nSELECT * FROM V_TA_FAMILIAS;SELECT 1 FROM(MA_CUENTAS)", "SELECT *\r\nFROM\tSS_MA_CUENTAS\r\nGO\r\nSELECT * FROM SS_V_TA_FAMILIAS;SELECT 1 FROM(SS_MA_CUENTAS)"},
      {"UPDATE MA_CUENTAS SET D=(SELECT MAX(A) FROM MV_ASIENTOS WHERE MV_ASIENTOS.C=MA_CUENTAS.C)", "UPDATE SS_MA_CUENTAS SET D=(SELECT MAX(A) FROM SS_MV_ASIENTOS WHERE SS_MV_ASIENTOS.C=SS_MA_CUENTAS.C)"},
      {"", ""},
  };
  DB_Dll db;
  DB_Dll::Confidencialidad = [] { return true; };
  DB_Dll::NombrePrograma = [] { return QStringLiteral("VELMAR"); };
  for (const Caso& c : casos)
    EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(c.entrada)).toStdString(), c.salida) << c.entrada;
}

// Other programs of the suite that share the object read two views directly.
TEST(SinonimosPorPrograma, CuatroProgramasConservanSuVista) {
  struct Caso {
    const char* programa;
    const char* salida;
  };
  const Caso casos[] = {
      {"VELMAR", "SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F"},
      {"V_CONS_ZALDO", "SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F"},
      {"rp_zaldo", "SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F"},
      {"TVTRANS", "SELECT * FROM SS_V_TA_DEPOSITO D, V_TA_FAMILIAS F"},
      {"Zrl", "SELECT * FROM SS_V_TA_DEPOSITO D, V_TA_FAMILIAS F"},
  };
  DB_Dll db;
  for (const Caso& c : casos) {
    DB_Dll::NombrePrograma = [&] { return QString::fromUtf8(c.programa); };
    EXPECT_EQ(db.SS_TSinonimos(QStringLiteral("SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F")).toStdString(), c.salida)
        << c.programa;
  }
}

// --- Oracle ----------------------------------------------------------------------------------

struct CasoOracle {
  const char* entrada;
  const char* salida;
};

class Oracle : public ::testing::TestWithParam<CasoOracle> {};

DB_Dll& ConexionOracle() {
  static DB_Dll db;
  db.gMotor = ado::EngineOf(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=U;Password=P;"));
  return db;
}

TEST_P(Oracle, Reescritura) {
  EXPECT_EQ(ConexionOracle().ORACLE_Dicc(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().salida));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Oracle,
    ::testing::Values(
        CasoOracle{"len", "LENGTH"},
        CasoOracle{"LENGTH", "LENGTH"},
        CasoOracle{"CODIGO", "CODIGO"},
        // TOP: the limit after the sort, as a subquery; a plain WHERE keeps its own terms.
        CasoOracle{"SELECT TOP 10 * FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY CODIGO",
                   "SELECT * FROM (SELECT * FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY CODIGO) WHERE ROWNUM <= 10"},
        CasoOracle{"SELECT TOP 10 * FROM MA_CUENTAS ORDER BY CODIGO DESC",
                   "SELECT * FROM (SELECT * FROM MA_CUENTAS ORDER BY CODIGO DESC) WHERE ROWNUM <= 10"},
        CasoOracle{"SELECT TOP 1 * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS WHERE ROWNUM <= 1"},
        // A bound count is named ahead of the query, its placeholder before the query's own.
        CasoOracle{"SELECT TOP (?) A FROM T WHERE B > ? ORDER BY B",
                   "WITH TOPE_ AS (SELECT ? AS N FROM DUAL) SELECT * FROM (SELECT A FROM T WHERE B > ? ORDER BY B) "
                   "WHERE ROWNUM <= (SELECT N FROM TOPE_)"},
        CasoOracle{"SELECT TOP (?) A FROM T WHERE B > ?",
                   "WITH TOPE_ AS (SELECT ? AS N FROM DUAL) SELECT A FROM T WHERE (B > ?) AND ROWNUM <= (SELECT N FROM "
                   "TOPE_)"},
        CasoOracle{"DELETE FROM T WHERE C < ? AND EXISTS (SELECT 1 FROM (SELECT TOP (?) A FROM T WHERE C < ?) T1)",
                   "DELETE FROM T WHERE C < ? AND EXISTS (SELECT 1 FROM (WITH TOPE_ AS (SELECT ? AS N FROM DUAL) SELECT "
                   "A FROM T WHERE (C < ?) AND ROWNUM <= (SELECT N FROM TOPE_)) T1)"},
        CasoOracle{"SELECT TOP (?) PERCENT A FROM T WHERE B = ?",
                   "WITH TOPE_ AS (SELECT ? AS N FROM DUAL), PORCION_ AS (SELECT A FROM T WHERE B = ?) SELECT * FROM "
                   "PORCION_ WHERE ROWNUM <= CEIL((SELECT N FROM TOPE_) * (SELECT COUNT(*) FROM PORCION_) / 100)"},
        // A share of the rows is that share of the query's own count.
        CasoOracle{"SELECT TOP 5 PERCENT T.* FROM T WHERE X = 1",
                   "WITH PORCION_ AS (SELECT T.* FROM T WHERE X = 1) SELECT * FROM PORCION_ WHERE ROWNUM <= CEIL(5 * "
                   "(SELECT COUNT(*) FROM PORCION_) / 100)"},
        // An ordered share is cut from its rows in that order and gives them so: the
        // outer select states the order again, on the columns as the rows name them.
        CasoOracle{"SELECT TOP 100 PERCENT IdFamilia, Descripcion FROM V_TA_FAMILIAS b WHERE X = 1 "
                   "ORDER BY b.IdFamilia, 2 DESC",
                   "WITH PORCION_ AS (SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS b WHERE X = 1 "
                   "ORDER BY b.IdFamilia, 2 DESC) SELECT * FROM (SELECT * FROM PORCION_ ORDER BY IdFamilia, 2 DESC) "
                   "WHERE ROWNUM <= CEIL(100 * (SELECT COUNT(*) FROM PORCION_) / 100) ORDER BY IdFamilia, 2 DESC"},
        // The table hint means nothing to Oracle, which rejects it.
        CasoOracle{"SELECT TOP 1  * FROM MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='1101'",
                   "SELECT * FROM MA_CUENTAS  WHERE (LTRIM(RTRIM(CODIGO)) ='1101') AND ROWNUM <= 1"},
        CasoOracle{"SELECT MIN(C) AS M FROM T WITH (NOLOCK), U with(nolock) WHERE D = 'with(nolock)'",
                   "SELECT MIN(C) AS M FROM T, U WHERE D = 'with(nolock)'"},
        CasoOracle{"SELECT TOP 1 * FROM T WHERE A = 1 OR B = 2", "SELECT * FROM T WHERE (A = 1 OR B = 2) AND ROWNUM <= 1"},
        CasoOracle{"SELECT DISTINCT TOP 5 CUENTA FROM MV_ASIENTOS",
                   "SELECT * FROM (SELECT DISTINCT CUENTA FROM MV_ASIENTOS) WHERE ROWNUM <= 5"},
        CasoOracle{"SELECT CUENTA, COUNT(*) FROM (SELECT TOP 3 CUENTA FROM MV_ASIENTOS ORDER BY FECHA) X GROUP BY CUENTA",
                   "SELECT CUENTA, COUNT(*) FROM (SELECT * FROM (SELECT CUENTA FROM MV_ASIENTOS ORDER BY FECHA) WHERE ROWNUM <= 3) X GROUP BY CUENTA"},
        // "top" as part of a name or a literal is no keyword.
        CasoOracle{"SELECT laptop FROM T WHERE D = 'top 5'", "SELECT laptop FROM T WHERE D = 'top 5'"},
        CasoOracle{"SELECT desktop , x FROM T", "SELECT desktop , x FROM T"},
        // LEN, brackets, dates.
        CasoOracle{"SELECT LEN (CODIGO), LEN(X) FROM T", "SELECT LENGTH(CODIGO), LENGTH(X) FROM T"},
        CasoOracle{"SELECT * FROM [MA_VELM-DETALLE] WHERE D = '[x]'", "SELECT * FROM \"MA_VELM-DETALLE\" WHERE D = '[x]'"},
        CasoOracle{"SELECT * FROM T WHERE FECHA >= '15/03/2024'", "SELECT * FROM T WHERE FECHA >= TO_DATE('15/03/2024','DD/MM/YYYY')"},
        CasoOracle{"SELECT * FROM T WHERE FECHA >= '5/3/2024'", "SELECT * FROM T WHERE FECHA >= TO_DATE('05/03/2024','DD/MM/YYYY')"},
        CasoOracle{"SELECT * FROM T WHERE FECHA >= TO_DATE('15/03/2024','DD/MM/YYYY')",
                   "SELECT * FROM T WHERE FECHA >= TO_DATE('15/03/2024','DD/MM/YYYY')"},
        CasoOracle{"SELECT * FROM T WHERE D = '31/02/2024'", "SELECT * FROM T WHERE D = '31/02/2024'"},
        // Functions.
        // CHARINDEX(what, where) is INSTR(where, what).
        CasoOracle{"SELECT Charindex('-', CODIGO) FROM T", "SELECT InStr(CODIGO, '-') FROM T"},
        CasoOracle{"SELECT CHARINDEX('.', SUBSTRING(C,1,4), 2) FROM T WHERE CHARINDEX(',', X) > 0",
                   "SELECT InStr(SUBSTR(C,1,4), '.', 2) FROM T WHERE InStr(X, ',') > 0"},
        CasoOracle{"SELECT Charindex('-', Charindex('a', B)) FROM T", "SELECT InStr(InStr(B, 'a'), '-') FROM T"},
        CasoOracle{"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
        CasoOracle{"SELECT CONVERT(INT,PERIODO) FROM T", "SELECT TO_NUMBER(PERIODO) FROM T"},
        CasoOracle{"SELECT ISNULL(X,0), SUBSTRING(CODIGO,1,4) FROM T", "SELECT NVL(X,0), SUBSTR(CODIGO,1,4) FROM T"},
        CasoOracle{"SELECT * FROM T WHERE D = 'ISNULL(' ", "SELECT * FROM T WHERE D = 'ISNULL(' "},
        // Dates written year first, compared, go through TO_DATE; an eight-digit code is no date.
        CasoOracle{"SELECT * FROM T WHERE FECHA >= '20250101' AND FECHA<='20251231'",
                   "SELECT * FROM T WHERE FECHA >= TO_DATE('20250101','YYYYMMDD') AND "
                   "FECHA<=TO_DATE('20251231','YYYYMMDD')"},
        CasoOracle{"SELECT SUM(CASE WHEN FECHA < '20250301' THEN 1 END) FROM T WHERE F BETWEEN '20250101' AND "
                   "'20250131 23:59:59'",
                   "SELECT SUM(CASE WHEN FECHA < TO_DATE('20250301','YYYYMMDD') THEN 1 END) FROM T WHERE F BETWEEN "
                   "TO_DATE('20250101','YYYYMMDD') AND TO_DATE('20250131 23:59:59','YYYYMMDD HH24:MI:SS')"},
        CasoOracle{"SELECT * FROM T WHERE CUENTA = '11010101' AND C IN ('20250101') AND D = '20251301'",
                   "SELECT * FROM T WHERE CUENTA = '11010101' AND C IN ('20250101') AND D = '20251301'"},
        CasoOracle{"SELECT * FROM T WHERE F < TO_DATE('20250101','YYYYMMDD')",
                   "SELECT * FROM T WHERE F < TO_DATE('20250101','YYYYMMDD')"},
        // Functions Oracle names otherwise, wherever they stand.
        CasoOracle{"SELECT YEAR(FECHA) AS ANIO, MONTH (FECHA) FROM T WHERE DAY(FECHA) = 1 GROUP BY YEAR(FECHA)",
                   "SELECT EXTRACT(YEAR FROM FECHA) AS ANIO, EXTRACT(MONTH FROM FECHA) FROM T WHERE EXTRACT(DAY FROM "
                   "FECHA) = 1 GROUP BY EXTRACT(YEAR FROM FECHA)"},
        CasoOracle{"select max(len(referencia)) as maximo from T WHERE (Len(LTrim(A)) < 3)",
                   "select max(LENGTH(referencia)) as maximo from T WHERE (LENGTH(LTrim(A)) < 3)"},
        CasoOracle{"SELECT T.LEN, MONTH FROM T", "SELECT T.LEN, MONTH FROM T"},
        // A SELECT without FROM reads DUAL; the server's date is SYSDATE.
        CasoOracle{"select getDate() as fecha", "select SYSDATE as fecha FROM DUAL"},
        CasoOracle{"SELECT (SELECT COUNT(*) FROM A) + (SELECT COUNT(*) FROM B) AS N",
                   "SELECT (SELECT COUNT(*) FROM A) + (SELECT COUNT(*) FROM B) AS N FROM DUAL"},
        CasoOracle{"SELECT 1 AS X UNION SELECT EXTRACT(YEAR FROM F) FROM T WHERE EXISTS (SELECT 1)",
                   "SELECT 1 AS X FROM DUAL UNION SELECT EXTRACT(YEAR FROM F) FROM T WHERE EXISTS (SELECT 1 FROM DUAL)"},
        // No owner: the user's own tables.
        CasoOracle{"SELECT b.dbo FROM dbo.V_TA_FAMILIAS b, [dbo].[T] t", "SELECT b.dbo FROM V_TA_FAMILIAS b, \"T\" t"},
        // Several rows: one INTO each.
        CasoOracle{"INSERT INTO T (A, B) VALUES (?, 'x, (y)'), (?, '')",
                   "INSERT ALL INTO T (A, B) VALUES (?, 'x, (y)') INTO T (A, B) VALUES (?, '') SELECT * FROM DUAL"},
        CasoOracle{"INSERT INTO T (A) VALUES (?)", "INSERT INTO T (A) VALUES (?)"},
        // The purge's delete, its share of rows counted on the same selection, written
        // once: a bound cut-off stands once, as the one value the statement is given.
        CasoOracle{"DELETE FROM V_MV_CPTE WHERE ID IN (SELECT TOP 5 PERCENT V_MV_CPTE.ID FROM V_MV_CPTE WHERE FECHA < "
                   "'20250701')",
                   "DELETE FROM V_MV_CPTE WHERE ID IN (WITH PORCION_ AS (SELECT V_MV_CPTE.ID FROM V_MV_CPTE WHERE "
                   "FECHA < TO_DATE('20250701','YYYYMMDD')) SELECT * FROM PORCION_ WHERE ROWNUM <= CEIL(5 * (SELECT "
                   "COUNT(*) FROM PORCION_) / 100))"},
        CasoOracle{"DELETE FROM V_MV_CPTE WHERE ID IN (SELECT TOP 5 PERCENT V_MV_CPTE.ID FROM V_MV_CPTE WHERE FECHA < ?)",
                   "DELETE FROM V_MV_CPTE WHERE ID IN (WITH PORCION_ AS (SELECT V_MV_CPTE.ID FROM V_MV_CPTE WHERE "
                   "FECHA < ?) SELECT * FROM PORCION_ WHERE ROWNUM <= CEIL(5 * (SELECT COUNT(*) FROM PORCION_) / 100))"},
        // Oracle keeps an empty text as Null: compared with '' is Null, wherever the
        // comparison stands; a column set to '' keeps it.
        CasoOracle{"UPDATE T SET NOMBRE = '' WHERE CODIGO = ''", "UPDATE T SET NOMBRE = '' WHERE CODIGO  IS NULL "},
        CasoOracle{"SELECT * FROM T WHERE CODIGO='' AND X <> ''",
                   "SELECT * FROM T WHERE CODIGO IS NULL  AND X  IS NOT NULL "},
        CasoOracle{"SELECT CASE WHEN LTRIM(RTRIM(COALESCE(D, ''))) = '' THEN '  ' END FROM T",
                   "SELECT CASE WHEN LTRIM(RTRIM(COALESCE(D, '')))  IS NULL  THEN '  ' END FROM T"},
        CasoOracle{"UPDATE T SET A = CASE WHEN B = '' THEN 1 ELSE 0 END, C = '', E = (SELECT F FROM U WHERE G<>'')",
                   "UPDATE T SET A = CASE WHEN B  IS NULL  THEN 1 ELSE 0 END, C = '', E = (SELECT F FROM U WHERE G IS "
                   "NOT NULL )"},
        CasoOracle{"SELECT * FROM T WHERE D = 'a= ''b'''", "SELECT * FROM T WHERE D = 'a= ''b'''"}));

TEST(OracleSinOracle, EnSqlServerTodoQuedaIgual) {
  DB_Dll db;
  db.gMotor = ado::EngineOf(QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =C;UId=U;Pwd=;"));
  for (const char* t : {"len", "SELECT TOP 1 * FROM [MA_VELM-GRUPO] WHERE F = '15/03/2024'", "SELECT ISNULL(X,0) FROM T",
                        "select getDate() as fecha", "SELECT * FROM dbo.T WHERE F >= '20250101' AND C <> ''",
                        "INSERT INTO T (A) VALUES (1), (2)"})
    EXPECT_EQ(db.ORACLE_Dicc(QString::fromUtf8(t)), QString::fromUtf8(t));
  const QString ligada = QStringLiteral("SELECT * FROM T WHERE A = ?");
  EXPECT_EQ(db.RutaValores(ligada, {Variant(QString())}), ligada);
}

// A bound empty text is Null to Oracle: its comparison asks for Null, and the
// placeholder stays so that every value keeps its place.
TEST(OracleValores, UnTextoVacioLigadoSeComparaComoNull) {
  struct Caso {
    const char* sentencia;
    QList<Variant> valores;
    const char* salida;
  };
  const Caso casos[] = {
      {"SELECT * FROM T WHERE A = ? AND B <> ? AND C = ?",
       {Variant(QString()), Variant(QString()), Variant(QStringLiteral("x"))},
       "SELECT * FROM T WHERE A IS NULL AND ? IS NULL AND B IS NOT NULL AND ? IS NULL AND C = ?"},
      {"UPDATE T SET A = ?, B = CASE WHEN C = ? THEN 1 END WHERE D=? AND E = ?",
       {Variant(QString()), Variant(QString()), Variant(QString()), Variant(0)},
       "UPDATE T SET A = ?, B = CASE WHEN C IS NULL AND ? IS NULL THEN 1 END WHERE D IS NULL AND ? IS NULL AND E = ?"},
      {"SELECT * FROM T WHERE A = ? AND B = '?'", {Variant(QStringLiteral("a"))},
       "SELECT * FROM T WHERE A = ? AND B = '?'"},
      {"SELECT * FROM T WHERE A = ?", {Variant()}, "SELECT * FROM T WHERE A = ?"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ConexionOracle().RutaValores(QString::fromUtf8(c.sentencia), c.valores), QString::fromUtf8(c.salida));
}

// The script runner, on the embedded engine taken for Oracle: the statements it cuts out of a SQL Server batch run one by one.
class ScriptOracle : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    Sql(QStringLiteral("CREATE TABLE A (X INT)"));
    Sql(QStringLiteral("CREATE TABLE B (X INT)"));
    Sql(QStringLiteral("INSERT INTO A VALUES (1)"));
    Sql(QStringLiteral("INSERT INTO A VALUES (2)"));
    Sql(QStringLiteral("INSERT INTO B VALUES (3)"));
    gDB().gCnn.Close();
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), false, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    gDB().gMotor = ado::EngineKind::Oracle;  // the embedded engine stands in for Oracle
  }
};

TEST_F(ScriptOracle, UnLoteConTransaccionYGo) {
  QString sql = QStringLiteral("BEGIN TRANSACTION\r\nDELETE FROM A\r\nGO\r\nDELETE FROM B\r\nCOMMIT TRANSACTION");
  long filas = 0;
  gDB().EjecutaConsultaSQL(sql, &filas);
  EXPECT_EQ(filas, 3);
  EXPECT_TRUE(sql.isEmpty());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM A")).toInt() + Leer(QStringLiteral("SELECT COUNT(*) FROM B")).toInt(), 0);
}

TEST_F(ScriptOracle, SetNocountAlPrincipioNoComeLaPrimeraSentencia) {
  QString sql = QStringLiteral("SET NOCOUNT ON\r\nDELETE FROM A WHERE X = 1");
  long filas = 0;
  gDB().EjecutaConsultaSQL(sql, &filas);
  EXPECT_EQ(filas, 1);
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), 1);
}

TEST_F(ScriptOracle, UnaPalabraClaveEnUnLiteralNoCortaLaSentencia) {
  Sql(QStringLiteral("CREATE TABLE C (T VARCHAR(40))"));
  gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO C VALUES ('DELETE FROM A')"));
  EXPECT_EQ(Leer(QStringLiteral("SELECT T FROM C")).toString(), QStringLiteral("DELETE FROM A"));
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), 2);
}

TEST_F(ScriptOracle, UnLoteQueFallaDeshaceSuTransaccion) {
  QString sql = QStringLiteral("BEGIN TRANS\r\nDELETE FROM A\r\nINSERT INTO NO_EXISTE VALUES (1)\r\nCOMMIT TRANS");
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_GE(gDB().gCnn.Errors().Count(), 1);  // the caller can still see why
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), 2);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A batch may begin its transaction in one call and end it in the next, as the
// statement batches of the accounting services do; a failure in between leaves
// nothing for the later COMMIT to store.
TEST_F(ScriptOracle, UnaTransaccionEntreLlamadasQuedaEnteraONada) {
  struct Caso {
    const char* lote;
    const char* fin;
    int filasA;
  } casos[] = {
      {"BEGIN TRANSACTION\r\nDELETE FROM A\r\nINSERT INTO A VALUES (7)", "COMMIT TRANSACTION", 1},
      {"BEGIN TRANSACTION\r\nDELETE FROM A\r\nINSERT INTO NO_EXISTE VALUES (1)", "COMMIT TRANSACTION", 2},
      {"BEGIN TRANSACTION\r\nDELETE FROM A", "ROLLBACK TRANSACTION", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lote);
    gDB().EjecutaConsultaSQL(QString::fromLatin1(c.lote));
    gDB().EjecutaConsultaSQL(QString::fromLatin1(c.fin));
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), c.filasA);
    Sql(QStringLiteral("DELETE FROM A"));
    Sql(QStringLiteral("INSERT INTO A VALUES (1)"));
    Sql(QStringLiteral("INSERT INTO A VALUES (2)"));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(ScriptOracle, LasConsultasSeAbrenSobreLaReescrituraSalvoQueSeApague) {
  QString sql = QStringLiteral("SELECT ISNULL(X,0) AS V FROM [A] WHERE X = 2");
  ado::Recordset rs;
  gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, false);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.Value(QStringLiteral("V")).ToLong(), 2);
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // Rewritten, the text asks for NVL, which only Oracle knows; the caller keeps its text.
  mensajes.answers.enqueue(vb::Abort);
  gDB().AbrirRecordset(sql, rs);
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("NVL"), Qt::CaseInsensitive));
  EXPECT_EQ(sql, QStringLiteral("SELECT ISNULL(X,0) AS V FROM [A] WHERE X = 2"));
}

TEST_F(ScriptOracle, UnLoteSinSentenciasNoHaceNada) {
  QString sql = QStringLiteral("SELECT * FROM A");
  long filas = 0;
  gDB().EjecutaConsultaSQL(sql, &filas);
  EXPECT_EQ(filas, 0);
  EXPECT_EQ(sql, QStringLiteral("SELECT * FROM A"));
}

// A share of the rows (the purge's batches) counted over a selection that carries a
// bound value: the embedded engine writes the selection twice, and both copies must
// read the one value given, or the share counts nothing and no batch deletes a row.
TEST_F(BaseDatosPrueba, UnaParteDeLasFilasConSuValorLigadoBorraEsaParte) {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("CREATE TABLE T_PORCION (ID INTEGER PRIMARY KEY, FECHA DATETIME)"));
  for (int dia = 1; dia <= 8; ++dia)
    cn.Execute(QStringLiteral("INSERT INTO T_PORCION (ID, FECHA) VALUES (?, ?)"),
               {Variant(dia), Variant(QDate(2025, 1, dia))});
  const QString lote = QStringLiteral(
      "DELETE FROM T_PORCION WHERE ID IN (SELECT TOP 50 PERCENT T_PORCION.ID FROM T_PORCION WHERE FECHA < ?)");
  long filas = 0;
  cn.Execute(lote, {Variant(QDate(2025, 1, 5))}, &filas);
  EXPECT_EQ(filas, 2);  // four rows before the 5th, half of them
  cn.Execute(lote, {Variant(QDate(2025, 1, 5))}, &filas);
  EXPECT_EQ(filas, 1);
  ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM T_PORCION WHERE FECHA >= ?"),
                                 {Variant(QDate(2025, 1, 5))});
  EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), 4);  // nothing on or after the date
}

}  // namespace
