// Test kind: database
// The embedded schema: every table and column the program reads or writes exists,
// text and date columns compare as the program expects, and the confidentiality
// synonyms show their objects' rows.
#include "support/TempDatabase.h"
#include "platform/util/VbError.h"
#include "schema/EsquemaEmbebido.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

using prueba::Consultar;
using prueba::Valor;

// The driver's QVariant holds the sqlite3* itself, so constData() points at that pointer and one
// more dereference gives the handle. The connection keeps ownership: the handle must not be closed
// here, and it is good only while db stays open.
sqlite3* Handle(QSqlDatabase& db) { return *static_cast<sqlite3* const*>(db.driver()->handle().constData()); }

// One table and the columns it must have. The check runs in one direction: a column the table has
// beyond these is no failure, and the letter case of the names is ignored.
struct Columnas {
  const char* tabla;
  QStringList columnas;
};

// What the program's statements and recordsets name, table by table.
const Columnas kEsperadas[] = {
    {"TA_CONFIGURACION", {"CLAVE", "VALOR", "VALORAUX", "GRUPO"}},
    {"MA_CUENTAS", {"CODIGO", "DESCRIPCION", "DV", "TITULO", "DADA_DE_BAJA", "BLOQUEO", "BIENES", "AJUSTE", "INDICE",
                    "CODIGO_DEPREC_ACUMULADA", "CODIGO_DEPREC_EJERCICIO", "LIBRO_IVA_COMPRAS", "LIBRO_IVA_VENTAS",
                    "TipoVista", "PideVencimiento"}},
    {"MV_EJERCICIOS", {"PERIODO", "DESCRIPCION", "Fecha Desde", "fecha hasta", "CERRADO", "CANCELACION", "CIERRE"}},
    {"MV_ASIENTOS", {"PERIODO", "MES_OPERATIVO", "NUMERO ASIENTO", "TIPO_REG", "SECUENCIA", "CUENTA", "FECHA",
                     "FechaSubdiario", "DEBE-HABER", "IMPORTE", "Cabimporte", "TC", "SUCURSAL", "NUMERO", "LETRA",
                     "Detalle", "Moneda", "Unegocio", "ESRESUMEN", "ES_SALDO_APERTURA", "EsAjuste", "Ajuste_Hasta",
                     "CABCUENTA"}},
    {"MV_CONTROL_AS_RES", {"SUBDIARIO", "PERIODO", "ID", "Fecha_Desde", "Fecha_Hasta", "Anulado"}},
    {"TA_COMPROBANTES", {"CODIGO", "DESCRIPCION", "SISTEMA", "LETRAS", "A_SUC_DEFAULT", "A_ULTIMO_NRO", "A_NRO_DESDE",
                         "A_NRO_HASTA", "B_SUC_DEFAULT", "B_ULTIMO_NRO", "C_SUC_DEFAULT", "C_ULTIMO_NRO",
                         "E_SUC_DEFAULT", "E_ULTIMO_NRO", "X_SUC_DEFAULT", "X_ULTIMO_NRO", "X_NRO_DESDE",
                         "X_NRO_HASTA", "fechahora_modificacion"}},
    {"MA_SUBDIARIOS", {"CODIGO", "CUENTA", "CUENTA-DESDE", "CUENTA-HASTA", "DEBE-HABER"}},
    {"MA_SUBDIARIOSCOMPROBANTES", {"SUBDIARIO", "TC"}},
    {"TA_CUENTAS_COMPROBANTES", {"CODIGO", "CUENTA", "CUENTA-DESDE", "CUENTA-HASTA", "DEBE-HABER"}},
    {"MA_CUENTASADIC", {"CODIGO"}},
    {"TA_TITCOPIADORES", {"CODIGO", "DESCRIPCION", "DESDE", "HASTA", "TC", "fechahora_grabacion", "fechahora_modificacion"}},
    {"TA_RANGOS_DATOS_ADIC", {"DESCRIPCION", "CUENTA-DESDE", "CUENTA-HASTA", "Vista", "PideVencimiento",
                               "fechahora_grabacion", "fechahora_modificacion"}},
    {"TA_VISTAS", {"NOMBRE", "TipoVista"}},
    {"TA_CCOSTO", {"CODIGO", "DESCRIPCION"}},
    {"MA_POSICIONES", {"IDPOSICION"}},
    {"MA_BIENES", {"CODIGO"}},
    {"MA_BIENES_NOVEDADES", {"CODIGO", "ID"}},
    {"TA_USUARIOS", {"NOMBRE", "Administrador", "UNegocio"}},
    {"TA_MENU", {"Clave", "Proceso", "Nombre"}},
    {"TA_TAREAS", {"USUARIO", "TAREA"}},
    {"Control_Acceso", {"id", "Maquina", "Usuario", "Formulario", "Tarea", "Ingreso", "NombreUsuario"}},
    {"AUX_ERR", {"Proceso", "fecha", "Error", "Descripcion", "SQL", "Pc", "Usuario"}},
    {"V_MV_FALTANTES", {"FechaHora", "IdArticulo", "Descripcion", "Usuario"}},
    {"MA_VELMAR", {"CODIGO", "NOMBRE", "Periodo 1", "Periodo 2", "Periodo 3", "Periodo 4", "Periodo 5", "Periodo 6",
                   "Periodo 7", "Periodo 8", "Periodo 9", "Periodo 10", "Periodo 11", "Periodo 12", "MODIFICADO"}},
    {"MA_VELM-GRUPO", {"CODIGO_VELM", "NOMBRE"}},
    {"MA_VELM-DETALLE", {"ID", "CODIGO_VELM", "NOMBRE_GRUPO", "NOMBRE_SUBGRUPO", "CUENTA", "SALDOPERIODO1",
                         "SALDOPERIODO2", "SALDOPERIODO3", "SALDOPERIODO4", "SALDOPERIODO5", "SALDOPERIODO6",
                         "SALDOPERIODO7", "SALDOPERIODO8", "SALDOPERIODO9", "SALDOPERIODO10", "SALDOPERIODO11",
                         "SALDOPERIODO12"}},
    {"MA_VELM_CTAS_PRINCIPALES", {"CODIGO_VELM", "CUENTA"}},
    {"MA_VELM_CONTROL", {"CODIGO_VELM", "NOMBRE_GRUPO", "NOMBRE_SUBGRUPO", "PERIODO", "CUENTA", "MES_OPERATIVO",
                         "NUMERO ASIENTO", "FECHA", "TIPO_REG", "IMPORTE", "Importe_Dif", "DEBE-HABER"}},
    {"MA_VELM_PROYECTADO", {"ID", "NOMBRE", "Codigo_Velm", "Periodo_Fin", "COLUMNA1", "Grupo"}},
    {"V_TA_CAJAS", {"IDCAJAS", "DESCRIPCION"}},
    {"V_TA_BANCOS", {"IDBANCO", "DESCRIPCION"}},
    {"V_TA_DEPOSITO", {"Descripcion", "IdDeposito", "UnidadNegocio"}},
    {"V_TA_FAMILIAS", {"IdFamilia", "Descripcion"}},
    {"VT_TA_CPTE", {"Codigo", "Descripcion"}},
    {"AC_CUENTASDIARIO", {"CODIGO", "DESCRIPCION"}},
    {"AC_CUENTASDIARIO_CCOSTO", {"CODIGO", "DESCRIPCION"}},
};

