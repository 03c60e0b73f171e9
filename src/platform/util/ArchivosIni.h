#pragma once
// Settings files in the INI format (ArchivosIni object): "[Section]" lines and
// "key=value" lines; sections and keys are found whatever their letter case; a value
// is trimmed of blanks and of one pair of surrounding double quotes; lines starting
// with ';' or '#' are comments. Writing keeps every other line as it was written.
//
// A file named without a folder is looked for in the search folders, in order, whatever
// the letter case of its name (KT000p.INI and kt000p.ini are one file): by default the
// program's folder, then the user's configuration folders. A file that is not found
// is created in the user's configuration folder. Files are read as UTF-8, or as
// Latin-1 when they are not valid UTF-8, and written back in the encoding read.
//
// The empty section name is a section like any other, written "[]" (a header with
// nothing, or only blanks, between the brackets); keys above the first header belong
// to no section and are never read. A value or section name is written on its one
// line: line breaks and other control characters in it are written as blanks.
#include <QString>
#include <QStringList>

namespace ArchivosIni {

// The value of key in section, or the default when the file, the section or the key
// is missing. A key present with an empty value gives the empty text.
QString LeerValor(const QString& archivo, const QString& seccion, const QString& clave,
                  const QString& porDefecto = QString());
// Writes the value, adding the section and the key when missing. Returns false when
// the file cannot be written.
bool GrabarValor(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor);

// The path a file named without a folder resolves to (the file that LeerValor reads),
// or the empty text when it exists in no search folder.
QString RutaArchivo(const QString& archivo);

// The search folders and the folder where new files go. SetCarpetas with an empty
// list restores the defaults; an empty `carpetaNuevos` means the last folder of the list.
void SetCarpetas(const QStringList& carpetas, const QString& carpetaNuevos = QString());
QStringList Carpetas();
QString CarpetaNuevos();

}  // namespace ArchivosIni
