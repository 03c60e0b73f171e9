/*
 * Gives a test its own SQLite file by copying a template that is built once per run, so a test can
 * write freely without changing what the next one gets. The empty and demo templates come from the
 * embedded schema, and the server one is a copy of the demo template with the embedded-only
 * objects and columns taken out. The constructor copies the template into the fixture's folder,
 * connections open on first use, and the destructor closes them before the folder goes. Setup
 * failures throw, while the read helpers at the end report a failed statement as a test failure
 * and return whatever the query holds.
 */
#include "TempDatabase.h"

#include "platform/ado/EmbeddedFiles.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

// What only the embedded file's schema steps add (ARCHITECTURE.md keeps the list),
// taken away from the demo company: the receipt books and the view that joins them
// to the voucher types' counters, with its triggers; the counters of letter R;
// the work tables' run marks. The suite's own view of voucher types shows each
// type as one book with the counters of TA_COMPROBANTES.
const char* const kSoloEmbebido[] = {
    "DROP TABLE AUX_CORRIDAS",
    "DROP TRIGGER V_TA_CPTE_ALTA",
    "DROP TRIGGER V_TA_CPTE_CAMBIO",
    "DROP TRIGGER V_TA_CPTE_BAJA",
    "DROP VIEW V_TA_CPTE",
    "DROP TABLE TA_TALONARIOS",
    "ALTER TABLE TA_COMPROBANTES DROP COLUMN R_SUC_DEFAULT",
    "ALTER TABLE TA_COMPROBANTES DROP COLUMN R_ULTIMO_NRO",
    "ALTER TABLE TA_COMPROBANTES DROP COLUMN R_NRO_DESDE",
    "ALTER TABLE TA_COMPROBANTES DROP COLUMN R_NRO_HASTA",
    "CREATE VIEW V_TA_CPTE AS SELECT CODIGO, '   1' AS UNEGOCIO, 1 AS TALONARIO, DESCRIPCION, NULL AS Externo, "
    "LETRAS AS Letras, ModificaNumeracion, "
    "A_SUC_DEFAULT, A_ULTIMO_NRO, CASE WHEN A_NRO_HASTA > 0 THEN A_NRO_HASTA ELSE 99999999 END AS A_NRO_HASTA, NULL AS VenceA, "
    "B_SUC_DEFAULT, B_ULTIMO_NRO, CASE WHEN B_NRO_HASTA > 0 THEN B_NRO_HASTA ELSE 99999999 END AS B_NRO_HASTA, NULL AS VenceB, "
    "C_SUC_DEFAULT, C_ULTIMO_NRO, CASE WHEN C_NRO_HASTA > 0 THEN C_NRO_HASTA ELSE 99999999 END AS C_NRO_HASTA, NULL AS VenceC, "
    "E_SUC_DEFAULT, E_ULTIMO_NRO, CASE WHEN E_NRO_HASTA > 0 THEN E_NRO_HASTA ELSE 99999999 END AS E_NRO_HASTA, NULL AS VenceE, "
    "M_SUC_DEFAULT, M_ULTIMO_NRO, CASE WHEN M_NRO_HASTA > 0 THEN M_NRO_HASTA ELSE 99999999 END AS M_NRO_HASTA, NULL AS VenceM, "
    "X_SUC_DEFAULT, X_ULTIMO_NRO, CASE WHEN X_NRO_HASTA > 0 THEN X_NRO_HASTA ELSE 99999999 END AS X_NRO_HASTA, NULL AS VenceX "
    "FROM TA_COMPROBANTES",
};