QStringList ColumnasDe(QSqlDatabase& db, const QString& tabla) {
  QSqlQuery q = Consultar(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabla));
  QStringList nombres;
  while (q.next()) nombres << q.value(0).toString();
  return nombres;
}

// A missing table ends the test at once, since ASSERT returns from it; missing columns are only
// recorded, so one run names all those a table lacks.
TEST(Esquema, CadaTablaTieneLasColumnasQueElProgramaUsa) {
  TempDatabase base;
  for (const Columnas& e : kEsperadas) {
    const QStringList reales = ColumnasDe(base.Db(), QString::fromLatin1(e.tabla));
    ASSERT_FALSE(reales.isEmpty()) << "no existe " << e.tabla;
    for (const QString& c : e.columnas)
      EXPECT_TRUE(reales.contains(c, Qt::CaseInsensitive)) << e.tabla << "." << c.toStdString();
  }
}

// The kind of value the program reads from the columns it computes with: amounts as
// exact money, dates as dates, flags as Booleans, numbers as numbers, codes as text.
TEST(Esquema, LasColumnasQueElProgramaCalculaTienenSuTipo) {
  // tipo is what the recordset must report for the column. WHERE 1 = 0 below returns no rows, so
  // that type cannot come from a stored value and has to be worked out without one.
  struct Caso {
    const char* tabla;
    const char* columna;
    ado::DataType tipo;
  };
  // tabla goes into the statement as it stands, while the column is put in brackets there. A table
  // name with a hyphen must therefore bring its own: [MA_VELM-DETALLE] without them would be a
  // syntax error after FROM.
  const Caso casos[] = {
      {"MV_ASIENTOS", "IMPORTE", ado::adCurrency},
      {"MV_ASIENTOS", "Cabimporte", ado::adCurrency},
      {"MV_ASIENTOS", "FECHA", ado::adDBTimeStamp},
      {"MV_ASIENTOS", "MES_OPERATIVO", ado::adInteger},
      {"MV_ASIENTOS", "NUMERO ASIENTO", ado::adInteger},
      {"MV_ASIENTOS", "ESRESUMEN", ado::adInteger},
      {"MV_ASIENTOS", "ES_SALDO_APERTURA", ado::adInteger},
      {"MV_ASIENTOS", "PERIODO", ado::adVarChar},
      {"MV_ASIENTOS", "TIPO_REG", ado::adChar},
      {"MV_ASIENTOS", "DEBE-HABER", ado::adChar},
      {"MV_EJERCICIOS", "PERIODO", ado::adInteger},
      {"MV_EJERCICIOS", "Fecha Desde", ado::adDBTimeStamp},
      {"MV_EJERCICIOS", "fecha hasta", ado::adDBTimeStamp},
      {"MA_CUENTAS", "TITULO", ado::adBoolean},
      {"MA_CUENTAS", "DADA_DE_BAJA", ado::adInteger},
      {"[MA_VELMAR]", "MODIFICADO", ado::adBoolean},
      {"[MA_VELMAR]", "Periodo 1", ado::adVarChar},
      {"[MA_VELM-DETALLE]", "SALDOPERIODO1", ado::adCurrency},
      {"[MA_VELM-DETALLE]", "SALDOPERIODO12", ado::adCurrency},
      {"[MA_VELM-DETALLE]", "ID", ado::adInteger},
      {"MA_VELM_CONTROL", "IMPORTE", ado::adCurrency},
      {"MA_VELM_CONTROL", "Importe_Dif", ado::adCurrency},
      {"MA_VELM_CONTROL", "FECHA", ado::adDBTimeStamp},
      {"MA_VELM_CONTROL", "CODIGO_VELM", ado::adVarChar},
      {"MA_VELM_PROYECTADO", "Grupo", ado::adBoolean},
      {"TA_USUARIOS", "Administrador", ado::adInteger},
  };
  TempDatabase base;
  for (const Caso& c : casos) {
    // The expectation below compares only two type codes, so the trace is what tells which table
    // and column failed.
    SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT [%1] FROM %2 WHERE 1 = 0").arg(QLatin1String(c.columna), QLatin1String(c.tabla)),
            &base.Cn());
    EXPECT_EQ(rs.Fields()[0].Type(), c.tipo);
  }
  // The control rows hold the definition's values whole: as wide as its tables.
  ado::Recordset control;
  control.Open(QStringLiteral("MA_VELM_CONTROL"), &base.Cn());
  // The expected widths are fixed numbers, so changing the size of one of these columns means
  // changing this test as well.
  EXPECT_EQ(control.Fields()["CODIGO_VELM"].DefinedSize(), 10);
  EXPECT_EQ(control.Fields()["NOMBRE_GRUPO"].DefinedSize(), 60);
  EXPECT_EQ(control.Fields()["NOMBRE_SUBGRUPO"].DefinedSize(), 60);
  EXPECT_EQ(control.Fields()["CUENTA"].DefinedSize(), 20);
}

