/*
 * Turns a failed connection's error into a Spanish message for the user and a technical text to go
 * with it. ArchivoSqlite takes the file path out of a connection string; passed on to Motivo, a
 * non-empty path settles the message at once. Otherwise Motivo tests for database, login and
 * server trouble in that order, and the first match wins. Detalles works from the same kind of
 * error but does no classifying.
 */
#include "data/FalloConexion.h"

#include "data/RegistroErrores.h"
#include "platform/ado/ConnectionString.h"

#include <QStringList>

#include <initializer_list>

namespace FalloConexion {

QString ArchivoSqlite(const QString& cadenaConexion) {
  // A blank string names no file, so it is answered before ResolveConnectionString is called.
  if (cadenaConexion.trimmed().isEmpty()) return QString();
  const ado::ConnectionTarget destino = ado::ResolveConnectionString(cadenaConexion, QString(), QString());
  return destino.kind == ado::EngineKind::Sqlite ? destino.sqlitePath : QString();
}

QString Motivo(const ado::Error& error, const QString& servidor, const QString& base, const QString& usuario,
               const QString& archivoSqlite) {
  const QString texto = error.Description;
  const QString estado = error.SQLState.trimmed().toUpper();
  auto dice = [&](std::initializer_list<const char*> frases) {
    for (const char* f : frases)
      if (texto.contains(QLatin1String(f), Qt::CaseInsensitive)) return true;
    return false;
  };
  // A blank server name is shown as (local), so the message has no empty quotes where the server
  // goes.
  const QString nombreServidor = servidor.trimmed().isEmpty() ? QStringLiteral("(local)") : servidor.trimmed();
  const QString inicio = QStringLiteral("No se pudo conectar a la base de datos.\n\n");
  // The path alone decides here: the error's text, state and code are not consulted.
  if (!archivoSqlite.isEmpty())
    return inicio + QStringLiteral("No existe el archivo de base de datos \"%1\", o no puede abrirse. Verifique la "
                                   "ruta del archivo.")
                        .arg(archivoSqlite);
  // The database is named in the refusal of a login too ("Cannot open database ...
  // The login failed."): it is looked for first.
  if (error.NativeError == 4060 || error.NativeError == 911 || error.NativeError == 1801 ||
      dice({"Cannot open database", "database does not exist", "Unknown database", "No existe el archivo de base de datos",
            "unable to open database", "ORA-12514", "ORA-01034"}))
    return inicio + QStringLiteral("No existe la base de datos \"%1\", o el usuario no tiene acceso a ella. Verifique el "
                                   "nombre de la base de datos.")
                        .arg(base.trimmed());
  // One match among state, codes and phrases is enough. An error with state 28000 and native code
  // 4060 does not get this far: the test above has already returned the database message.
  if (estado == QLatin1String("28000") || error.NativeError == 18456 || error.NativeError == 18452 ||
      error.NativeError == 1017 ||
      dice({"Login failed", "Login incorrect", "ORA-01017", "password authentication failed", "Access denied",
            "authentication failed"}))
    return inicio + QStringLiteral("El servidor rechazó el usuario \"%1\" o su contraseña. Verifique el nombre de "
                                   "usuario y la contraseña.")
                        .arg(usuario.trimmed());
  if (estado == QLatin1String("08001") || estado == QLatin1String("08S01") || estado == QLatin1String("HYT00") ||
      estado == QLatin1String("HYT01") || error.NativeError == 20009 || error.NativeError == 53 ||
      dice({"Unable to connect", "unavailable or does not exist", "server not found", "Name or service not known",
            "Unknown host", "timeout expired", "Connection refused", "could not connect", "ORA-12154", "ORA-12541",
            "ORA-12545", "Data source name not found", "Can't open lib"}))
    return inicio + QStringLiteral("No se encontró el servidor \"%1\", o no responde. Verifique el nombre del servidor, "
                                   "la instancia y el puerto.")
                        .arg(nombreServidor);
  // Both values go in through one arg call, so a %2 inside the server name stays as text and is
  // not replaced by the database name.
  return inicio + QStringLiteral("El motor de base de datos no aceptó la conexión al servidor \"%1\" con la base de "
                                 "datos \"%2\".")
                      .arg(nombreServidor, base.trimmed());
}

QString Detalles(const ado::Error& error, const QString& clave) {
  // Source does not count: with blank text, blank state and code 0 the result is empty even if
  // Source is set.
  if (error.Description.trimmed().isEmpty() && error.SQLState.trimmed().isEmpty() && error.NativeError == 0)
    return QString();
  QStringList lineas;
  lineas << RegistroErrores::OcultarClaves(error.Description.trimmed(), clave);
  if (!error.SQLState.trimmed().isEmpty()) lineas << QStringLiteral("Estado SQL: ") + error.SQLState.trimmed();
  if (error.NativeError != 0) lineas << QStringLiteral("Código nativo: ") + QString::number(error.NativeError);
  if (!error.Source.trimmed().isEmpty()) lineas << QStringLiteral("Origen: ") + error.Source.trimmed();
  return lineas.join(QLatin1Char('\n'));
}

}  // namespace FalloConexion
