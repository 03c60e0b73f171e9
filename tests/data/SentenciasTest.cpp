// Test kind: database
// The statements the lookups send (SQL Server dialect) and what the Oracle rewriting
// makes of each: one table, one row per form.
#include "data/DB_Dll.h"
#include "data/DB_DllSentencias.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace S = DB_DllSentencias;

// Runs a table of lookup statements in which each row holds a builder and the text expected from
// it. One loop calls the builder with the flag off and compares the result with the SQL Server
// text. If the row has an Oracle text, the loop builds again with the flag on, passes the result
// through ORACLE_Dicc and compares that. The test itself opens no connection and executes no
// statement, so it pins only wording and spacing, not what a server would answer.
struct CasoSentencia {
  // Printed with a failing comparison, so a distinct label per row is what identifies the form
  // that broke.
  const char* caso;
  // Called with false for the SQL Server text and with true for the input to ORACLE_Dicc. The
  // maximum, minimum, last code and add-field rows ignore the flag, so both calls give the same
  // text.
  std::function<QString(bool oracle)> armar;
  // Must not be null: it is compared with a std::string on every row. The comparison is exact, so
  // doubled and trailing blanks count.
  const char* sqlServer;
  // A null pointer means the Oracle form isn't checked for this row, not that an empty text is
  // expected.
  const char* oracle;
};

