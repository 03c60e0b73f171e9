#include "assets/TemporalesPlanilla.h"

#include "platform/util/VbError.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

ReservaPlanilla::ReservaPlanilla() = default;
ReservaPlanilla::~ReservaPlanilla() { Soltar(); }

bool ReservaPlanilla::Tomar(const QString& ruta) {
  if (bloqueo_ && ruta == ruta_) return true;
  Soltar();
  if (ruta.isEmpty()) return false;
  auto bloqueo = std::make_unique<QLockFile>(TemporalesPlanilla::ArchivoBloqueo(ruta));
  // A sheet stays on show for as long as the user likes: only a program that is gone
  // leaves a stale lock, never the time it has been held.
  bloqueo->setStaleLockTime(0);
  if (!bloqueo->tryLock(0)) return false;
  bloqueo_ = std::move(bloqueo);
  ruta_ = ruta;
  return true;
}

void ReservaPlanilla::Soltar() {
  if (bloqueo_) bloqueo_->unlock();
  bloqueo_.reset();
  ruta_.clear();
}

namespace TemporalesPlanilla {

QString ArchivoBloqueo(const QString& ruta) { return ruta + QStringLiteral(".lock"); }

void BorrarLibres(const QString& carpeta) {
  const QDir dir(carpeta);
  QStringList fallidos;
  const QStringList hojas =
      dir.entryList({QStringLiteral("*.TVM")}, QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& nombre : hojas) {
    const QString ruta = dir.filePath(nombre);
    QLockFile prueba(ArchivoBloqueo(ruta));
    prueba.setStaleLockTime(0);
    if (!prueba.tryLock(0)) continue;  // a running program works on it
    if (!QFile::remove(ruta) && QFile::exists(ruta)) fallidos << nombre;
    prueba.unlock();
  }
  if (!fallidos.isEmpty())
    throw VbError(VbErr::PathFileAccessError,
                  QStringLiteral("Path/File access error: ") + fallidos.join(QStringLiteral(", ")),
                  QStringLiteral("Limpia_Temporales"));
}

}  // namespace TemporalesPlanilla
