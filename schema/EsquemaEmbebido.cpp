#include "schema/EsquemaEmbebido.h"

#include "platform/ado/SqlText.h"
#include "platform/util/VbError.h"

#include <QFile>
#include <QFileInfo>

// Resources of a static library must be registered by hand, outside any namespace.
static void IniciarRecursosEsquema() { Q_INIT_RESOURCE(schema); }

namespace EsquemaEmbebido {

namespace {

// The schema's versions. A company file records the version it was built or last
// brought up to (SQLite's user_version); opening an older file runs the later steps
// in one transaction, so a file made before a subsystem existed gains its tables
// with its data kept. A new subsystem adds its tables as a new step at the end;
// a step, once released, never changes.
struct PasoVersion {
  int version;
  std::initializer_list<const char*> archivos;
};

const PasoVersion kPasos[] = {
    {1,
     {":/schema/sql/01_contabilidad.sql", ":/schema/sql/02_acceso.sql", ":/schema/sql/03_velmar.sql",
      ":/schema/sql/04_vistas.sql", ":/schema/sql/07_entries.sql", ":/schema/sql/12_purges.sql",
      ":/schema/sql/13_publications.sql"}},
    {2, {":/schema/sql/05_velmar_control.sql"}},
    {3, {":/schema/sql/08_assets.sql"}},
    {4, {":/schema/sql/09_auxledgers.sql"}},
    {5, {":/schema/sql/06_proyeccion.sql"}},
    {6, {":/schema/sql/11_rangos_datos.sql"}},
    {7, {":/schema/sql/11_copiadores.sql"}},
    {8, {":/schema/sql/10_interfaces.sql"}},
    {9, {":/schema/sql/10_importacion_cuentas.sql"}},
    {10, {":/schema/sql/09_auxledgers_largos.sql"}},
    {11, {":/schema/sql/14_talonarios.sql"}},
    {12, {":/schema/sql/09_auxledgers_corridas.sql"}},
    {13, {":/schema/sql/15_talonarios_contadores.sql"}},
    {14, {":/schema/sql/09_auxledgers_largos_bytes.sql"}},
    {15, {":/schema/sql/05_velmar_ejercicios.sql"}},
};

QStringList Leer(const char* nombre);

QStringList Leer(const char* nombre) {
  QFile f(QString::fromLatin1(nombre));
  if (!f.open(QIODevice::ReadOnly))
    throw VbError(VbErr::FileNotFound, QStringLiteral("No se encuentra el esquema %1").arg(nombre),
                  QStringLiteral("EsquemaEmbebido"));
  return SqlText::SplitStatements(QString::fromUtf8(f.readAll()));
}

}  // namespace

int VersionActual() { return std::prev(std::end(kPasos))->version; }

QStringList SentenciasDesde(int version) {
  IniciarRecursosEsquema();
  QStringList todas;
  for (const PasoVersion& paso : kPasos)
    if (paso.version > version)
      for (const char* nombre : paso.archivos) todas << Leer(nombre);
  return todas;
}

QStringList SentenciasDelPaso(int version) {
  IniciarRecursosEsquema();
  QStringList todas;
  for (const PasoVersion& paso : kPasos)
    if (paso.version == version)
      for (const char* nombre : paso.archivos) todas << Leer(nombre);
  return todas;
}

QString NombrePaso(int version) {
  QStringList nombres;
  for (const PasoVersion& paso : kPasos)
    if (paso.version == version)
      for (const char* nombre : paso.archivos) nombres << QFileInfo(QString::fromLatin1(nombre)).fileName();
  return nombres.join(QStringLiteral(", "));
}

QStringList Sentencias() {
  static const QStringList sentencias = SentenciasDesde(0);
  return sentencias;
}

QString SentenciaVersion(int version) { return QStringLiteral("PRAGMA user_version = %1").arg(version); }

}  // namespace EsquemaEmbebido
