#pragma once
// Rows written one by one, committed in groups: a run that writes without a
// transaction of its own still pays one commit per few thousand rows instead of
// one per row. Every group is committed (by Confirmar, or by the destructor on any
// way out), so rows written stay written and the connection is never left inside a
// transaction. When the caller already has a transaction open, rows simply go into
// it. A group opens through the busy-aware guard: a database busy with another
// writer is told by its own box, and Retry waits again.
#include <QElapsedTimer>
#include <memory>

class Procedimiento;
class Transaccion;

namespace ado {
class Connection;
}

class LoteFilas {
 public:
  explicit LoteFilas(ado::Connection& cn, int filasPorLote = 5000);
  ~LoteFilas();
  LoteFilas(const LoteFilas&) = delete;
  LoteFilas& operator=(const LoteFilas&) = delete;

  // Before a row is written: opens a group when none is open, under p's error
  // contract. False when none could be opened (the user gave up at the busy box or
  // at the error box): the run must end.
  bool Abrir(Procedimiento& p);
  // After a statement wrote `filas` rows: commits the group once it is full or old.
  void Despues(long filas = 1);
  // Commits the open group now (before a question to the user, at the end). A
  // group that cannot be committed is undone and raises.
  void Confirmar();
  // After a failed statement: true when the server rolled the open group back with
  // it (some errors end a server's transaction); the group is then forgotten and
  // the caller writes again what it held.
  bool Perdido();

 private:
  ado::Connection& cn_;
  int filasPorLote_;
  long filas_ = 0;
  std::unique_ptr<Transaccion> grupo_;
  QElapsedTimer edad_;
};
