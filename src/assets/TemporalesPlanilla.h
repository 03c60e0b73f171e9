#pragma once
// Sheet files in use. A running program holds a lock on its current sheet file (a
// lock file beside it, "<file>.lock", that names the program's process; a lock left
// by a program that is no longer running counts as free), and the clean-up of old
// sheet files passes over every file that a running program holds, so another copy
// of the program working in the same folder keeps its sheets.
//
//   ReservaPlanilla reserva;
//   reserva.Tomar(planilla.ArchivoPlanillas);   // after each generation
//   TemporalesPlanilla::BorrarLibres(carpeta);  // leaves the held files alone
#include <QString>
#include <memory>

class QLockFile;

class ReservaPlanilla {
 public:
  ReservaPlanilla();
  ~ReservaPlanilla();
  ReservaPlanilla(const ReservaPlanilla&) = delete;
  ReservaPlanilla& operator=(const ReservaPlanilla&) = delete;

  // Holds the file, letting go of the one held before. False when another running
  // program holds it already (the file is then not held by this one).
  bool Tomar(const QString& ruta);
  void Soltar();
  const QString& Ruta() const { return ruta_; }

 private:
  std::unique_ptr<QLockFile> bloqueo_;
  QString ruta_;
};

namespace TemporalesPlanilla {

// The lock file of a sheet file.
QString ArchivoBloqueo(const QString& ruta);

// Deletes every sheet file ("*.TVM") of the folder that no running program holds.
// A folder without sheet files is nothing to do. Raises VbError (75, path/file
// access) when a free file cannot be deleted, after deleting the others.
void BorrarLibres(const QString& carpeta);

}  // namespace TemporalesPlanilla
