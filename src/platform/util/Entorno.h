#pragma once
// The utility library's environment names (Entorno object). The operations that
// need a screen (AbrirConPrograma, AjustarFormulario, NoEstaEnLista over a list
// widget) are in platform/ui/EntornoUi.h, in the same namespace.
#include <QString>
#include <QStringList>

namespace Entorno {

// The computer's name.
QString NombreEquipo();
// The login name of the user running the program (USER, LOGNAME or USERNAME, else
// the account's name).
QString UsuarioWindows();
// A writable temporary folder, without a final separator: TEMP or TMP when set and
// writable, else the system's temporary folder.
QString CarpetaTemporal();
// True when no item equals the text (exact comparison).
bool NoEstaEnLista(const QString& text, const QStringList& items);

}  // namespace Entorno
