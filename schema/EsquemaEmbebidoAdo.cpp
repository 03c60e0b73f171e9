// The entry points that work through a program connection.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace EsquemaEmbebido {

void Crear(ado::Connection& cn, bool conDemo) {
  for (const QString& s : Sentencias()) cn.Execute(s);
  cn.Execute(SentenciaVersion(VersionActual()));
  if (conDemo) DemoEmpresa::Cargar(cn);
}

namespace {

long LeerEntero(ado::Connection& cn, const QString& sql) {
  ado::Recordset rs = cn.Execute(sql);
  if (!rs.IsOpen() || rs.Eof()) return 0;
  return static_cast<long>(rs(0).Value().ToLong());
}

}  // namespace

void Actualizar(ado::Connection& cn) {
  if (cn.Kind() != ado::EngineKind::Sqlite) return;
  const long estampada = LeerEntero(cn, QStringLiteral("PRAGMA user_version"));
  long version = estampada;
  if (version == 0) {
    // Files made before the schema carried a version hold the first step's tables.
    const long tablas = LeerEntero(
        cn, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'MA_CUENTAS'"));
    if (tablas == 0) return;
    version = 1;
  }
  if (version > VersionActual())
    throw VbError(VbErr::Internal,
                  QStringLiteral("La base de datos fue preparada por una versión más nueva del programa "
                                 "(esquema %1; este programa conoce hasta el %2). Actualice el programa "
                                 "antes de usarla.")
                      .arg(version)
                      .arg(VersionActual()),
                  QStringLiteral("EsquemaEmbebido"));
  if (version == VersionActual() && estampada == version) return;
  ado::InTransaction(cn, [&] {
    for (const QString& s : SentenciasDesde(static_cast<int>(version))) cn.Execute(s);
    ado::LengthCheckTriggers(cn);
    cn.Execute(SentenciaVersion(VersionActual()));
  });
}

void CrearArchivo(const QString& path, bool conDemo) {
  if (QFileInfo::exists(path))
    throw VbError(VbErr::PathNotFound, QStringLiteral("El archivo %1 ya existe").arg(path),
                  QStringLiteral("EsquemaEmbebido"));
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString nombre = QStringLiteral("velmar-esquema-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  try {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
      db.setDatabaseName(path);
      if (!db.open())
        throw VbError(VbErr::PathNotFound, db.lastError().text(), QStringLiteral("EsquemaEmbebido"));
      SqliteDialect::Install(db);
      Crear(db, conDemo);
      db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    // The checks of text length that the program's connection gives the tables
    // it creates itself.
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
    ado::InTransaction(cn, [&] { ado::LengthCheckTriggers(cn); });
    cn.Close();
  } catch (...) {
    QSqlDatabase::removeDatabase(nombre);
    QFile::remove(path);
    throw;
  }
}

void Registrar() {
  ado::SetEmbeddedCreator([](ado::Connection& c) { Crear(c, true); });
  ado::SetEmbeddedUpgrader([](ado::Connection& c) { Actualizar(c); });
}

}  // namespace EsquemaEmbebido

namespace DemoEmpresa {

void Cargar(ado::Connection& cn) {
  ado::InTransaction(cn, [&] { Contenido(cn.Database()); });
}

}  // namespace DemoEmpresa

namespace GeneradorDiario {

int Generar(ado::Connection& cn, int lineas, int anio, unsigned seed) {
  return ado::InTransaction(cn, [&] { return Generar(cn.Database(), lineas, anio, seed); });
}

}  // namespace GeneradorDiario
