// The entry points that work through a program connection.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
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
  if (conDemo) DemoEmpresa::Cargar(cn);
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
    cn.BeginTrans();
    ado::LengthCheckTriggers(cn);
    cn.CommitTrans();
    cn.Close();
  } catch (...) {
    QSqlDatabase::removeDatabase(nombre);
    QFile::remove(path);
    throw;
  }
}

void Registrar() {
  ado::SetEmbeddedCreator([](ado::Connection& c) { Crear(c, true); });
}

}  // namespace EsquemaEmbebido

namespace DemoEmpresa {

void Cargar(ado::Connection& cn) {
  cn.BeginTrans();
  try {
    Contenido(cn.Database());
    cn.CommitTrans();
  } catch (...) {
    cn.RollbackTrans();
    throw;
  }
}

}  // namespace DemoEmpresa

namespace GeneradorDiario {

int Generar(ado::Connection& cn, int lineas, int anio, unsigned seed) {
  cn.BeginTrans();
  try {
    const int escritas = Generar(cn.Database(), lineas, anio, seed);
    cn.CommitTrans();
    return escritas;
  } catch (...) {
    cn.RollbackTrans();
    throw;
  }
}

}  // namespace GeneradorDiario
