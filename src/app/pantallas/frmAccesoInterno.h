#pragma once
// What the files of the connection dialog share: the default port and the way a
// server text becomes the key of a registered entry.
#include <QString>

namespace frmAccesoInterno {

// SQL Server's own port: a connection on it names the server alone.
inline const QString kPuertoPorDefecto = QStringLiteral("1433");

// A server text that names no host: an SQLite file ("sqlite:" and a path, or a path
// ending in .db, .sqlite or .sqlite3) or a whole connection text (holding "="). Its
// ":" and "," belong to the path, never to a port.
bool SinPuerto(const QString& servidor);

// A server text that names an SQLite file ("sqlite:" and a path, or a path ending in
// .db, .sqlite or .sqlite3): the embedded engine's platform, without a port.
bool EsArchivoSQLite(const QString& servidor);

// The server key of a server text: trimmed, upper case, without ":" and port (a
// server without a port is kept whole).
QString ClaveServidor(const QString& servidor);

}  // namespace frmAccesoInterno
