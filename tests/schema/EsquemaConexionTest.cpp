// Test kind: database
// The schema as the program's connection sees it: a new embedded database gets
// the schema and the demo company through the installed creator, columns carry
// the types the program reads, amounts add up exactly, and text longer than its
// column is refused as the server refuses it.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "support/Fixtures.h"
#include "support/TempDatabase.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Points the embedded engine at a folder of its own for one test.
class CarpetaEmbebida {
 public:
  // The temporary folder is a member, so it already exists when the constructor body passes on its
  // path. It is deleted along with this object, so the object has to outlive the connections that
  // use its files.
  CarpetaEmbebida() { ado::SetEmbeddedFolder(dir_.path()); }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Reads the first column of the first row, so the query must return at least one row, as a
// COUNT(*) does. The recordset is closed before returning and leaves nothing open on the
// connection.
long Contar(ado::Connection& cn, const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, &cn);
  const long n = static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  rs.Close();
  return n;
}

TEST(EsquemaConexion, UnaBaseEmbebidaNuevaNaceConLaEmpresaDeDemostracion) {
  // Declared before the connections and therefore destroyed after them, so the folder is not
  // removed under an open database.
  CarpetaEmbebida carpeta;
  // The creator has to be installed before Open, because it is Open that finds the new folder
  // empty and needs the schema and its data.
  EsquemaEmbebido::Registrar();
  ado::Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Initial Catalog=DEMO"));
  EXPECT_TRUE(QDir(carpeta.Path()).entryList(QDir::Files).join(' ').contains(QLatin1String(".db")));

  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = 'FF2025'"), &cn);
  // Stops here if the definition is missing, since the checks below read from the current row.
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Value(QStringLiteral("Nombre")).ToString(), QString::fromUtf8(DemoEmpresa::kNombreVelmar));
  // The period columns are asked for with different letter case here and in the next line, and
  // both have to be found.
  EXPECT_EQ(rs.Value(QStringLiteral("PERIODO 1")).ToString(), QStringLiteral("01/2025"));
  EXPECT_EQ(rs.Value(QStringLiteral("Periodo 12")).ToString(), QStringLiteral("12/2025"));
  EXPECT_FALSE(rs.Value(QStringLiteral("MODIFICADO")).ToBool());
  rs.Close();
  EXPECT_GE(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), DemoEmpresa::kLineasDiario);
  // Creating and filling the database must leave no transaction open for the program that receives
  // the connection.
  EXPECT_EQ(cn.TransactionLevel(), 0);
  cn.Close();

  // Opened again, the file is kept as it is.
  ado::Connection otra;
  otra.Open(QStringLiteral("Provider=SQLOLEDB;Initial Catalog=DEMO"));
  // A single user row shows that the demo data was not added a second time on reopening.
  EXPECT_EQ(Contar(otra, QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")), 1);
  otra.Close();
}

TEST(EsquemaConexion, CrearSobreLaConexionSinDemostracionDejaLasTablasVacias) {
  CarpetaEmbebida carpeta;
  // The second argument leaves out the demo company, so only the schema is created. Like
  // Registrar, this has to be set before Open.
  ado::SetEmbeddedCreator([](ado::Connection& c) { EsquemaEmbebido::Crear(c, false); });
  ado::Connection cn;
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Initial Catalog=VACIA"));
  EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")), 0);
  EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM SS_MV_ASIENTOS")), 0);
  // The schema rowset lists tables and views together, so the views are picked out by their
  // TABLE_TYPE.
  ado::Recordset tablas = cn.OpenSchema(ado::adSchemaTables);
  int vistas = 0;
  while (!tablas.Eof()) {
    if (tablas.Value(QStringLiteral("TABLE_TYPE")).ToString() == QLatin1String("VIEW")) ++vistas;
    tablas.MoveNext();
  }
  EXPECT_GE(vistas, 12);
  cn.Close();
}

// One row of the table of expectations. A size is given for text columns only; the others carry 0,
// which makes the test skip the size and compare just the type.
struct TipoEsperado {
  const char* tabla;
  const char* columna;
  ado::DataType tipo;
  long tamanio;   // 0: not checked
};

TEST(EsquemaConexion, LasColumnasLlevanLosTiposQueElProgramaLee) {
  TempDatabase base;
  const TipoEsperado tipos[] = {
      {"MV_ASIENTOS", "IMPORTE", ado::adCurrency, 0},
      {"MV_ASIENTOS", "FECHA", ado::adDBTimeStamp, 0},
      {"MV_ASIENTOS", "CUENTA", ado::adVarChar, 20},
      {"MV_ASIENTOS", "DEBE-HABER", ado::adChar, 1},
      {"MV_ASIENTOS", "NUMERO ASIENTO", ado::adInteger, 0},
      {"MV_ASIENTOS", "TIPO_REG", ado::adChar, 4},
      {"MA_CUENTAS", "TITULO", ado::adBoolean, 0},
      {"MA_VELMAR", "Periodo 1", ado::adVarChar, 7},
      {"MA_VELMAR", "MODIFICADO", ado::adBoolean, 0},
      {"MA_VELM-DETALLE", "SALDOPERIODO12", ado::adCurrency, 0},
      {"MA_VELM_CONTROL", "CODIGO_VELM", ado::adVarChar, 10},
      {"MA_VELM_CONTROL", "NOMBRE_SUBGRUPO", ado::adVarChar, 60},
      {"MA_VELM_CONTROL", "Importe_Dif", ado::adCurrency, 0},
      {"MA_VELM_PROYECTADO", "NOMBRE", ado::adVarChar, 50},
      {"MV_EJERCICIOS", "fecha hasta", ado::adDBTimeStamp, 0},
      {"AUX_ERR", "Descripcion", ado::adVarChar, 250},
  };
  for (const TipoEsperado& t : tipos) {
    ado::Recordset rs;
    // Only the description of the field is read, not a value, so the check does not depend on the
    // table having rows.
    rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(t.tabla)), &base.Cn());
    const ado::Field f = rs.Fields().Item(QString::fromLatin1(t.columna));
    EXPECT_EQ(f.Type(), t.tipo) << t.tabla << "." << t.columna;
    if (t.tamanio) { EXPECT_EQ(f.DefinedSize(), t.tamanio) << t.tabla << "." << t.columna; }
    rs.Close();
  }
}

