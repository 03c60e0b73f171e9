#include "auxledgers/LoteFilas.h"

#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"

namespace {
// Readers of the work table see a slow run's rows at least this often.
constexpr qint64 kEdadMaximaMs = 1000;
}  // namespace

LoteFilas::LoteFilas(ado::Connection& cn, int filasPorLote) : cn_(cn), filasPorLote_(filasPorLote) {}

LoteFilas::~LoteFilas() {
  try {
    Confirmar();
  } catch (...) {
    // Reported nowhere else: a destructor runs on the way out of an error already shown.
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

void LoteFilas::Antes() {
  if (abierto_ || cn_.TransactionLevel() > 0) return;
  cn_.BeginTrans();
  abierto_ = true;
  filas_ = 0;
  edad_.start();
}

void LoteFilas::Despues(long filas) {
  if (!abierto_) return;
  const long antes = filas_;
  filas_ += filas;
  // The clock is read once per 64 rows.
  if (filas_ >= filasPorLote_ || ((antes >> 6) != (filas_ >> 6) && edad_.elapsed() >= kEdadMaximaMs)) Confirmar();
}

bool LoteFilas::Perdido() {
  if (!abierto_ || cn_.TransactionLevel() > 0) return false;
  abierto_ = false;
  return true;
}

void LoteFilas::Confirmar() {
  if (!abierto_) return;
  abierto_ = false;
  try {
    cn_.CommitTrans();
  } catch (...) {
    // A group that cannot be committed is undone, never left open on the connection.
    try {
      if (cn_.TransactionLevel() > 0) cn_.RollbackTrans();
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
    throw;
  }
}
