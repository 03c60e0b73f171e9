// Transactions: BeginTrans, CommitTrans and RollbackTrans, nested as SQL Server counts them.
#include "platform/ado/Connection.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"

namespace ado {

namespace {

using interno::RaisePlain;

const long kNoTransaction = static_cast<long>(static_cast<int>(0x8004D00Eu));

// CommitTrans or RollbackTrans with nothing begun.
[[noreturn]] void RaiseNoTransaction(Errors& errors) {
  const QString text = QStringLiteral("No transaction is active.");
  errors.Add({kNoTransaction, text, QStringLiteral("ADODB.Connection"), QString(), 0});
  RaisePlain(kNoTransaction, text);
}

}  // namespace

int Connection::BeginTrans() {
  d_->EnsureUsable(*this);
  if (d_->level == 0) d_->Guarded(*this, [&] { d_->engine->Begin(); });
  return ++d_->level;
}

void Connection::CommitTrans() {
  d_->EnsureUsable(*this);
  if (d_->level == 0) RaiseNoTransaction(errors_);
  if (d_->level > 1) {
    --d_->level;
    return;
  }
  d_->Guarded(*this, [&] { d_->engine->Commit(); });
  d_->level = 0;
}

void Connection::RollbackTrans() {
  d_->EnsureUsable(*this);
  if (d_->level == 0) RaiseNoTransaction(errors_);
  d_->level = 0;  // as SQL Server does, a rollback ends every nesting level
  d_->Guarded(*this, [&] { d_->engine->Rollback(); });
}

int Connection::TransactionLevel() const { return d_->level; }

}  // namespace ado
