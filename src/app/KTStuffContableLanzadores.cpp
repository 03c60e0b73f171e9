// Launchers: reports, modules and documents opened from the program.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"
#include "platform/util/ErroresIgnorados.h"

#include "app/AccesoDatos.h"
#include "data/DB_Dll.h"
#include "platform/reports/MotorReportes.h"
#include "platform/util/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace KTStuffContable {

using namespace interno;

// --- Launchers ----------------------------------------------------------------------------------------------
namespace {
// A file of the program folder, found whatever the letter case of its name.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre) {
  const QString exacto = carpeta + nombre;
  if (QFileInfo::exists(exacto)) return exacto;
  const QDir dir(carpeta);
  for (const QString& entrada : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (entrada.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(entrada);
  }
  return QString();
}
}  // namespace

void EjecutarReporte(const QString& menu) {
  if (menu.trimmed().isEmpty()) return;
  try {
    // Without a runner there is nothing whose files could be checked: say so, as the
    // runner itself would, rather than report damaged system files.
    if (MotorReportes::Programa().isEmpty()) {
      MsgBox(MotorReportes::kMensajeSinPrograma, vb::OKOnly + vb::Information, MotorReportes::kTituloAviso);
      return;
    }
    const QString carpeta = CarpetaPrograma();
    if (ArchivoEnCarpeta(carpeta, QStringLiteral("KT000R.EXE")).isEmpty()) {
      MsgBox(QStringLiteral("Error de integridad en los Archivos del sistema (KT000R), copie este "
                            "mensaje y comuniquese con su proveedor de software"),
             vb::Critical, QStringLiteral("Aviso al operador"));
      return;
    }
    MotorReportes::ImprimirReporte(QStringLiteral("rp_kt040"), QStringList{QString()}, QString(),
                                   gCadenaDSN, QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString());
    MotorReportes::SetAccionPosterior(10);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

QStringList ArgumentosModulo(const QString& parametroAdicional) {
  DB_Dll& db = Datos::Db();
  // Each item is one argument: no shell ever splits or reads it, so blanks and
  // shell characters in a value reach the sibling as written.
  return {QStringLiteral(";"),
          QStringLiteral("@server=") + db.gServidor + QLatin1Char(';'),
          QStringLiteral("@dbname=") + db.gDBName + QLatin1Char(';'),
          QStringLiteral("@usuario=") + db.gUsuario + QLatin1Char(';'),
          QStringLiteral("@Password=") + db.gUserPassWord + QLatin1Char(';'),
          QStringLiteral("@ParametroAdicional=") + parametroAdicional + QLatin1Char(';'),
          QStringLiteral("ivra@"),
          QStringLiteral(";")};
}

void EjecutarModulo(const QString& opcion, const QString& parametroAdicional, long& tarea) {
  const QStringList argumentos = ArgumentosModulo(parametroAdicional);
  const QString carpeta = CarpetaPrograma();
  const QString nombre = opcion.mid(6);
  QString programa = ArchivoEnCarpeta(carpeta, nombre);
  if (nombre.trimmed().isEmpty() || programa.isEmpty())
    throw VbError(VbErr::FileNotFound, QStringLiteral("File not found: ") + carpeta + nombre);
  qint64 pid = 0;
  const bool iniciado = QProcess::startDetached(programa, argumentos, carpeta, &pid);
  tarea = iniciado ? static_cast<long>(pid) : 0;
  if (tarea == 0) {
    MsgBox(QStringLiteral("Opcion no Implementada!") + QChar(13) +
               QStringLiteral("Comuniquese con su proveedor de sistemas"),
           vb::Critical, QStringLiteral("Atención"));
  }
}

bool ExisteArchivo(const QString& ruta) {
  try {
    if (ruta.trimmed().isEmpty()) return false;
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile()) return false;
    const bool ok = f.open(QIODevice::ReadOnly);
    f.close();
    return ok;
  } catch (...) {
    return false;
  }
}

}  // namespace KTStuffContable
