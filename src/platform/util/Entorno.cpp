/*
 * Answers who and where the program runs, trying environment variables first for the user and the
 * temporary folder.
 */
#include "platform/util/Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace Entorno {

QString NombreEquipo() { return QSysInfo::machineHostName(); }

QString UsuarioWindows() {
  for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
    const QString v = qEnvironmentVariable(name).trimmed();
    if (!v.isEmpty()) return v;
  }
#ifdef Q_OS_UNIX
  // The account of the effective user id, for processes started without those variables.
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
#endif
  return QString();
}

QString CarpetaTemporal() {
  for (const char* name : {"TEMP", "TMP"}) {
    const QString v = qEnvironmentVariable(name);
    if (v.isEmpty()) continue;
    QFileInfo info(v);
    // A missing or read-only folder is passed over, so TMP still counts when TEMP is unusable.
    if (info.isDir() && info.isWritable()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return QDir::cleanPath(QDir::tempPath());
}

bool NoEstaEnLista(const QString& text, const QStringList& items) { return !items.contains(text); }

}  // namespace Entorno
