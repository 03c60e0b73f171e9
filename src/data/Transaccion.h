#pragma once
// The one way the program writes several rows as a unit. A guard begins a
// transaction on the connection when made and rolls it back when it goes out of
// scope uncommitted, so no path (an error box answered Abort, an exception, an
// early return) leaves the shared connection inside a transaction or commits half a
// save.
//
// A guard made while another guard holds the same connection joins it: only the
// outermost begins, commits or rolls back, and a failure in any of them fails the
// whole (the connection layer's ado::Transaction does that part). Steps run through Paso() follow the error contract with one difference:
// Retry runs the failed statement again, but Ignore ends the save like Abort, since
// going on would store the save without the statement that failed.
//
//   Procedimiento p(QStringLiteral("Actualizar_Datos"));
//   auto t = Transaccion::Abrir(gDB().gCnn, p);
//   if (!t) return;
//   for (...) if (!t->Paso(p, [&] { cn.Execute(...); })) break;
//   if (!t->Confirmar()) Transaccion::AvisarNadaGrabado(titulo);
#include <QString>
#include <functional>
#include <memory>

class Procedimiento;
class VbError;

namespace ado {
class Connection;
class Recordset;
class Transaction;
}

class Transaccion {
 public:
  // Begins (or joins) the connection's transaction. A failing BeginTrans raises.
  explicit Transaccion(ado::Connection& cn);
  ~Transaccion();
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;

  // Begins (or joins) under p's error contract, a busy database answered by its own
  // box; null when the user gave up. The one way the program opens a transaction.
  static std::unique_ptr<Transaccion> Abrir(ado::Connection& cn, Procedimiento& p);
  // The same for a caller whose own error handling takes any other failure: a busy
  // database is answered by its box, null when the user gave up there; anything
  // else raises.
  static std::unique_ptr<Transaccion> Abrir(ado::Connection& cn);

  // A write that stands alone (a mark, a counter, a report row) outside any save,
  // made as a save of its own: another workstation holding the database gives the
  // busy box and never the engine's words, and giving up there writes nothing, so
  // the user may do it again. Inside a save it joins it. Any other failure goes to
  // p's error box; Ignore ends the write like Abort. True when the write stands.
  static bool Escribir(ado::Connection& cn, Procedimiento& p, const std::function<void()>& escribir);
  // The same write when it can be had at once, for a mark whose only use is to spare
  // the user a notice he has had: on a connection that may only read it is not tried,
  // and another workstation holding the database is waited on a moment, then left
  // alone with no box. Either way nothing is written. Any other failure goes to p's
  // error box, Ignore ending the write like Abort. True when the write stands.
  static bool EscribirSiEstaLibre(ado::Connection& cn, Procedimiento& p, const std::function<void()>& escribir);

  // Runs a step of the save under p's error contract; false once the save has
  // failed (the step failed and was not retried to success, or an earlier one did).
  bool Paso(Procedimiento& p, const std::function<void()>& step);

  // Marks the save failed (a check inside it refused, a user cancelled): it will
  // not be committed.
  void Fallar();
  bool Fallida() const;

  // The outermost guard commits when nothing failed and rolls back otherwise; an
  // inner one only reports. True when the work stands (committed, or still whole
  // inside the outer transaction). A failing COMMIT rolls back and gives false.
  bool Confirmar();
  // Rolls back now (outermost), or fails the outer transaction (inner).
  void Deshacer();

  // Adds a row to an editable recordset, fills it and writes it. Run again after
  // its INSERT failed (Retry), it writes the pending row again rather than adding a
  // second one.
  static void AgregarFila(ado::Recordset& rs, const std::function<void()>& llenar);

  // Whether a guard holds this connection's transaction.
  static bool Activa(const ado::Connection& cn);

  // The text a screen shows after a save that was undone.
  static QString TextoNadaGrabado();
  // Shows that text, with the information icon, under the screen's title.
  static void AvisarNadaGrabado(const QString& titulo);

  // The report of a save's error: a value its column cannot take (3421) is told as
  // a conversion error and ends the save; any other goes to the error box. Either
  // way the busy pointer goes off first. A Procedimiento's ErrorReporter.
  static int InformarErrorGrabacion(const VbError& error, const QString& rutina);

 private:
  ado::Connection& cn_;
  std::unique_ptr<ado::Transaction> nucleo_;
};
