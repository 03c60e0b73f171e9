#pragma once
// The utility library's progress window: one window for the whole program, opened by
// Abrir, updated by Avanzar, closed by Terminar. It is not modal: the long operation
// keeps running on the one thread and Avanzar lets the window breathe (paints, the
// Cancel button) at every step.
//
//   Progreso::Abrir(QStringLiteral("Actualizando Saldos"), true);
//   bool cancelado = false;
//   for (...) { Progreso::Avanzar(cancelado, linea1, linea2); if (cancelado) break; }
//   Progreso::Terminar();
//
// Controls, for tests: window "frmProgreso", labels "lblLinea1", "lblLinea2",
// "lblCantidad", button "cmdCancelar" (present only when Cancel is allowed).
#include <QString>

class QDialog;

namespace Progreso {

// Opens the window (or reopens it with a new title), shown, with the Cancel button
// when cancel is allowed. A Cancel pressed before is forgotten.
void Abrir(const QString& titulo, bool permiteCancelar = false);

// Shows a step: the first and second lines and, when given, a count text. Processes
// pending window events, so a click on Cancel is seen; once Cancel has been pressed
// every call sets `cancelado` to true (it never sets it back to false). Does nothing
// but report the cancel when the window is not open.
void Avanzar(bool& cancelado, const QString& linea1, const QString& linea2 = QString(),
             const QString& cantidad = QString());

// Hides or shows the open window (hidden before a message box, for instance).
// Avanzar leaves the visibility as it was set.
void SetVisible(bool visible);
bool Visible();

// Closes the window; safe when it was never opened or is already closed.
void Terminar();

// The open window, or nullptr (for tests and for parenting message boxes).
QDialog* Ventana();

// For tests: how many steps the window last opened has shown (Avanzar calls while
// it was open), so a long run can be checked to show only some of its steps.
int PasosMostrados();

}  // namespace Progreso