// Both ways of quoting are tried with changed case: brackets, needed for the hyphen, and double
// quotes, needed for the blank in "PERIODO 1". The tables of a new database are empty, and COUNT
// still gives one row holding 0, so Valor has a value to read.
TEST(Esquema, LasTablasSeNombranSinDistinguirMayusculas) {
  TempDatabase base;
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM [ma_velm-grupo]")).toInt(), 0);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(\"PERIODO 1\") FROM ma_velmar")).toInt(), 0);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(saldoperiodo12) FROM [MA_VELM-DETALLE]")).toInt(), 0);
}

// Every text column ignores letter case and trailing blanks; every date column
// orders dates whatever form they were written in.
TEST(Esquema, ColumnasDeTextoYFechaLlevanSuIntercalacion) {
  TempDatabase base;
  sqlite3* h = Handle(base.Db());
  // Only real tables are walked. Views are left out by their type, and SQLite's own bookkeeping
  // tables by their name.
  QSqlQuery tablas = Consultar(base.Db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                         "name NOT LIKE 'sqlite_%'"));
  int textos = 0, fechas = 0;
  while (tablas.next()) {
    // The C call below takes char pointers, so the UTF-8 bytes are kept in named arrays that
    // outlive it.
    const QByteArray tabla = tablas.value(0).toString().toUtf8();
    QSqlQuery cols = Consultar(base.Db(), QStringLiteral("SELECT name, type FROM pragma_table_info('%1')")
                                              .arg(QString::fromUtf8(tabla)));
    while (cols.next()) {
      const QByteArray columna = cols.value(0).toString().toUtf8();
      const QString tipo = cols.value(1).toString().toUpper();
      const char* declarado = nullptr;
      // Filled in with a string that SQLite owns, so it is not to be freed. For a column declared
      // without a collation SQLite reports "BINARY", which makes the comparisons below fail as
      // they should.
      const char* intercalacion = nullptr;
      // The null database name makes SQLite look in every attached database, and the three nulls
      // at the end stand for details this test does not need: not null, primary key and
      // autoincrement.
      ASSERT_EQ(sqlite3_table_column_metadata(h, nullptr, tabla.constData(), columna.constData(), &declarado,
                                              &intercalacion, nullptr, nullptr, nullptr),
                SQLITE_OK);
      // TEXT must match the whole type. Were it searched for like CHAR, "DATETIME TEXT" would land
      // here and be asked for the TEXTO collation instead of FECHA. VARCHAR and CHAR with any
      // length are caught by the search.
      if (tipo.contains(QLatin1String("CHAR")) || tipo == QLatin1String("TEXT")) {
        EXPECT_STREQ(intercalacion, "TEXTO") << tabla.constData() << "." << columna.constData();
        ++textos;
      } else if (tipo == QLatin1String("DATETIME TEXT")) {
        // This type is matched whole too, so any other spelling that starts with DATE, "DATE TEXT"
        // included, falls to the last branch and is reported.
        EXPECT_STREQ(intercalacion, "FECHA") << tabla.constData() << "." << columna.constData();
        ++fechas;
      } else if (tipo.startsWith(QLatin1String("DATE"))) {
        // Without the TEXT word SQLite would turn a 'yyyymmdd' date into a number.
        ADD_FAILURE() << tabla.constData() << "." << columna.constData() << " is declared " << tipo.toStdString();
      }
    }
  }
  // The loop checks nothing when the catalog query returns no rows. These lower bounds make such
  // an empty run fail, and do not need updating as columns are added.
  EXPECT_GT(textos, 100);
  EXPECT_GT(fechas, 5);
}