TEST(Sentencias, TextoEnSqlServerYEnOracle) {
  // Used only for its ORACLE_Dicc; the builders are called through the namespace alias and don't
  // touch it.
  DB_Dll ora;
  // Set before the loop so that every rewrite runs with the object in Oracle mode.
  ora.gMotor = ado::EngineKind::Oracle;
  // Stands for "no condition given". The builders capture it by reference, so it must outlive the
  // table.
  const QString vacia;
  // The condition acts differently by lookup: ExisteEnTabla drops the value comparison and uses
  // the condition alone, while DatosTabla appends it after AND. Values are shaped by type: with
  // type 3, "12abc" becomes 12 and "abc" becomes 0; dates are read day first, so "1/2/2024"
  // becomes 2024-02-01; and a quote inside text is doubled, as in 'O''Brien'.
  const std::vector<CasoSentencia> casos = {
      {"existe, texto con blancos",
       [&](bool o) { return S::ExisteEnTabla("MA_CUENTAS", " 1101 ", "CODIGO", Variant(ado::adBSTR), vacia, o); },
       "SELECT TOP 1  * FROM MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='1101'",
       "SELECT * FROM MA_CUENTAS  WHERE (LTRIM(RTRIM(CODIGO)) ='1101') AND ROWNUM <= 1"},
      {"existe, tipo \"8\" como texto",
       [&](bool o) { return S::ExisteEnTabla("T", "O'Brien", "NOMBRE", Variant(QStringLiteral("8")), vacia, o); },
       "SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) ='O''Brien'",
       "SELECT * FROM T  WHERE (LTRIM(RTRIM(NOMBRE)) ='O''Brien') AND ROWNUM <= 1"},
      {"existe, predicado",
       [&](bool o) { return S::ExisteEnTabla("MA_CUENTAS", "x", "CODIGO", Variant(ado::adBSTR), "DADA_DE_BAJA = 0", o); },
       "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE DADA_DE_BAJA = 0",
       "SELECT * FROM MA_CUENTAS  WHERE (DADA_DE_BAJA = 0) AND ROWNUM <= 1"},
      {"existe, cláusula con blanco delante",
       [&](bool o) { return S::ExisteEnTabla("MA_CUENTAS", "x", "CODIGO", Variant(ado::adBSTR), " WHERE DADA_DE_BAJA = 0", o); },
       "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)   WHERE DADA_DE_BAJA = 0",
       "SELECT * FROM MA_CUENTAS   WHERE (DADA_DE_BAJA = 0) AND ROWNUM <= 1"},
      {"existe, cláusula sin blanco: WHERE dos veces",
       [&](bool o) { return S::ExisteEnTabla("MA_CUENTAS", "x", "CODIGO", Variant(ado::adBSTR), "WHERE DADA_DE_BAJA = 0", o); },
       "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE WHERE DADA_DE_BAJA = 0", nullptr},
      {"existe, fecha",
       [&](bool o) { return S::ExisteEnTabla("MV_EJERCICIOS", " 15/03/2024 ", "FECHA", Variant(7), vacia, o); },
       "SELECT TOP 1 * FROM MV_EJERCICIOS with(nolock)  WHERE FECHA = '2024-03-15T00:00:00' ",
       "SELECT * FROM MV_EJERCICIOS  WHERE (FECHA = TO_DATE('15/03/2024','DD/MM/YYYY')) AND ROWNUM <= 1 "},
      {"existe, número",
       [&](bool o) { return S::ExisteEnTabla("T", "12abc", "N", Variant(3), vacia, o); },
       "SELECT TOP 1 * FROM T with(nolock)  WHERE N = 12", "SELECT * FROM T  WHERE (N = 12) AND ROWNUM <= 1"},
      {"existe, valor plano que no es número",
       [&](bool o) { return S::ExisteEnTabla("T", "0 OR 1=1", "N", Variant(11), vacia, o); },
       "SELECT TOP 1 * FROM T with(nolock)  WHERE N = '0 OR 1=1'",
       "SELECT * FROM T  WHERE (N = '0 OR 1=1') AND ROWNUM <= 1"},
      {"existe ST, texto sin recortar",
       [&](bool o) { return S::ExisteEnTablaST("MA_CUENTAS", " 1101 ", "CODIGO", Variant(ado::adBSTR), vacia, o); },
       "SELECT * FROM MA_CUENTAS with(nolock)   WHERE CODIGO =' 1101 '", nullptr},
      {"existe ST, predicado",
       [&](bool o) { return S::ExisteEnTablaST("T", "x", "C", Variant(ado::adBSTR), "X = 1", o); },
       "SELECT * FROM T with(nolock)   WHERE X = 1", nullptr},
      {"existe ST, número",
       [&](bool o) { return S::ExisteEnTablaST("T", " 7.50 ", "C", Variant(5), vacia, o); },
       "SELECT * FROM T with(nolock)   WHERE C = 7.50", nullptr},
      {"datos, texto recortado",
       [&](bool o) { return S::DatosTabla("ta_usuarios", " ANA ", "nombre", Variant(ado::adBSTR), vacia, true, o); },
       "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='ANA' ",
       "SELECT * FROM ta_usuarios  WHERE (LTRIM(RTRIM(nombre)) ='ANA') AND ROWNUM <= 1 "},
      {"datos, con condición",
       [&](bool o) { return S::DatosTabla("ta_usuarios", "ANA", "nombre", Variant(ado::adBSTR), "X = 1", true, o); },
       "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='ANA'  AND X = 1",
       "SELECT * FROM ta_usuarios  WHERE (LTRIM(RTRIM(nombre)) ='ANA'  AND X = 1) AND ROWNUM <= 1"},
      {"datos, texto sin recortar",
       [&](bool o) { return S::DatosTabla("T", " ANA ", "nombre", Variant(ado::adBSTR), vacia, false, o); },
       "SELECT TOP 1 * FROM T with(nolock)  WHERE nombre =' ANA ' ", nullptr},
      {"datos, número que no lo es",
       [&](bool o) { return S::DatosTabla("MV_EJERCICIOS", "abc", "PERIODO", Variant(3), vacia, true, o); },
       "SELECT TOP 1 * FROM MV_EJERCICIOS with(nolock)  WHERE PERIODO = 0", nullptr},
      {"datos, fecha",
       [&](bool o) { return S::DatosTabla("T", "1/2/2024", "F", Variant(7), vacia, true, o); },
       "SELECT TOP 1 * FROM T with(nolock)  WHERE F = '2024-02-01T00:00:00' ",
       "SELECT * FROM T  WHERE (F = TO_DATE('01/02/2024','DD/MM/YYYY')) AND ROWNUM <= 1 "},
      {"datos, texto que no es fecha",
       [&](bool o) { return S::DatosTabla("T", "x'y", "F", Variant(7), vacia, true, o); },
       "SELECT TOP 1 * FROM T with(nolock)  WHERE F = 'x''y' ", nullptr},
      {"máximo", [&](bool) { return S::BuscaMaximo("TA_TITCOPIADORES", "CODIGO", vacia); },
       "SELECT MAX(CODIGO) AS MAYOR FROM TA_TITCOPIADORES", "SELECT MAX(CODIGO) AS MAYOR FROM TA_TITCOPIADORES"},
      {"máximo con condición", [&](bool) { return S::BuscaMaximo("T", "C", " X = '' "); },
       "SELECT MAX(C) AS MAYOR FROM T WHERE X = ''", "SELECT MAX(C) AS MAYOR FROM T WHERE X  IS NULL "},
      {"mínimo", [&](bool) { return S::BuscaMinimo("T", "C", " X = 1 "); },
       "SELECT MIN(C) AS MENOR FROM T  with(nolock)  WHERE X = 1", "SELECT MIN(C) AS MENOR FROM T  WHERE X = 1"},
      {"último código", [&](bool) { return S::BuscaUltimoCodigo("T", "C", " X = 1 "); },
       "SELECT MAX(C) AS MAYOR FROM T WHERE  X = 1 ", nullptr},
      {"agregar campo con valor por defecto",
       [&](bool) { return S::AddField("MA_CUENTAS", "BLOQUEO", "int", false, Variant(0)); },
       "ALTER TABLE dbo.MA_CUENTAS ADD BLOQUEO int Not Null  CONSTRAINT DF_MA_CUENTAS_BLOQUEO DEFAULT (0)", nullptr},
      {"agregar campo que admite nulos",
       [&](bool) { return S::AddField("T", "C", "varchar(10)", true, Variant()); },
       "ALTER TABLE dbo.T ADD C varchar(10) Null ", nullptr},
  };
  for (const CasoSentencia& c : casos) {
    // The comparisons below are EXPECTs, so one bad row doesn't stop the rest and a single run can
    // report several labels.
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(c.armar(false).toStdString(), c.sqlServer);
    // Oracle has no TOP 1, so "SELECT TOP 1 * FROM T with(nolock)  WHERE N = 12" must end as
    // "SELECT * FROM T  WHERE (N = 12) AND ROWNUM <= 1". The parentheses matter because AND binds
    // tighter than OR: without them, a condition holding an OR would apply the row limit to its
    // last branch only.
    if (c.oracle) { EXPECT_EQ(ora.ORACLE_Dicc(c.armar(true)).toStdString(), c.oracle); }
  }
}

}  // namespace
