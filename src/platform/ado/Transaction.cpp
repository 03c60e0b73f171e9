#include "platform/ado/Transaction.h"

#include "platform/ado/AdoTypes.h"
#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <vector>

namespace ado {

struct Transaction::State {
  bool failed = false;
  std::vector<std::function<void()>> afterEnd;
};

namespace {

// The guards open on each connection. The program has one thread, so a plain map
// is enough.
QHash<const Connection*, std::weak_ptr<Transaction::State>>& Open() {
  static QHash<const Connection*, std::weak_ptr<Transaction::State>> open;
  return open;
}

}  // namespace

Transaction::Transaction(Connection& cn) : cn_(&cn) {
  if (auto existing = Open().value(&cn).lock()) {
    state_ = existing;
    return;
  }
  cn.BeginTrans();
  state_ = std::make_shared<State>();
  outermost_ = true;
  Open().insert(&cn, state_);
}

Transaction::Transaction(QSqlDatabase& handle) : handle_(&handle), state_(std::make_shared<State>()) {
  // A handle that refuses to begin is already inside its caller's transaction.
  outermost_ = handle.transaction();
}

Transaction::~Transaction() {
  if (finished_) return;
  if (!outermost_) {
    // An inner part that never confirmed left by an error: the whole unit fails.
    state_->failed = true;
    return;
  }
  Rollback();
}

bool Transaction::Lost() {
  if (!cn_ || cn_->TransactionLevel() > 0) return false;
  state_->failed = true;
  return true;
}

void Transaction::Fail() { state_->failed = true; }

bool Transaction::Failed() const { return state_->failed; }

bool Transaction::Commit() {
  if (finished_) return !state_->failed;
  if (!outermost_) {
    finished_ = true;
    return !state_->failed && !Lost();
  }
  if (state_->failed || Lost()) {
    Rollback();
    return false;
  }
  try {
    if (cn_) {
      cn_->CommitTrans();
    } else if (!handle_->commit()) {
      throw AdoError(err::E_FAIL_, handle_->lastError().text(), QStringLiteral("SQLite"));
    }
  } catch (...) {
    state_->failed = true;
    Rollback();
    throw;
  }
  finished_ = true;
  if (cn_) Open().remove(cn_);
  RunAfterEnd();
  return true;
}

void Transaction::Rollback() {
  state_->failed = true;
  if (finished_) return;
  finished_ = true;
  if (!outermost_) return;
  if (handle_) {
    handle_->rollback();
    return;
  }
  Open().remove(cn_);
  try {
    if (cn_->TransactionLevel() > 0) cn_->RollbackTrans();
  } catch (...) {
    // A lost connection has already dropped the transaction on the server.
    ErrorIgnorado(Q_FUNC_INFO);
  }
  RunAfterEnd();
}

void Transaction::RunAfterEnd() {
  std::vector<std::function<void()>> works;
  works.swap(state_->afterEnd);
  for (const auto& work : works) {
    try {
      work();
    } catch (...) {
      // Run from a guard that may be going out of scope: the work reports its own failure.
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
}

void Transaction::AfterEnd(Connection& cn, std::function<void()> work) {
  if (const auto state = Open().value(&cn).lock()) {
    state->afterEnd.push_back(std::move(work));
    return;
  }
  work();
}

bool Transaction::Active(const Connection& cn) { return !Open().value(&cn).expired(); }

}  // namespace ado
