#pragma once
// What the work-table benchmarks share: the sizes asked for, a company file made
// afresh for a size, and the connection the program runs on.
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

namespace basebench {

// The journal sizes of the first argument ("100000,1000000" unless given).
inline QList<int> Tamanos(const QStringList& args) {
  QList<int> tamanos;
  for (const QString& t : (args.size() > 1 ? args[1] : QStringLiteral("100000,1000000")).split(QLatin1Char(',')))
    tamanos << t.toInt();
  return tamanos;
}

inline long Escalar(ado::Connection& cn, const QString& sql) {
  ado::Recordset rs = cn.Execute(sql);
  return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
}

// A new company file (schema and demo company) open on a connection of its own,
// with the embedded dialect, inside one transaction that Terminar commits.
class Preparacion {
 public:
  explicit Preparacion(const QString& archivo) {
    QFile::remove(archivo);
    EsquemaEmbebido::CrearArchivo(archivo, true);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparar"));
    db_.setDatabaseName(archivo);
    if (!db_.open()) throw std::runtime_error(db_.lastError().text().toStdString());
    SqliteDialect::Install(db_);
    db_.transaction();
  }
  ~Preparacion() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("preparar"));
  }
  Preparacion(const Preparacion&) = delete;
  Preparacion& operator=(const Preparacion&) = delete;

  QSqlDatabase& Db() { return db_; }
  void Ejecutar(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + QStringLiteral(": ") + sql).toStdString());
  }
  void Terminar() { db_.commit(); }

 private:
  QSqlDatabase db_;
};

// The program's connection on the file, through the embedded engine.
inline void Abrir(const QString& archivo) {
  gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
  if (!gDB().gOpenFlag) throw std::runtime_error("no se pudo abrir la base");
}

}  // namespace basebench
