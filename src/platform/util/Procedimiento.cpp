/*
 * Runs steps in a loop that turns whatever a step throws into a VbError and lets the reporter's
 * answer decide whether to repeat, go on or leave. Once left, the object stays so and later steps
 * are skipped.
 */
#include "platform/util/Procedimiento.h"

#include "platform/util/Mensajes.h"

namespace {

// Until the program installs its error dialog: the error's text in a plain box.
ErrorReporter& InformePredeterminado() {
  static ErrorReporter informe = [](const VbError& e, const QString& r) {
    return MsgBox(e.Description(), vb::CajaError, r);
  };
  return informe;
}

}  // namespace

void Procedimiento::SetInformePredeterminado(ErrorReporter reporter) { InformePredeterminado() = std::move(reporter); }

Procedimiento::Procedimiento(QString rutina, ErrorReporter reporter)
    : rutina_(std::move(rutina)), reporter_(std::move(reporter)) {
  // The default is copied here, so installing another one later does not change existing objects.
  if (!reporter_) reporter_ = InformePredeterminado();
}

VbError Procedimiento::ErrorActual() {
  try {
    throw;
  } catch (const VbError& e) {
    return e;
  } catch (const std::exception& e) {
    return VbError(VbErr::Internal, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return VbError(VbErr::Internal, QStringLiteral("Error interno desconocido"));
  }
}

bool Procedimiento::Paso(const std::function<void()>& step) {
  if (abandoned_) return false;
  for (;;) {
    try {
      step();
      return true;
    } catch (...) {
      failed_ = true;
      last_ = ErrorActual();
    }
    // The catch block has ended by now, so the reporter works from the copy in last_.
    const int answer = reporter_(last_, rutina_);
    if (answer == vb::Retry) continue;
    // An ignored step also returns true; only failed_ tells that it did not finish.
    if (answer == vb::Ignore && !ignoreLeaves_) return true;
    abandoned_ = true;
    return false;
  }
}