// Columns the embedded schema adds to tables of the suite (ARCHITECTURE.md keeps the
// list), taken away too. A key column cannot be dropped in place: its table is made
// again without it, with its indexes and triggers.
const char* const kColumnasSoloEmbebido[][2] = {
    {"MV_ASIENTOS", "ID"},           {"MV_ASIENTOS", "Cotizacion"},     {"MV_ASIENTOSCCOSTO", "ID"},
    {"MA_SUBDIARIOS", "ID"},         {"TA_CUENTAS_COMPROBANTES", "ID"}, {"TA_RANGOS_DATOS_ADIC", "ID"},
    {"V_MV_CTROL_CPTE", "ID"},       {"V_MV_STOCK", "ID"},              {"MA_VELM_CONTROL", "ID"},
    {"AUX_MAYORES", "ID"},           {"AUX_SUBDIARIOS", "ID"},          {"AUX_SALDOSMENSUALES", "ID"},
    {"TA_INTERFACES_DETALLE", "ID"}, {"EQ_TC_INTERFACE", "ID"},         {"EQ_CTA_INTERFACE", "ID"},
    {"EQ_COND_INTERFACES", "ID"},    {"AUX_ERR", "ID"},                 {"V_MV_FALTANTES", "ID"},
    {"Control_Acceso", "Egreso"},    {"TA_USUARIOS", "NOMBRE_COMPLETO"},
};

}  // namespace

// The tables and views of the suite's own databases: the server fixture keeps them.
// Every other object the schema's steps make is the embedded file's alone, dropped
// above and named in ARCHITECTURE.md ("What only the embedded file has").
const QStringList& TempDatabase::TablasDeLaSuite() {
  // Built on the first call and handed out by reference, so a caller may keep the reference for
  // the rest of the run.
  static const QStringList tablas{
    "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO", "AUX_ERR", "AUX_MAYORES", "AUX_SALDOSMENSUALES",
    "AUX_SUBDIARIOS", "AUX_TOTALES", "AUX_TOTALES_DET", "CONTROL_MV_CALCULO", "C_MV_CPTE", "C_MV_CPTEINSUMOS",
    "C_MV_CPTETAREAS", "C_MV_CPTE_OBSERV", "Control_Acceso", "EQ_CONDIVA_IMPORTACION", "EQ_COND_INTERFACES",
    "EQ_CTA_INTERFACE", "EQ_TC_INTERFACE", "MA_BIENES", "MA_BIENES_NOVEDADES", "MA_CUENTAS", "MA_CUENTASADIC",
    "MA_INDAJUSTE", "MA_POSICIONES", "MA_SUBDIARIOS", "MA_SUBDIARIOSCOMPROBANTES", "MA_VELM-DETALLE",
    "MA_VELM-GRUPO", "MA_VELMAR", "MA_VELM_CONTROL", "MA_VELM_CTAS_PRINCIPALES", "MA_VELM_PROYECTADO",
    "MV_APLICACION", "MV_ASIENTOS", "MV_ASIENTOSCCOSTO", "MV_CALCULO_BIENES", "MV_CONTROL_AS_RES",
    "MV_EJERCICIOS", "SS_AC_CUENTASDIARIO", "SS_AC_CUENTAS_DIARIO_CCOSTO", "SS_MA_CUENTAS", "SS_MV_ASIENTOS",
    "SS_V_TA_CAJAS", "SS_V_TA_DEPOSITO", "SS_V_TA_FAMILIAS", "TA_BANCOS", "TA_CAJAS", "TA_CCOSTO",
    "TA_COMPROBANTES", "TA_CONDIVA", "TA_CONFIGURACION", "TA_COTIZACION", "TA_CUENTAS_COMPROBANTES",
    "TA_DEPOSITO", "TA_FAMILIAS", "TA_IMPORTACUENTAS", "TA_IMPORTACUENTASDETALLE", "TA_INTERFACES",
    "TA_INTERFACES_DETALLE", "TA_MENU", "TA_PUBLICACIONES", "TA_RANGOS_DATOS_ADIC", "TA_TAREAS",
    "TA_TITCOPIADORES", "TA_USUARIOS", "TA_VISTAS", "TESTIGO_RECEPCION", "VT_TA_CPTE",
    "V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS", "V_MV_CPTE", "V_MV_CPTEDOC", "V_MV_CPTEINSUMOS",
    "V_MV_CPTETAREAS", "V_MV_CPTE_OBSERV", "V_MV_CTROL_CPTE", "V_MV_FALTANTES", "V_MV_STOCK", "V_TA_BANCOS",
    "V_TA_CAJAS", "V_TA_CPTE", "V_TA_DEPOSITO", "V_TA_FAMILIAS",
  };
  return tablas;
}

