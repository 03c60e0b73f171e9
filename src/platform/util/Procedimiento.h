#pragma once
// Runs a procedure's steps under the program's error contract: an error raised by a
// step goes, with the procedure's name, to an error box; the answer 4 (Retry) runs the
// failing step again, 5 (Ignore) goes on with the next step, and anything else leaves
// the procedure, whose clean-up the caller then runs.
//
//   Procedimiento p(QStringLiteral("Cargar_Datos"));
//   p.Paso([&] { rs.Open(...); });
//   p.Paso([&] { ... });
//   if (p.Abandonado()) { clean up; return; }
#include "platform/util/VbError.h"

#include <QString>
#include <functional>

// Shows an error and returns the answer (vb::Retry, vb::Ignore, or another to leave).
using ErrorReporter = std::function<int(const VbError& error, const QString& rutina)>;

class Procedimiento {
 public:
  // Without a reporter, errors go to the program's error dialog (Utilidades::InformarError,
  // installed at start-up with SetInformePredeterminado).
  explicit Procedimiento(QString rutina, ErrorReporter reporter = {});
  static void SetInformePredeterminado(ErrorReporter reporter);

  // Runs a step unless the procedure was left; returns false once it has been left.
  bool Paso(const std::function<void()>& step);
  // Runs a step that yields a value; on a skipped or abandoned step gives `otherwise`.
  template <typename T>
  T Valor(const std::function<T()>& step, T otherwise = T()) {
    T result = otherwise;
    Paso([&] { result = step(); });
    return result;
  }

  bool Abandonado() const { return abandoned_; }
  // Inside a save's transaction "Ignore" cannot go on: the rest of the save would be
  // committed without the failed statement. With this set, Ignore leaves like Abort.
  void SetIgnorarTermina(bool value) { ignoreLeaves_ = value; }
  bool IgnorarTermina() const { return ignoreLeaves_; }
  // True when some step failed, whatever the answer was.
  bool HuboError() const { return failed_; }
  const VbError& UltimoError() const { return last_; }
  const QString& Rutina() const { return rutina_; }

  // Turns any exception in flight into the runtime error it stands for.
  static VbError ErrorActual();

 private:
  QString rutina_;
  ErrorReporter reporter_;
  bool abandoned_ = false;
  bool failed_ = false;
  bool ignoreLeaves_ = false;
  VbError last_;
};