TEST(EsquemaConexion, LosImportesDelDiarioSumanExactos) {
  TempDatabase demo(TempDatabase::ConDemo);
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER], IMPORTE FROM MV_ASIENTOS"), &demo.Cn());
  // The key joins month and entry number because the numbers start again each month; by number
  // alone, entry 1 of January and of February would share a balance.
  QMap<QPair<long, long>, Currency> saldo;
  Currency debe;
  while (!rs.Eof()) {
    const Currency importe = rs.Value(QStringLiteral("IMPORTE")).ToCurrency();
    const QPair<long, long> clave(static_cast<long>(rs.Value(QStringLiteral("MES_OPERATIVO")).ToLong()),
                                  static_cast<long>(rs.Value(QStringLiteral("NUMERO ASIENTO")).ToLong()));
    const bool esDebe = rs.Value(QStringLiteral("DEBE-HABER")).ToString() == QLatin1String("D");
    // Debits add and credits subtract, so an entry with 100.55 on each side ends at exactly zero.
    saldo[clave] += esDebe ? importe : -importe;
    if (esDebe) debe += importe;
    rs.MoveNext();
  }
  rs.Close();
  for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
    EXPECT_EQ(it.value(), Currency()) << it.key().first << "-" << it.key().second;
  // The sum the database gives matches the one made line by line.
  rs.Open(QStringLiteral("SELECT SUM(IMPORTE) AS DEBE FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'D'"), &demo.Cn());
  // The two totals are compared with no tolerance, so a SUM that lost precision on its way through
  // the database would fail here.
  EXPECT_EQ(rs.Value(QStringLiteral("DEBE")).ToCurrency(), debe);
  rs.Close();
}

// The parameter is the content of the database, so the same checks run on the bare schema and on
// the one with the demo company.
class TextoDemasiadoLargo : public ::testing::TestWithParam<TempDatabase::Contenido> {};

TEST_P(TextoDemasiadoLargo, SeRechazaComoElServidor) {
  TempDatabase base(GetParam());
  ado::Connection& cn = base.Cn();
  // '01/20255' has 8 characters and the column takes 7, so it is one character too long.
  EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO [MA_VELMAR] (CODIGO, [Periodo 1]) VALUES ('X', '01/20255')")),
               ado::AdoError);
  // Asserted first, because the next line reads the first error of the list.
  ASSERT_GT(cn.Errors().Count(), 0);
  EXPECT_EQ(cn.Errors().Item(0).NativeError, ado::native::Truncation);
  // Trailing blanks do not count, as in the fixed-width control rows.
  cn.Execute(QStringLiteral("INSERT INTO MA_VELM_CONTROL (CODIGO_VELM, CUENTA) VALUES ('ABC     ', '1101          "
                            "         ')"));
  // The row was inserted with five blanks after ABC and has to be found without them.
  EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM MA_VELM_CONTROL WHERE CODIGO_VELM = 'ABC'")), 1);
}

