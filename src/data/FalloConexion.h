#pragma once
// What a failed connection means to the user. The connection dialog and the
// data-access object's connection error box both say it with these, so the same
// failure reads the same wherever it is met.
#include "platform/ado/AdoTypes.h"

#include <QString>

namespace FalloConexion {

// In Spanish, from the driver's text, its SQL state and its native code: the server
// not found, the login refused, the database missing (or, failing those, that the
// engine refused the connection). Begins "No se pudo conectar a la base de datos.".
// With the SQLite file the connection named (ArchivoSqlite), that file is what is said
// to be missing: such a connection has no server or login to blame.
QString Motivo(const ado::Error& error, const QString& servidor, const QString& base, const QString& usuario,
               const QString& archivoSqlite = QString());

// The SQLite file a connection string opens; empty for every other engine.
QString ArchivoSqlite(const QString& cadenaConexion);

// The driver's own text of that failure with its state, code and source, one a line,
// every password hidden (the given one too); empty when the driver said nothing.
QString Detalles(const ado::Error& error, const QString& clave = QString());

}  // namespace FalloConexion