TEST(Esquema, ClavesDeConfiguracionSinDistinguirMayusculasNiBlancosFinales) {
  TempDatabase base;
  Consultar(base.Db(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DIGITOS_CAPITULO', '1')"));
  // The literal has no collation of its own, so the comparison uses that of the CLAVE column. That
  // is why 'Digitos_Capitulo' finds the row stored in capitals with no UPPER or TRIM in the
  // statement.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'Digitos_Capitulo'"))
                .toString(),
            QStringLiteral("1"));
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'digitos_capitulo  '"))
                .toInt(),
            1);
  // The key is the table's key under the same comparison.
  QSqlQuery q(base.Db());
  // The refusal is the expected result, so exec is called directly and its return value tested.
  // Under a comparison by bytes, 'digitos_capitulo' and 'DIGITOS_CAPITULO' would be two keys and
  // the insert would succeed.
  EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('digitos_capitulo', '2')")));
}

TEST(Esquema, DiarioGeneralConCuatroBlancosIgualAlTextoVacio) {
  TempDatabase base;
  // TIPO_REG and the three flags are left out on purpose, so the counts below depend on the
  // columns' defaults.
  Consultar(base.Db(), QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, "
                                      "FECHA, \"DEBE-HABER\", IMPORTE) VALUES ('2025', 3, 1, '1101', "
                                      "'2025-03-01 00:00:00', 'D', 10)"));
  // A NULL default would never equal '' and the count would be 0. Blanks do equal it, because
  // trailing blanks are ignored in the comparison.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TIPO_REG = ''")).toInt(), 1);
  // Lines written without the flags the balance rebuild selects on count as ordinary lines.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ESRESUMEN = 0 AND "
                                            "ES_SALDO_APERTURA = 0 AND EsAjuste = 0"))
                .toInt(),
            1);
}