namespace {

// Running a statement on a query discards the rows it held. Callers that loop over a result
// therefore collect the rows first and change the schema afterwards.
void Ejecutar(QSqlQuery& q, const QString& sql) {
  if (!q.exec(sql)) throw std::runtime_error(sql.toStdString() + ": " + q.lastError().text().toStdString());
}

// A trigger of the table without its check of the column (the length checks name
// every text column); empty when it checks nothing else.
QString TriggerSin(QString sql, const QString& columna) {
  // Matches the three spellings a trigger may use for the column: NEW."X", NEW.[X] and NEW.X. The
  // name is escaped because it goes into a pattern.
  const QString nombre = QStringLiteral("NEW\\.(?:\"%1\"|\\[%1\\]|%1)").arg(QRegularExpression::escape(columna));
  const auto re = [](const QString& patron) {
    return QRegularExpression(patron, QRegularExpression::CaseInsensitiveOption);
  };
  // Takes out the whole parenthesised length check, whatever its two limits are, but leaves the OR
  // that joined it to its neighbours.
  sql.remove(re(QStringLiteral("\\(length\\(CAST\\(%1 AS BLOB\\)\\) > \\d+ AND length\\(rtrim\\(%1, ' '\\)\\) > \\d+\\)")
                    .arg(nombre)));
  // The next three replacements mend that OR. With checks A, B and C, losing A leaves "WHEN OR
  // (B)", which becomes "WHEN (B)"; losing B leaves "(A) OR OR (C)", which becomes "(A) OR (C)";
  // losing C leaves "(B) OR BEGIN", which becomes "(B) BEGIN".
  sql.replace(re(QStringLiteral("\\bWHEN\\s+OR\\s+")), QStringLiteral("WHEN "));
  sql.replace(re(QStringLiteral("\\s+OR\\s+OR\\s+")), QStringLiteral(" OR "));
  sql.replace(re(QStringLiteral("\\s+OR\\s+BEGIN\\b")), QStringLiteral(" BEGIN"));
  // Nothing between WHEN and BEGIN means this was the trigger's one condition, so there is no
  // trigger left to make.
  if (sql.contains(re(QStringLiteral("\\bWHEN\\s+BEGIN\\b")))) return QString();
  // A use of the column in another shape, for example in the trigger's body, stops the build here
  // with the column's name instead of leaving a trigger that refers to a missing column.
  if (sql.contains(re(nombre))) throw std::runtime_error(sql.toStdString() + ": still names " + columna.toStdString());
  return sql;
}

// Saves the SQL of the table's triggers and indexes, takes the column out, then puts back what
// still applies. An ordinary column is dropped in place; a key column means copying the table. The
// names go into the SQL as they are, and the sqlite_master lookup compares the table name with its
// exact case.
void QuitarColumna(QSqlDatabase& db, const QString& tabla, const QString& columna) {
  QSqlQuery q(db);
  Ejecutar(q, QStringLiteral("SELECT pk FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE").arg(tabla, columna));
  if (!q.next()) throw std::runtime_error((tabla + QLatin1Char('.') + columna).toStdString() + ": no such column");
  // pk is 0 for a column outside the primary key and its position in the key, from 1, for one
  // inside it.
  const bool clave = q.value(0).toInt() != 0;
  QString crear;
  QStringList indices, disparadores, columnas;
  // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have no SQL. They are left out
  // because CREATE TABLE makes them again.
  Ejecutar(q, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = '%1' AND sql IS NOT NULL").arg(tabla));
  // Triggers are stored in pairs, name then SQL, so the later loops step by two: from 0 for the
  // names, from 1 for the SQL.
  while (q.next()) {
    const QString tipo = q.value(0).toString();
    if (tipo == QLatin1String("table")) crear = q.value(2).toString();
    else if (tipo == QLatin1String("trigger")) disparadores << q.value(1).toString() << q.value(2).toString();
    else indices << q.value(2).toString();
  }
  // SQLite refuses to drop a column that a trigger still names, so the triggers go first.
  for (qsizetype i = 0; i < disparadores.size(); i += 2)
    Ejecutar(q, QStringLiteral("DROP TRIGGER \"%1\"").arg(disparadores[i]));
  if (!clave) {
    Ejecutar(q, QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(tabla, columna));
  } else {
    // The remaining columns are listed by name and quoted, so the copy below reads and writes them
    // in the same order.
    Ejecutar(q, QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE name <> '%2' COLLATE NOCASE").arg(tabla, columna));
    while (q.next()) columnas << QLatin1Char('"') + q.value(0).toString() + QLatin1Char('"');
    // The comma after the definition is part of the match, so the column list that remains still
    // parses.
    const QRegularExpression definicion(
        QStringLiteral("\\b%1\\s+INTEGER\\s+PRIMARY\\s+KEY\\s+AUTOINCREMENT\\s*,").arg(columna),
        QRegularExpression::CaseInsensitiveOption);
    const QString nueva = QStringLiteral("SIN_") + tabla;
    QString sinColumna = crear;
    sinColumna.remove(definicion);
    // Anchored at the start, so the table's name changes in the heading alone and not where it
    // appears later in the definition.
    sinColumna.replace(QRegularExpression(QStringLiteral("^CREATE TABLE\\s+(\"%1\"|\\[%1\\]|%1)").arg(tabla),
                                          QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("CREATE TABLE \"%1\"").arg(nueva));
    if (sinColumna == crear || sinColumna.contains(definicion))
      throw std::runtime_error((tabla + QLatin1Char('.') + columna).toStdString() + ": key not made again");
    // The views over the table (the synonyms among them) keep their text: they read
    // the table made again under its old name.
    Ejecutar(q, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    Ejecutar(q, sinColumna);
    Ejecutar(q, QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\"")
                    .arg(nueva, columnas.join(QStringLiteral(", ")), tabla));
    Ejecutar(q, QStringLiteral("DROP TABLE \"%1\"").arg(tabla));
    // The old name is free only once the old table is dropped, hence create, copy, drop, rename.
    Ejecutar(q, QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(nueva, tabla));
    Ejecutar(q, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    // The saved SQL names the original table, and the index names were taken until that table was
    // dropped, so the indexes wait for the rename.
    for (const QString& sql : indices) Ejecutar(q, sql);
  }
  // Triggers come back last, when the table has its final name and shape.
  for (qsizetype i = 1; i < disparadores.size(); i += 2) {
    const QString sql = TriggerSin(disparadores[i], columna);
    if (!sql.isEmpty()) Ejecutar(q, sql);
  }
}

void QuitarSoloEmbebido(const QString& path) {
  // Qt keeps connection names for the whole process, so a fresh UUID avoids replacing a connection
  // in use.
  const QString nombre = QStringLiteral("velmar-servidor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(path);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    SqliteDialect::Install(db);  // dropping a column reparses the schema and its collations
    QSqlQuery q(db);
    // The array's order matters: the view goes before the table and columns it reads, and the
    // suite's V_TA_CPTE is created last, once its name is free.
    for (const char* sql : kSoloEmbebido)
      if (!q.exec(QString::fromLatin1(sql)))
        throw std::runtime_error(std::string(sql) + ": " + q.lastError().text().toStdString());
    for (const auto& [tabla, columna] : kColumnasSoloEmbebido)
      QuitarColumna(db, QString::fromLatin1(tabla), QString::fromLatin1(columna));
    db.close();
  }
  // Qt wants no handle or query of a connection alive when it is removed; the block above ends
  // their lives first.
  QSqlDatabase::removeDatabase(nombre);
}

// Building the demo company for every test would cost more than the tests; each
// kind of file is built once per run and copied.
QString Plantilla(TempDatabase::Contenido contenido) {
  // Static, so the templates last until the program ends and are then deleted with their folder.
  static QTemporaryDir carpeta;
  const bool demo = contenido != TempDatabase::SoloEsquema;
  const QString path = carpeta.filePath(contenido == TempDatabase::ServidorDemo ? QStringLiteral("servidor.db")
                                        : demo                                  ? QStringLiteral("demo.db")
                                                                                : QStringLiteral("vacia.db"));
  if (QFile::exists(path)) return path;
  if (contenido == TempDatabase::ServidorDemo) {
    // Calls itself once for the demo template, building it if needed, and works on a copy so that
    // demo.db keeps its full schema for ConDemo.
    if (!QFile::copy(Plantilla(TempDatabase::ConDemo), path)) throw std::runtime_error("cannot copy the demo company");
    // QFile::copy carries the source's permissions over, and the next step has to write to the
    // file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QuitarSoloEmbebido(path);
  } else {
    EsquemaEmbebido::CrearArchivo(path, demo);
  }
  return path;
}

}  // namespace

TempDatabase::TempDatabase(Contenido contenido) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  path_ = dir_.filePath(QStringLiteral("velmar.db"));
  if (!QFile::copy(Plantilla(contenido), path_)) throw std::runtime_error("cannot copy the database template");
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
  // Done before a connection exists, since both Cn() and Db() open the file on first use.
  if (contenido == ServidorDemo) ado::SimulateServerFile(path_);
}

// The program's connection goes first, through the deleter in the header, then the Qt handle. dir_
// is the first member declared and so the last destroyed, which removes the folder after both are
// closed. Queries a test got from Db() must be gone by then.
TempDatabase::~TempDatabase() {
  cn_.reset();
  if (!nombreQt_.isEmpty()) {
    db_.close();
    // Lets go of this object's own handle, which would otherwise still count as a use of the
    // connection.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreQt_);
  }
}

// The provider named is SQL Server's, while the data source is the path of the SQLite file.
QString TempDatabase::ConnectionString() const {
  return QStringLiteral("Provider=SQLOLEDB;Data Source=") + path_;
}

QSqlDatabase& TempDatabase::Db() {
  if (nombreQt_.isEmpty()) {
    // A non-empty name marks the handle as registered. It is set before opening, so the destructor
    // removes the connection even when opening throws.
    nombreQt_ = QStringLiteral("velmar-prueba-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreQt_);
    db_.setDatabaseName(path_);
    if (!db_.open()) throw std::runtime_error(db_.lastError().text().toStdString());
    // SQLite keeps collations and functions per connection, so this handle needs its own.
    SqliteDialect::Install(db_);
  }
  return db_;
}

namespace prueba {

// The failure is not fatal: the test goes on with a query that yields no rows, so Valor returns an
// invalid value and Tabla an empty list.
QSqlQuery Consultar(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  return q;
}

// A row holding NULL gives a null but valid QVariant, so isValid() tells it from no row.
QVariant Valor(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q = Consultar(db, sql);
  return q.next() ? q.value(0) : QVariant();
}

// The name is joined to the SQL as it is, so one with a hyphen, such as MA_VELM-GRUPO, must come
// already quoted.
QStringList Tabla(QSqlDatabase& db, const QString& tabla, const QStringList& sin) {
  QSqlQuery q = Consultar(db, QStringLiteral("SELECT * FROM ") + tabla);
  const QSqlRecord campos = q.record();
  QStringList filas;
  while (q.next()) {
    QStringList fila;
    for (int i = 0; i < campos.count(); ++i) {
      if (sin.contains(campos.fieldName(i), Qt::CaseInsensitive)) continue;
      const QVariant v = q.value(i);
      // Column names are put in capitals so that files declaring them in different case still
      // compare equal. NULL is spelled out to keep it apart from an empty text:
      // "CODIGO=FC|VENCEA=NULL" against "CODIGO=FC|VENCEA=".
      fila << campos.fieldName(i).toUpper() + QLatin1Char('=') + (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    filas << fila.join(QLatin1Char('|'));
  }
  // Repeated rows stay in the list, so a difference in their number also shows.
  filas.sort();
  return filas;
}

}  // namespace prueba
