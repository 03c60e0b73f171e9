#pragma once
// The progress window of a work-table builder, with the builders' cancel protocol:
// when the user has pressed Cancel, the builder's check hides the window and asks
// its question (Yes and No, question icon, no title of its own). Yes ends the run;
// No clears the flag and reopens the window with the same title and Cancel
// permission. The busy pointer is on while the window is open, and Cerrar (also
// run by the destructor) closes both, so no way out of a run leaves either behind.
//
//   ProgresoConstructor progreso;
//   progreso.Abrir(titulo, permiteCancelar);
//   for (...) {
//     progreso.Avanzar(titulo, cuenta);
//     if (progreso.Cancelado() && progreso.Abandonar([&] { progreso.Avanzar(titulo, cuenta); })) return;
//     ...
//   }
#include <QElapsedTimer>
#include <QString>
#include <functional>

class ProgresoConstructor {
 public:
  explicit ProgresoConstructor(QString pregunta = QStringLiteral("¿Realmente desea Abortar el Proceso?"));
  ~ProgresoConstructor();
  ProgresoConstructor(const ProgresoConstructor&) = delete;
  ProgresoConstructor& operator=(const ProgresoConstructor&) = delete;

  // Opens the window and turns the busy pointer on.
  void Abrir(const QString& titulo, bool permiteCancelar);
  // Shows a step now; the window then reports a Cancel pressed meanwhile.
  void Avanzar(const QString& linea1, const QString& linea2, const QString& cuarto = QString());
  // Shows a step of a long inner loop, a few times a second at most.
  void AvanzarEspaciado(const QString& linea1, const QString& linea2, const QString& cuarto = QString());
  // Same, with the texts made only when they are shown.
  void AvanzarEspaciado(const std::function<void(QString& linea1, QString& linea2, QString& cuarto)>& textos);

  bool Cancelado() const { return cancelado_; }
  bool& Bandera() { return cancelado_; }

  // The check: false at once when Cancel was not pressed. Otherwise hides the
  // window and asks: Yes gives true (the caller ends its run); No clears the flag,
  // reopens the window, runs `reanudar` (which shows the progress line again),
  // shows the window and gives false.
  bool Abandonar(const std::function<void()>& reanudar = {});

  // Closes the window and turns the busy pointer off; safe to repeat.
  void Cerrar();

  // For tests: runs before every step shown by Avanzar, with its second line, so
  // a case can press the window's Cancel at a chosen step.
  static std::function<void(const QString& linea2)>& AntesDeAvanzar();

 private:
  QString pregunta_;
  QString titulo_;
  bool permiteCancelar_ = false;
  bool abierto_ = false;
  bool cancelado_ = false;
  QElapsedTimer ultimo_;
};
