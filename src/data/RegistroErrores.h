#pragma once
// The line that the program's error boxes append to TVERR.LOG, shared by the
// data-access object's box and the start-up module's reporter so that both write
// the same format, and the masking that keeps passwords out of it.
#include <QDateTime>
#include <QString>

namespace RegistroErrores {

// The word the log writes for a pressed button: "Reintentar", "Ignorar", "Abortar",
// "Cancelar", "Sí", "No"; empty for any other code.
QString PalabraRespuesta(int respuesta);

// One log line, without its line end: date (mm-dd-yyyy), time (hh:mm:ss),
// " Rutina: ", " - " + the routine (trimmed; nothing without a routine),
// " Mensaje ", the trimmed message, " Respondió : ", the answer word. The message
// goes through OcultarClaves first.
QString LineaLog(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta);

// The text with the value of every password attribute of a connection string or a
// command line ("Pwd=", "Password=", "Contraseña=", "Clave=", braced values
// included) written as "****", and, when
// given and at least three characters long, the password itself wherever it stands.
QString OcultarClaves(const QString& texto, const QString& clave = QString());

}  // namespace RegistroErrores
