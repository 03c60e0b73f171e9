#pragma once
// What the connection dialog's files share.
#include <QString>

namespace frmacceso {

// The server key of a server text: trimmed, upper case, without ":" and port.
QString ClaveServidor(const QString& servidor);

}  // namespace frmacceso
