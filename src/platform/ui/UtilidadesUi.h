#pragma once
// The utility library's operations that need a screen: window placement. The error
// box, the busy pointer and the text and number helpers are in util/Utilidades.h.
#include "platform/util/Utilidades.h"

#include <QString>

class QWidget;

namespace Utilidades {
// Places a window on its screen: centred over the screen's work area.
void CentrarFormulario(QWidget* window, bool maximizar = false);
}  // namespace Utilidades
