#pragma once
// The program's signs that it is working: one progress window for the whole program,
// opened by Abrir, updated by Avanzar, closed by Terminar, and the busy pointer
// (Utilidades::RelojDeArena). Services report through this interface and never
// open a window themselves: the window (platform/ui/Progreso.h) is installed at
// start-up, as the message service is; without it every call does nothing.
//
// The window is not modal: the long operation keeps running on the one thread and
// Avanzar lets the window breathe (paints, the Cancel button) at every step.
//
//   Progreso::Abrir(QStringLiteral("Actualizando Saldos"), true);
//   bool cancelado = false;
//   for (...) { Progreso::Avanzar(cancelado, linea1, linea2); if (cancelado) break; }
//   Progreso::Terminar();
#include <QString>

namespace Progreso {

class Servicio {
 public:
  virtual ~Servicio() = default;
  virtual void Abrir(const QString& titulo, bool permiteCancelar) = 0;
  virtual void Avanzar(bool& cancelado, const QString& linea1, const QString& linea2, const QString& cantidad) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  virtual void Terminar() = 0;
  virtual int PasosMostrados() const = 0;
  // Busy pointer on or off; calls nest, so every "on" needs its "off".
  virtual void RelojDeArena(bool on) = 0;
};

// Makes `servicio` the program's (the program keeps ownership); nullptr goes back to
// doing nothing. Called once at start-up.
void Instalar(Servicio* servicio);

// Opens the window (or reopens it with a new title), shown, with the Cancel button
// when cancel is allowed. A Cancel pressed before is forgotten.
void Abrir(const QString& titulo, bool permiteCancelar = false);

// Shows a step: the first and second lines and, when given, a count text. Lets the
// window see its events, so a click on Cancel is seen; once Cancel has been pressed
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

// For tests: how many steps the window last opened has shown (Avanzar calls while
// it was open), so a long run can be checked to show only some of its steps.
int PasosMostrados();

}  // namespace Progreso