TEST(Esquema, FechasEnCualquierFormaSeOrdenanCronologicamente) {
  TempDatabase base;
  // Day-first and year-first forms are mixed, with and without a time. 01/02/2025 tells the
  // reading apart: it is 1 February, after 20 January; read month first it would be 2 January,
  // before it.
  const char* fechas[] = {"15/03/2025", "2025-01-20 00:00:00", "01/12/2024", "01/02/2025 10:30"};
  // Numbers the rows from 1 in the order of the array, so an entry number says which date the row
  // was given.
  int i = 0;
  for (const char* f : fechas)
    Consultar(base.Db(), QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, "
                                        "FECHA, \"DEBE-HABER\", IMPORTE) VALUES ('2025', 1, %1, '1', '%2', 'D', 1)")
                             .arg(++i)
                             .arg(QLatin1String(f)));
  QSqlQuery q = Consultar(base.Db(), QStringLiteral("SELECT \"NUMERO ASIENTO\" FROM MV_ASIENTOS ORDER BY FECHA"));
  QList<int> orden;
  while (q.next()) orden << q.value(0).toInt();
  // 1 December 2024, 20 January, 1 February and 15 March 2025. Sorted as plain text the same rows
  // would come out as 4, 3, 1, 2.
  EXPECT_EQ(orden, (QList<int>{3, 2, 4, 1}));
  // The bound is compared as a date too: row 4, at 10:30 on that very day, and row 1 in March pass
  // it. The year-first row 2 stays out, although as plain text '2025-...' is greater than
  // '01/...'.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA >= '01/02/2025'")).toInt(), 2);
}

TEST(Esquema, SubgrupoConCatorceBlancosDePorOmision) {
  TempDatabase base;
  // Names only the code, group and subgroup, so everything read back below was filled in by the
  // table.
  Consultar(base.Db(), QStringLiteral("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO) "
                                      "VALUES ('X', '01 - G', '01 - S')"));
  // This comparison happens in C++, where the column's collation has no say, so exactly fourteen
  // blanks must be stored. Thirteen would fail here, yet pass in SQL that ignores trailing blanks.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT CUENTA FROM [MA_VELM-DETALLE]")).toString(), QString(14, ' '));
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT SALDOPERIODO7 FROM [MA_VELM-DETALLE]")).toInt(), 0);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT ID FROM [MA_VELM-DETALLE]")).toInt(), 1);
  // Trimming reduces the blanks to an empty text, so a subgroup row without an account can be
  // selected this way. A NULL would stay NULL through both trims and not be counted.
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CUENTA)) = ''"))
                .toInt(),
            1);
}

