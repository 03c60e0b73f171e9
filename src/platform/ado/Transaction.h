#pragma once
// The one transaction guard of the program: begun when it is made, rolled back when
// it goes out of scope unconfirmed, so no path (an exception, an early return, an
// error box answered Abort) leaves a connection inside a transaction or commits half
// of a unit of work.
//
// A guard made while another guard holds the same connection joins it: only the
// outermost begins, commits or rolls back, and a failure in any of them fails the
// whole. The data layer's Transaccion adds the error contract and the busy database
// on top; code below it (the schema, the demo generator) uses InTransaction.
//
//   ado::Transaction t(cn);
//   ... statements ...
//   if (!t.Commit()) ...;  // rolled back
#include <functional>
#include <memory>
#include <type_traits>

class QSqlDatabase;

namespace ado {

class Connection;

class Transaction {
 public:
  // Begins (or joins) the connection's transaction. A failing BeginTrans raises.
  explicit Transaction(Connection& cn);
  // The same on a handle of the embedded engine that no Connection holds yet (the
  // schema building a new file): a transaction already open on it is joined.
  explicit Transaction(QSqlDatabase& handle);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // The outermost guard commits when nothing failed and rolls back otherwise; an
  // inner one only reports. True when the work stands (committed, or still whole
  // inside the outer transaction). A COMMIT the engine refuses rolls back and raises.
  bool Commit();
  // Rolls back now (outermost), or fails the outer transaction (inner).
  void Rollback();
  // Marks the unit failed: it will not be committed.
  void Fail();
  bool Failed() const;
  // Committed or rolled back already (or, inside another guard, reported).
  bool Finished() const { return finished_; }
  // The engine ended the transaction by itself (a lost or reopened connection, a
  // failure SQLite answers with a rollback): nothing before this point stands, and
  // the unit is failed.
  bool Lost();

  // Whether a guard holds this connection's transaction.
  static bool Active(const Connection& cn);
  // Runs `work` once the transaction a guard holds on the connection has ended,
  // committed or rolled back, outside it (at once when no guard holds one): what must
  // stand whatever becomes of the unit, such as the record of its failure. A failure of
  // `work` run at the end is its own to report.
  static void AfterEnd(Connection& cn, std::function<void()> work);

  struct State;

 private:
  Connection* cn_ = nullptr;
  QSqlDatabase* handle_ = nullptr;
  std::shared_ptr<State> state_;
  bool outermost_ = false;
  bool finished_ = false;
  void RunAfterEnd();
};

// Runs `work` as one unit: committed when it returns, rolled back when it raises
// (the error goes on to the caller). Inside a unit already open on the same
// connection or handle it joins that one.
template <class Target, class Work>
auto InTransaction(Target& target, Work&& work) -> decltype(work()) {
  Transaction t(target);
  if constexpr (std::is_void_v<decltype(work())>) {
    work();
    t.Commit();
  } else {
    auto result = work();
    t.Commit();
    return result;
  }
}

}  // namespace ado
