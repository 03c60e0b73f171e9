#pragma once
// The utility library's operations that need a screen: the error dialog, the busy
// pointer, window placement. The text and number helpers are in util/Utilidades.h.
#include "platform/ui/Mensajes.h"
#include "platform/util/VbError.h"

#include <QString>

class QWidget;

namespace Utilidades {
// Shows the error with the routine's name and returns the answer: vb::Retry (4)
// runs the failing step again, vb::Ignore (5) goes on, anything else leaves.
// The buttons default to 18 (Abort, Retry, Ignore with the critical icon).
int InformarError(const VbError& error, int buttons = vb::CajaError, const QString& rutina = QString());
// Busy pointer on or off; calls nest, so every "on" needs its "off".
void RelojDeArena(bool on);
// Places a window on its screen: centred over the screen's work area.
void CentrarFormulario(QWidget* window, bool maximizar = false);
}  // namespace Utilidades