TEST(Esquema, ProyeccionGuardaLasColumnasEnSuLugar) {
  TempDatabase base;
  const QStringList columnas = ColumnasDe(base.Db(), QStringLiteral("MA_VELM_PROYECTADO"));
  // Six is the smallest layout the checks below can accept: four leading columns, one COLUMNA and
  // Grupo. It also has to come first, because columnas[3] and last() need a list that is long
  // enough.
  ASSERT_GE(columnas.size(), 6);
  EXPECT_EQ(columnas[3], QStringLiteral("Periodo_Fin"));
  // Label column, the widest projection's months and the Total column.
  int n = 0;
  // COLUMNA1 stands at index 4, hence i - 3: index 17 must be COLUMNA14. The count stops at the
  // first name out of sequence, so a gap after COLUMNA9 leaves n at 9.
  for (int i = 4; i < columnas.size() && columnas[i] == QStringLiteral("COLUMNA%1").arg(i - 3); ++i) ++n;
  EXPECT_GE(n, 14);
  EXPECT_EQ(columnas.last(), QStringLiteral("Grupo"));
  // The five others are the four columns before COLUMNA1 and Grupo at the end. With fourteen
  // numbered columns the table has 19, and 19 - 5 = 14; a stray column between the last COLUMNA
  // and Grupo breaks the equality.
  EXPECT_EQ(n, columnas.size() - 5);
}

// Both names are put into the statements without quotes, so they must be plain identifiers.
struct Sinonimo {
  const char* sinonimo;
  const char* objeto;
};

TEST(Esquema, SinonimosDeConfidencialidadMuestranLasFilasDeSuObjeto) {
  TempDatabase demo(TempDatabase::ConDemo);
  const Sinonimo sinonimos[] = {
      {"SS_MA_CUENTAS", "MA_CUENTAS"},
      {"SS_MV_ASIENTOS", "MV_ASIENTOS"},
      {"SS_V_TA_DEPOSITO", "V_TA_DEPOSITO"},
      {"SS_V_TA_FAMILIAS", "V_TA_FAMILIAS"},
      {"SS_V_TA_CAJAS", "V_TA_CAJAS"},
      {"SS_AC_CUENTASDIARIO", "AC_CUENTASDIARIO"},
      {"SS_AC_CUENTAS_DIARIO_CCOSTO", "AC_CUENTASDIARIO_CCOSTO"},
  };
  // The loop requires every object to show at least one row; this gives TA_FAMILIAS one before
  // anything is counted.
  Consultar(demo.Db(), QStringLiteral("INSERT INTO TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('01', 'Varios')"));
  for (const Sinonimo& s : sinonimos) {
    const QString sin = QString::fromLatin1(s.sinonimo), obj = QString::fromLatin1(s.objeto);
    const int filas = Valor(demo.Db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(obj)).toInt();
    // Without rows the comparisons that follow would hold trivially, zero against zero.
    EXPECT_GT(filas, 0) << s.objeto;
    // The count and the difference need each other. If the object holds A and B, a synonym showing
    // A, B and C leaves nothing after EXCEPT, and only the count, 3 against 2, gives it away; one
    // showing A and C has the right count, and EXCEPT finds B.
    EXPECT_EQ(Valor(demo.Db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(sin)).toInt(), filas) << s.sinonimo;
    EXPECT_EQ(Valor(demo.Db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM %1 EXCEPT SELECT * FROM %2)")
                                   .arg(obj, sin))
                  .toInt(),
              0)
        << s.sinonimo;
    // EXCEPT pairs columns by position and takes no notice of their names, so names and order are
    // compared separately.
    EXPECT_EQ(ColumnasDe(demo.Db(), sin), ColumnasDe(demo.Db(), obj)) << s.sinonimo;
  }
  // A synonym follows its table: a new row shows at once.
  Consultar(demo.Db(), QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('99999999999', 'Nueva')"));
  EXPECT_EQ(Valor(demo.Db(), QStringLiteral("SELECT DESCRIPCION FROM SS_MA_CUENTAS WHERE CODIGO = '99999999999'"))
                .toString(),
            QStringLiteral("Nueva"));
}

TEST(Esquema, CrearArchivoNoPisaUnaBaseExistente) {
  TempDatabase base;
  // base already has its file at this path and keeps it open, so the call meets an existing
  // database and must throw.
  EXPECT_THROW(EsquemaEmbebido::CrearArchivo(base.Path(), false), VbError);
  // Throwing is not enough: a file emptied before the error would also pass the line above. The
  // catalog must still list the schema's objects.
  EXPECT_GT(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 30);
}

}  // namespace