INSTANTIATE_TEST_SUITE_P(Esquema, TextoDemasiadoLargo,
                         ::testing::Values(TempDatabase::SoloEsquema, TempDatabase::ConDemo));

// The work tables check their lengths in the table itself, without triggers: every
// sized text column refuses one character too many, on INSERT and on UPDATE, with
// the server's error, and takes trailing blanks beyond its size.
TEST(EsquemaConexion, LasTablasDeTrabajoRechazanElTextoLargoSinDisparadores) {
  TempDatabase base;
  ado::Connection& cn = base.Cn();
  // Group 2 captures the size: VARCHAR(50) gives 50. Types without a size, such as dates or
  // amounts, do not match and are skipped below.
  static const QRegularExpression tamano(QStringLiteral(R"(^(VAR)?CHAR\((\d+)\))"),
                                         QRegularExpression::CaseInsensitiveOption);
  for (const QString& tabla : {QStringLiteral("AUX_MAYORES"), QStringLiteral("AUX_SUBDIARIOS")}) {
    SCOPED_TRACE(tabla.toStdString());
    // If a trigger did the refusing, the checks below would pass as well, so its absence is
    // verified apart.
    EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '") +
                             tabla + QLatin1Char('\'')),
              0);
    // The columns are read from the database itself, so a sized text column added to these tables
    // later is tested without changing this code.
    ado::Recordset columnas = cn.Execute(QStringLiteral("SELECT name, type FROM pragma_table_info('") + tabla +
                                         QStringLiteral("')"));
    int probadas = 0;
    // MoveNext stands in the loop header so that the two continue statements below still advance;
    // inside the body they would skip it and the loop would not end.
    for (; !columnas.Eof(); columnas.MoveNext()) {
      const QString columna = columnas(0).Value().ToString();
      const auto m = tamano.match(columnas(1).Value().ToString());
      if (!m.hasMatch()) continue;
      SCOPED_TRACE(columna.toStdString());
      ++probadas;
      const int n = m.captured(2).toInt();
      const QString insertar =
          QStringLiteral("INSERT INTO %1 (Usuario, [%2]) VALUES ('prueba', ?)").arg(tabla, columna);
      // The INSERT already names Usuario, and naming it twice is not valid for this purpose, so
      // that column is tested after the loop. It has been counted in probadas by then.
      if (columna.compare(QLatin1String("Usuario"), Qt::CaseInsensitive) == 0) continue;
      // The text fills the column and adds three blanks, which must be accepted. It also leaves a
      // row in the table: without one, the UPDATE below would touch nothing and could not be
      // refused.
      cn.Execute(insertar, {Variant(QString(n, QLatin1Char('x')) + QStringLiteral("   "))});
      // Both statements get n + 1 letters, so a column of 50 is tried with 51, and no trailing
      // blanks are there to excuse the excess.
      for (const QString& sql : {insertar, QStringLiteral("UPDATE %1 SET [%2] = ?").arg(tabla, columna)}) {
        EXPECT_THROW(cn.Execute(sql, {Variant(QString(n + 1, QLatin1Char('x')))}), ado::AdoError) << sql.toStdString();
        ASSERT_GT(cn.Errors().Count(), 0);
        EXPECT_EQ(cn.Errors().Item(0).NativeError, ado::native::Truncation);
        EXPECT_EQ(cn.Errors().Item(0).Description, QStringLiteral("String or binary data would be truncated."));
      }
    }
    EXPECT_GE(probadas, 10);
    // The separate check for Usuario, with 51 letters that are not blanks.
    EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO %1 (Usuario) VALUES (?)").arg(tabla),
                            {Variant(QString(51, QLatin1Char('u')))}),
                 ado::AdoError);
  }
}

