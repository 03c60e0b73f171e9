/*
 * Drives the shared progress window for one long run: shows steps at once or spaced by time, and
 * turns a pressed Cancel into a question. Progreso::Avanzar sets cancelado_, Abandonar reads and
 * clears it, and Cerrar undoes what Abrir turned on.
 */
#include "platform/util/ProgresoConstructor.h"

#include "platform/util/Mensajes.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"
#include "platform/util/EstadoPrograma.h"

namespace {
// Painting the window costs more than a journal line: an inner loop shows it this
// often at most.
constexpr qint64 kIntervaloMs = 200;
}  // namespace

ProgresoConstructor::ProgresoConstructor(QString pregunta) : pregunta_(std::move(pregunta)) {}

ProgresoConstructor::~ProgresoConstructor() { Cerrar(); }

std::function<void(const QString&)>& ProgresoConstructor::AntesDeAvanzar() {
  static std::function<void(const QString&)> gancho;
  static const bool unido = EstadoPrograma::Unir([] { gancho = nullptr; });
  (void)unido;
  return gancho;
}

void ProgresoConstructor::Abrir(const QString& titulo, bool permiteCancelar) {
  titulo_ = titulo;
  permiteCancelar_ = permiteCancelar;
  Progreso::Abrir(titulo, permiteCancelar);
  // Busy-pointer calls nest and Cerrar turns it off once, so reopening must not turn it on a
  // second time.
  if (!abierto_) Utilidades::RelojDeArena(true);
  abierto_ = true;
  ultimo_.start();
}

void ProgresoConstructor::Avanzar(const QString& linea1, const QString& linea2, const QString& cuarto) {
  if (AntesDeAvanzar()) AntesDeAvanzar()(linea2);
  Progreso::Avanzar(cancelado_, linea1, linea2, cuarto);
  ultimo_.start();
}

void ProgresoConstructor::AvanzarEspaciado(const QString& linea1, const QString& linea2, const QString& cuarto) {
  // A timer that was never started is not valid, so a step shown before Abrir is not held back.
  if (ultimo_.isValid() && ultimo_.elapsed() < kIntervaloMs) return;
  Progreso::Avanzar(cancelado_, linea1, linea2, cuarto);
  ultimo_.start();
}

void ProgresoConstructor::AvanzarEspaciado(
    const std::function<void(QString& linea1, QString& linea2, QString& cuarto)>& textos) {
  // Tested before `textos` runs, to save building unseen texts. The overload called below tests
  // again, but by then no less time has passed, so the step is still shown.
  if (ultimo_.isValid() && ultimo_.elapsed() < kIntervaloMs) return;
  QString l1, l2, l4;
  textos(l1, l2, l4);
  AvanzarEspaciado(l1, l2, l4);
}

bool ProgresoConstructor::Abandonar(const std::function<void()>& reanudar) {
  if (!cancelado_) return false;
  Progreso::SetVisible(false);
  if (MsgBox(pregunta_, vb::YesNo | vb::Question) == vb::Yes) return true;
  // Progreso::Avanzar never sets the flag back to false, so it must be cleared here or the next
  // check would ask again.
  cancelado_ = false;
  Progreso::Terminar();
  Progreso::Abrir(titulo_, permiteCancelar_);
  if (reanudar) reanudar();
  Progreso::SetVisible(true);
  return false;
}

void ProgresoConstructor::Cerrar() {
  Progreso::Terminar();
  if (abierto_) Utilidades::RelojDeArena(false);
  abierto_ = false;
}
