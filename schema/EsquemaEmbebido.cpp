#include "schema/EsquemaEmbebido.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Resources of a static library must be registered by hand, outside any namespace.
static void IniciarRecursosEsquema() { Q_INIT_RESOURCE(schema); }

namespace EsquemaEmbebido {

namespace {

// The DDL files, in the order they run.
const char* const kArchivos[] = {
    ":/schema/sql/01_contabilidad.sql",
    ":/schema/sql/02_acceso.sql",
    ":/schema/sql/03_velmar.sql",
    ":/schema/sql/04_vistas.sql",
    ":/schema/sql/07_entries.sql",
    ":/schema/sql/12_purges.sql",
    ":/schema/sql/13_publications.sql",
};

}  // namespace

QStringList Sentencias() {
  static const QStringList sentencias = [] {
    IniciarRecursosEsquema();
    QStringList todas;
    for (const char* nombre : kArchivos) {
      QFile f(QString::fromLatin1(nombre));
      if (!f.open(QIODevice::ReadOnly))
        throw VbError(VbErr::FileNotFound, QStringLiteral("No se encuentra el esquema %1").arg(nombre),
                      QStringLiteral("EsquemaEmbebido"));
      todas << SqlText::SplitStatements(QString::fromUtf8(f.readAll()));
    }
    return todas;
  }();
  return sentencias;
}

void Crear(QSqlDatabase& db, bool conDemo) {
  const bool propia = db.transaction();
  QSqlQuery q(db);
  for (const QString& s : Sentencias()) {
    if (!q.exec(s)) {
      const QString error = q.lastError().text();
      if (propia) db.rollback();
      throw VbError(VbErr::Internal, error + QStringLiteral(" [") + s.left(60) + QStringLiteral("]"),
                    QStringLiteral("EsquemaEmbebido"));
    }
  }
  if (propia) db.commit();
  if (conDemo) DemoEmpresa::Cargar(db);
}

}  // namespace EsquemaEmbebido
