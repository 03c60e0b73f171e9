#pragma once
// The progress window and busy pointer behind the program's progress service
// (platform/util/Progreso.h): one window for the whole program, a dialog of its own
// that is not modal.
//
// Controls, for tests: window "frmProgreso", labels "lblLinea1", "lblLinea2",
// "lblCantidad", button "cmdCancelar" (present only when Cancel is allowed).
#include "platform/util/Progreso.h"

class QDialog;

namespace Progreso {

// The open window, or nullptr (for tests and for parenting message boxes).
QDialog* Ventana();

}  // namespace Progreso

// Makes the window and the wait cursor the program's progress service. Called once
// at start-up, with the message service's dialogs.
void InstalarProgresoVentana();