TEST(Fixtures, CuentasYAsientosDeUnaLinea) {
  TempDatabase base;
  ado::Connection& cn = base.Cn();
  // The last argument makes this account a title; the two below leave it out and take postings,
  // which the count of 2 at the end confirms.
  fixtures::AgregarCuenta(cn, QStringLiteral("1101"), QStringLiteral("Caja y Bancos"), true);
  fixtures::AgregarCuenta(cn, QStringLiteral("110101"), QStringLiteral("Caja"));
  fixtures::AgregarCuenta(cn, QStringLiteral("410101"), QStringLiteral("Ventas"));
  const int primero = fixtures::AgregarAsiento(cn, QDate(2025, 3, 10),
                                               {{"110101", "100.55", 'D'}, {"410101", "100.55", 'H'}});
  // Amounts may be given as text or as whole numbers. Being in the same month as the first entry,
  // this one has to receive number 2.
  const int segundo = fixtures::AgregarAsiento(cn, QDate(2025, 3, 12), {{"110101", 5, 'D'}, {"410101", 5, 'H'}});
  EXPECT_EQ(primero, 1);
  EXPECT_EQ(segundo, 2);
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 1 ORDER BY SECUENCIA"), &cn);
  ASSERT_EQ(rs.RecordCount(), 2);
  // The raw value counts ten-thousandths: 100.55 x 10000 = 1005500.
  EXPECT_EQ(rs.Value(QStringLiteral("IMPORTE")).ToCurrency(), Currency::FromRaw(1005500));
  // The header total is that of one side, 100.55, and not the 201.10 that both lines add up to.
  EXPECT_EQ(rs.Value(QStringLiteral("Cabimporte")).ToCurrency(), Currency::FromRaw(1005500));
  EXPECT_EQ(rs.Value(QStringLiteral("FECHA")).ToDate().date(), QDate(2025, 3, 10));
  EXPECT_EQ(rs.Value(QStringLiteral("PERIODO")).ToString(), QStringLiteral("2025"));
  EXPECT_EQ(rs.Value(QStringLiteral("MES_OPERATIVO")).ToLong(), 3);
  // An entry without a type carries four blanks, the full width of the column, and not an empty
  // string.
  EXPECT_EQ(rs.Value(QStringLiteral("TIPO_REG")).ToString(), QStringLiteral("    "));
  EXPECT_EQ(rs.Value(QStringLiteral("ES_SALDO_APERTURA")).ToLong(), 0);
  rs.MoveNext();
  EXPECT_EQ(rs.Value(QStringLiteral("DEBE-HABER")).ToString(), QStringLiteral("H"));
  rs.Close();
  EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0")), 2);
}

}  // namespace

// A journal date compares as a date with every literal form the program writes
// ('yyyymmdd' from the date helpers, 'dd/mm/yyyy' from typed text, ISO from the
// data layer), and a date stored as 'yyyymmdd' stays a date, not a number.
TEST(EsquemaConexion, LasFechasSeComparanComoFechasEnCualquierForma) {
  TempDatabase base;
  ado::Connection& cn = base.Cn();
  fixtures::AgregarAsiento(cn, QDate(2025, 3, 10), {{"110101", "10", 'D'}, {"4101", "10", 'H'}});
  // Only the credit line moves to the 11th, so the two lines have different dates and each
  // condition below can tell them apart. The date is written in the 'yyyymmdd' form on purpose.
  cn.Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = '20250311' WHERE [DEBE-HABER] = 'H'"));
  // With one line on 10 March and one on 11 March, "> '20250310'" finds 1 and ">= '20250310'"
  // finds 2. The day-first reading matters: '10/03/2025' taken as 3 October would find none
  // instead of 1.
  struct Caso {
    const char* condicion;
    long filas;
  } casos[] = {
      {"FECHA >= '20250310'", 2},          {"FECHA > '20250310'", 1},
      {"FECHA = '10/03/2025'", 1},         {"FECHA <= '11/03/2025'", 2},
      {"FECHA < '2025-03-11T00:00:00'", 1}, {"FECHA BETWEEN '01/03/2025' AND '20250310'", 1},
      {"MONTH(FECHA) = 3 AND YEAR(FECHA) = 2025", 2},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Contar(cn, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + QLatin1String(c.condicion)),
              c.filas)
        << c.condicion;
  }
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT FECHA FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'H'"), &cn);
  // Beyond the comparisons, the value stored as '20250311' also has to come back through the
  // recordset as the date itself.
  EXPECT_EQ(rs.Value(QStringLiteral("FECHA")).ToDate().date(), QDate(2025, 3, 11));
}
