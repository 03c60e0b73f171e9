#include "auxledgers/LoteFilas.h"

#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/VbError.h"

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

bool LoteFilas::Abrir(Procedimiento& p) {
  if (grupo_ || cn_.TransactionLevel() > 0) return true;
  grupo_ = Transaccion::Abrir(cn_, p);
  if (!grupo_) return false;
  filas_ = 0;
  edad_.start();
  return true;
}

void LoteFilas::Despues(long filas) {
  if (!grupo_) return;
  const long antes = filas_;
  filas_ += filas;
  // The clock is read once per 64 rows.
  if (filas_ >= filasPorLote_ || ((antes >> 6) != (filas_ >> 6) && edad_.elapsed() >= kEdadMaximaMs)) Confirmar();
}

bool LoteFilas::Perdido() {
  if (!grupo_ || cn_.TransactionLevel() > 0) return false;
  grupo_->Deshacer();
  grupo_.reset();
  return true;
}

void LoteFilas::Confirmar() {
  if (!grupo_) return;
  const std::unique_ptr<Transaccion> grupo = std::move(grupo_);
  // A group that cannot be committed is undone by its guard, never left open on
  // the connection.
  if (!grupo->Confirmar())
    throw VbError(VbErr::Internal, QStringLiteral("No se pudieron confirmar las filas escritas"));
}
