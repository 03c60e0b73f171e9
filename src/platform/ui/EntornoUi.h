#pragma once
// The Entorno operations that need the windowing system: opening a file with its
// associated program, the per-screen adjustment and the list-box form of
// NoEstaEnLista. The environment names are in platform/util/Entorno.h.
#include "platform/util/Entorno.h"

#include <QString>
#include <functional>

class QListWidget;
class QUrl;
class QWidget;

namespace Entorno {

// Opens the file (or a URL) with the program the system associates with it, as the
// shell does. Returns a value above 32 on success, 2 when the file does not exist and
// 31 when no program is associated with it (or it could not be started). `operacion`
// ("open", "print", ...), `parametros`, `carpeta` and `modo` are accepted for the
// callers' sake; the system's opener takes only the file. A relative file name is
// taken from `carpeta` when given.
int AbrirConPrograma(QWidget* ventana, const QString& operacion, const QString& archivo,
                     const QString& parametros = QString(), const QString& carpeta = QString(),
                     int modo = 1);
// Tests replace the system's opener (QDesktopServices::openUrl); nullptr restores it.
void SetAbridor(std::function<bool(const QUrl&)> abridor);

// Per-screen adjustment: a window larger than its screen's work area is shrunk to
// fit and moved inside it.
void AjustarFormulario(QWidget* ventana);

// True when no item of the list box equals the text.
bool NoEstaEnLista(const QString& text, const QListWidget* lista);

}  // namespace Entorno
