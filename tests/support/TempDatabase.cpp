#include "TempDatabase.h"

#include "platform/ado/EmbeddedFiles.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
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

void QuitarSoloEmbebido(const QString& path) {
  const QString nombre = QStringLiteral("velmar-servidor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(path);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    SqliteDialect::Install(db);  // dropping a column reparses the schema and its collations
    QSqlQuery q(db);
    for (const char* sql : kSoloEmbebido)
      if (!q.exec(QString::fromLatin1(sql)))
        throw std::runtime_error(std::string(sql) + ": " + q.lastError().text().toStdString());
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre);
}

// Building the demo company for every test would cost more than the tests; each
// kind of file is built once per run and copied.
QString Plantilla(TempDatabase::Contenido contenido) {
  static QTemporaryDir carpeta;
  const bool demo = contenido != TempDatabase::SoloEsquema;
  const QString path = carpeta.filePath(contenido == TempDatabase::ServidorDemo ? QStringLiteral("servidor.db")
                                        : demo                                  ? QStringLiteral("demo.db")
                                                                                : QStringLiteral("vacia.db"));
  if (QFile::exists(path)) return path;
  if (contenido == TempDatabase::ServidorDemo) {
    if (!QFile::copy(Plantilla(TempDatabase::ConDemo), path)) throw std::runtime_error("cannot copy the demo company");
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
  if (contenido == ServidorDemo) ado::SimulateServerFile(path_);
}

TempDatabase::~TempDatabase() {
  cn_.reset();
  if (!nombreQt_.isEmpty()) {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombreQt_);
  }
}

QString TempDatabase::ConnectionString() const {
  return QStringLiteral("Provider=SQLOLEDB;Data Source=") + path_;
}

QSqlDatabase& TempDatabase::Db() {
  if (nombreQt_.isEmpty()) {
    nombreQt_ = QStringLiteral("velmar-prueba-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreQt_);
    db_.setDatabaseName(path_);
    if (!db_.open()) throw std::runtime_error(db_.lastError().text().toStdString());
    SqliteDialect::Install(db_);
  }
  return db_;
}

namespace prueba {

QSqlQuery Consultar(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  return q;
}

QVariant Valor(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q = Consultar(db, sql);
  return q.next() ? q.value(0) : QVariant();
}

QStringList Tabla(QSqlDatabase& db, const QString& tabla, const QStringList& sin) {
  QSqlQuery q = Consultar(db, QStringLiteral("SELECT * FROM ") + tabla);
  const QSqlRecord campos = q.record();
  QStringList filas;
  while (q.next()) {
    QStringList fila;
    for (int i = 0; i < campos.count(); ++i) {
      if (sin.contains(campos.fieldName(i), Qt::CaseInsensitive)) continue;
      const QVariant v = q.value(i);
      fila << campos.fieldName(i).toUpper() + QLatin1Char('=') + (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    filas << fila.join(QLatin1Char('|'));
  }
  filas.sort();
  return filas;
}

}  // namespace prueba
