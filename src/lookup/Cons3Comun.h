#pragma once
// Small pieces shared by the two lookup forms (the list and the tree).
#include "app/LBM_Common.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/VbError.h"

#include <QString>

namespace cons3 {

// Runs a step whose failure the form passes over in silence: a layout or fill step
// that cannot be done leaves the form as it was and the next step goes on.
template <typename F>
void Pasar(F&& paso) {
  try {
    paso();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

// The forms' error box, under the lookup library's number.
inline int Reportar(const VbError& e, const QString& rutina) { return LBM_Common::ReportarError(e, vb::CajaError, rutina); }

// A hook that stands in for one of the forms' steps (showing the form, launching a
// screen from it), so that a test can answer it; emptied when the program's state is
// reset, so that no test leaves its hook to the next.
template <typename Gancho>
Gancho& GanchoActual() {
  static Gancho gancho;
  static const bool unido = EstadoPrograma::Unir([] { gancho = nullptr; });
  (void)unido;
  return gancho;
}

}  // namespace cons3
