// The entry points that work through a program connection.
#include "platform/ado/Connection.h"
#include "platform/ado/EmbeddedFiles.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "schema/DemoEmpresa.h"
#include "schema/DemoMascaras.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/VbError.h"

#include <QFileInfo>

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

// The user learns which step stopped the upgrade and that nothing of it was kept;
// the engine's own words follow for whoever must mend the file.
QString TextoActualizacionFallida(long desde, int paso, const QString& detalle) {
  return QStringLiteral("No se pudo actualizar la base de datos de la versión %1 a la %2: falló el paso %3 (%4). "
                        "La base de datos quedó como estaba, sin ningún cambio. Detalle: %5")
      .arg(desde)
      .arg(VersionActual())
      .arg(paso)
      .arg(NombrePaso(paso), detalle);
}

// The file's views that can be read now, in the order they were made.
QStringList VistasLegibles(ado::Connection& cn) {
  QStringList vistas;
  {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) vistas << rs(0).Value().ToString();
  }
  QStringList legibles;
  for (const QString& v : vistas) {
    try {
      QString nombre = v;
      nombre.replace(QLatin1Char(']'), QStringLiteral("]]"));
      cn.Execute(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(nombre));
      legibles << v;
    } catch (...) {
      // A view the site left broken stays as it was: the upgrade does not answer for it.
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
  return legibles;
}

// The site's own views over a table a step rebuilds (a table copied into a new
// one, dropped, and the copy renamed to its name) are kept as they are: their text
// names the table, which stands again once renamed. The engine otherwise reads every
// view again on the rename, and one over the dropped table fails it. A view readable
// before the steps that cannot be read after them stops the upgrade, named.
class VistasDelSitio {
 public:
  explicit VistasDelSitio(ado::Connection& cn) : cn_(cn), antes_(VistasLegibles(cn)) {
    cn_.Execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
  }
  ~VistasDelSitio() {
    try {
      cn_.Execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    } catch (...) {
      // A connection that failed the upgrade is given up by its caller.
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
  VistasDelSitio(const VistasDelSitio&) = delete;
  VistasDelSitio& operator=(const VistasDelSitio&) = delete;

  void Comprobar() {
    QStringList existentes;
    {
      ado::Recordset rs = cn_.Execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
      for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) existentes << rs(0).Value().ToString();
    }
    const QStringList despues = VistasLegibles(cn_);
    for (const QString& v : antes_)
      if (existentes.contains(v) && !despues.contains(v))
        throw VbError(VbErr::Internal,
                      QStringLiteral("La vista %1 del archivo no puede leerse sobre las tablas actualizadas; "
                                     "quítela o corríjala y vuelva a abrir el archivo")
                          .arg(v),
                      QStringLiteral("EsquemaEmbebido"));
  }

 private:
  ado::Connection& cn_;
  QStringList antes_;
};

}  // namespace

void Actualizar(ado::Connection& cn) {
  if (!cn.OwnsSchema()) return;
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
  int paso = static_cast<int>(version);
  try {
    ado::InTransaction(cn, [&] {
      VistasDelSitio vistas(cn);
      for (paso = static_cast<int>(version) + 1; paso <= VersionActual(); ++paso) {
        for (const QString& s : SentenciasDelPaso(paso)) cn.Execute(s);
      }
      paso = VersionActual();
      vistas.Comprobar();
      ado::LengthCheckTriggers(cn);
      cn.Execute(SentenciaVersion(VersionActual()));
    });
  } catch (const VbError& e) {
    throw VbError(e.Number(), TextoActualizacionFallida(version, paso, e.Description()), QStringLiteral("EsquemaEmbebido"));
  } catch (const std::exception& e) {
    throw VbError(VbErr::Internal, TextoActualizacionFallida(version, paso, QString::fromUtf8(e.what())),
                  QStringLiteral("EsquemaEmbebido"));
  }
}

void CrearArchivo(const QString& path, bool conDemo) {
  if (QFileInfo::exists(path))
    throw VbError(VbErr::PathNotFound, QStringLiteral("El archivo %1 ya existe").arg(path),
                  QStringLiteral("EsquemaEmbebido"));
  // The connection builds a new file with its creator; this one's, for the time of
  // the open, is the program's with or without the demo company.
  const std::function<void(ado::Connection&)> anterior = ado::EmbeddedCreator();
  ado::SetEmbeddedCreator([conDemo](ado::Connection& c) { Crear(c, conDemo); });
  try {
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
    cn.Close();
  } catch (const VbError& e) {
    ado::SetEmbeddedCreator(anterior);
    throw VbError(VbErr::PathNotFound, e.Description(), QStringLiteral("EsquemaEmbebido"));
  }
  ado::SetEmbeddedCreator(anterior);
}

void Registrar() { Registrar(std::function<void()>()); }

void Registrar(std::function<void()> demoCreada) {
  ado::SetEmbeddedCreator([demoCreada](ado::Connection& c) {
    Crear(c, true);
    if (demoCreada) demoCreada();
  });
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
