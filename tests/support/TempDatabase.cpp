#include "TempDatabase.h"

#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QUuid>
#include <stdexcept>

namespace {

// Building the demo company for every test would cost more than the tests; each
// kind of file is built once per run and copied.
QString Plantilla(TempDatabase::Contenido contenido) {
  static QTemporaryDir carpeta;
  const QString path = carpeta.filePath(contenido == TempDatabase::ConDemo ? QStringLiteral("demo.db")
                                                                           : QStringLiteral("vacia.db"));
  if (!QFile::exists(path)) EsquemaEmbebido::CrearArchivo(path, contenido == TempDatabase::ConDemo);
  return path;
}

}  // namespace

TempDatabase::TempDatabase(Contenido contenido) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  path_ = dir_.filePath(QStringLiteral("velmar.db"));
  if (!QFile::copy(Plantilla(contenido), path_)) throw std::runtime_error("cannot copy the database template");
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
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

}  // namespace prueba
