#pragma once
// What the files of the connection dialog share: the default port and the way a
// server text becomes the key of a registered entry.
#include <QString>

namespace frmAccesoInterno {

// SQL Server's own port: a connection on it names the server alone.
inline const QString kPuertoPorDefecto = QStringLiteral("1433");

// The server key of a server text: trimmed, upper case, without ":" and port.
QString ClaveServidor(const QString& servidor);

}  // namespace frmAccesoInterno
