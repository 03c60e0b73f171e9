#pragma once
// The calculation-sheet file: fixed records of 305 bytes (RegPlanilla), numbered from
// 1, record n at byte (n - 1) * 305, the count being the length divided by 305.
// Every handle reads and writes straight through to the file, so a record written
// through one handle is seen at once by another open on the same file (the sheet
// generation appends through its own handle while pages load through a second).
// The file is closed when the object goes, on every way out of a procedure.
//
//   ArchivoPlanilla f;
//   f.Abrir(ruta);
//   for (qint64 n = 1; n <= f.CantidadRegistros(); ++n) { RegPlanilla r = f.Leer(n); ... }
//
// Failures raise VbError with the runtime's file error numbers.
#include "assets/RegPlanilla.h"

#include <QFile>
#include <QString>
#include <QTime>
#include <span>
#include <vector>

class ArchivoPlanilla {
 public:
  ArchivoPlanilla() = default;
  ArchivoPlanilla(const ArchivoPlanilla&) = delete;
  ArchivoPlanilla& operator=(const ArchivoPlanilla&) = delete;
  ~ArchivoPlanilla() { Cerrar(); }

  // Where sheet files go: TEMP when it is set to something other than blanks, else
  // the program's folder when it can be written, else the user's temporary folder;
  // always ending in the path separator.
  static QString Carpeta();
  // "~" + HHMMSS + the digit + ".TVM".
  static QString NombreArchivo(const QTime& hora, int digito);

  // Creates a new, empty file in the folder under a name nobody holds and opens it:
  // the name's digit is drawn at random (1 to 6); when that name exists the other
  // digits are tried, then the names of the following seconds. An existing file is
  // never replaced. Returns the full path.
  QString Crear(const QString& carpeta, const QTime& hora);
  QString Crear() { return Crear(Carpeta(), QTime::currentTime()); }

  // Opens an existing sheet file for reading and rewriting records.
  void Abrir(const QString& ruta);
  void Cerrar();
  bool EstaAbierto() const { return archivo_.isOpen(); }
  QString Ruta() const { return archivo_.fileName(); }

  qint64 CantidadRegistros() const;
  RegPlanilla Leer(qint64 numero);
  void Escribir(qint64 numero, const RegPlanilla& registro);
  // The first record whose sheet number (its leading number) is not below `planilla`,
  // or the count + 1. Sheets lie in the file in ascending order, so a sheet is found
  // without reading every record before it.
  qint64 BuscarPlanilla(double planilla);
  // Writes the record after the last one.
  void Agregar(const RegPlanilla& registro) { Escribir(CantidadRegistros() + 1, registro); }
  // Writes the records after the last one, in one write.
  void Agregar(std::span<const RegPlanilla> registros) { Escribir(CantidadRegistros() + 1, registros); }
  // Writes the records from record `numero` on, in one write.
  void Escribir(qint64 numero, std::span<const RegPlanilla> registros);
  // The same for records already laid out as the file holds them, one after another
  // (a whole number of records): they go to the file as they are, without a copy.
  void Escribir(qint64 numero, QByteArrayView registros);
  void Agregar(QByteArrayView registros) { Escribir(CantidadRegistros() + 1, registros); }
  // Every record of the file, in one read.
  std::vector<RegPlanilla> LeerTodos();
  // The `cantidad` records from record `numero` on, in one read.
  std::vector<RegPlanilla> LeerRango(qint64 numero, qint64 cantidad);
  // The bytes of every record, in one read: records taken over them with
  // RegPlanilla::Sobre cost no copy each.
  QByteArray LeerBytes();
  // The bytes of every record where the system keeps the file, mapped into memory
  // and valid while the file stays open; empty when the file cannot be mapped. A
  // reader of the whole file touches no memory of its own.
  QByteArrayView Mapear();

 private:
  void Posicionar(qint64 numero);
  // The bytes of `cantidad` records from record `numero` on, in one read; a short read
  // is the runtime's "past end of file".
  QByteArray LeerBytes(qint64 numero, qint64 cantidad);

  QFile archivo_;
};
