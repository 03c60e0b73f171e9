// The connection's settings, what its engine can do, its route, and its engine's failures raised as ADO's.
#include "platform/ado/Connection.h"
#include "platform/ado/TextosAdo.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"

#include <QSqlDatabase>

namespace ado {

namespace interno {

// Throws straight away and leaves the owner's Errors as they are, whereas Impl::Raise records the
// failure there before it throws.
void RaisePlain(long number, const QString& text) { throw AdoError(number, text, QStringLiteral("ADODB.Connection")); }

QList<Connection*>& RoutedConnections() {
  // Allocated once and never deleted, so the list can still be used while other static objects are
  // being destroyed at exit.
  static auto* routed = new QList<Connection*>;
  return *routed;
}

}  // namespace interno

using interno::RaisePlain;
using interno::RoutedConnections;

void Connection::Impl::EnsureUsable(Connection& owner) {
  if (!open || !engine)
    RaisePlain(err::InvalidConnection,
               textos::ConexionInutilizable());
  // Comes after the closed check, so a closed connection gives 3709 even with a read under way.
  if (reading > 0)
    RaisePlain(err::E_FAIL_, QStringLiteral("La conexión está ocupada con los resultados de otro comando."));
  // The file itself is looked at by the engine as it runs the statement (and on a
  // failure, below): asking here would cost a system call per statement.
  if (!engine->IsOpen()) {
    // An open transaction ended with the handle, so the nesting count must not outlive it.
    level = 0;
    Raise(owner, EngineFailure{LostConnectionErrors(QStringLiteral("the database can no longer be reached"))});
  }
}

// Every error of the failure goes to Errors, but only the first is thrown. With an empty list
// nothing is recorded and a plain E_FAIL is thrown.
void Connection::Impl::Raise(Connection& owner, const EngineFailure& failure) {
  for (const Error& e : failure.errors) owner.errors_.Add(e);
  // The engine may have dropped the transaction by itself on the error; a count left above zero
  // would then claim one that is gone.
  if (level > 0 && engine && !engine->InTransaction()) level = 0;
  const Error first = failure.errors.isEmpty() ? Error{err::E_FAIL_, textos::ErrorNoEspecificado(), QString(), QString(), 0} : failure.errors.first();
  throw AdoError(first.Number, first.Description, first.Source);
}

ResultSet Connection::Impl::Run(Connection& owner, const QString& statement, const QList<QVariant>& parameters) {
  ResultSet r;
  Guarded(owner, [&] {
    // Observed before it runs, so a statement that fails is seen too.
    Observe(statement);
    r = engine->Run(statement, parameters);
  });
  return r;
}

// Turns an EngineFailure from the work into an AdoError; the engine must exist, since the handler
// asks it whether it is alive.
void Connection::Impl::Guarded(Connection& owner, const std::function<void()>& work) {
  try {
    work();
  } catch (const EngineFailure& f) {
    if (!engine->IsAlive()) {
      level = 0;
      // None or one error is replaced by the lost connection's errors, built around that error's
      // description; two or more are raised as the engine gave them. Raise does not return, so
      // only one of the two calls runs.
      if (f.errors.size() <= 1)
        Raise(owner, EngineFailure{LostConnectionErrors(f.errors.isEmpty() ? QString() : f.errors.first().Description)});
    }
    Raise(owner, f);
  }
}

// ---------------------------------------------------------------------------

ObjectState Connection::State() const { return d_->open ? adStateOpen : adStateClosed; }
QString Connection::ConnectionString() const { return d_->connectionString; }
void Connection::SetConnectionString(const QString& text) {
  if (d_->open) RaisePlain(err::ObjectOpen, textos::ObjetoAbierto());
  d_->connectionString = text;
}
int Connection::CommandTimeout() const { return d_->commandTimeout; }
void Connection::SetPageCache(int kib) {
  // Ignored while closed: the size is not kept for a later opening.
  if (d_->open && d_->engine) d_->engine->SetPageCache(kib);
}
void Connection::SetCommandTimeout(int seconds) {
  d_->commandTimeout = seconds;
  if (d_->engine) d_->engine->SetCommandTimeout(seconds);
}
int Connection::ConnectionTimeout() const { return d_->connectionTimeout; }
void Connection::SetConnectionTimeout(int seconds) { d_->connectionTimeout = seconds; }
QString Connection::DefaultDatabase() const { return d_->defaultDatabase; }
void Connection::SetDefaultDatabase(const QString& name) {
  // One database per embedded file: the name is kept for callers that read it back.
  if (d_->open && d_->engine && d_->kind == EngineKind::SqlServer && !name.trimmed().isEmpty()) {
    errors_.Clear();
    // If USE fails, Run throws here and the kept name remains the former one.
    d_->Run(*this, QStringLiteral("USE ") + d_->engine->Quote(name.trimmed()), {});
    // What the engine remembers of tables describes the database just left.
    d_->engine->ForgetMetadata();
  }
  d_->defaultDatabase = name;
}
CursorLocation Connection::GetCursorLocation() const { return d_->cursorLocation; }
void Connection::SetCursorLocation(CursorLocation location) { d_->cursorLocation = location; }
QString Connection::Provider() const {
  if (!d_->provider.isEmpty()) return d_->provider;
  return d_->kind == EngineKind::Odbc ? QStringLiteral("MSDASQL") : QStringLiteral("SQLOLEDB");
}
// An embedded file taken for a server's reports SqlServer here, so OwnsSchema and
// HasProgramFunctions answer false for it, while code that needs the real engine tests d_->kind.
EngineKind Connection::Kind() const { return d_->serverFile ? EngineKind::SqlServer : d_->kind; }
bool Connection::OwnsSchema() const { return Kind() == EngineKind::Sqlite; }
bool Connection::HasProgramFunctions() const { return Kind() == EngineKind::Sqlite; }
ConnectMode Connection::Mode() const {
  return d_->open && d_->engine && d_->engine->ReadOnly() ? adModeRead : adModeUnknown;
}

QSqlDatabase& Connection::Database() {
  if (d_->engine) return d_->engine->Database();
  // With no engine, callers share this one invalid database instead of getting an error, as
  // GetEngine would give.
  static QSqlDatabase none;
  return none;
}

Engine& Connection::GetEngine() {
  if (!d_->engine)
    RaisePlain(err::InvalidConnection,
               textos::ConexionInutilizable());
  return *d_->engine;
}

void Connection::SetStatementObserver(std::function<void(const QString& statement)> observer) {
  d_->observer = std::move(observer);
}

void Connection::SetStatementHook(StatementHook hook) {
  d_->hook = std::move(hook);
  d_->hookAdopted = false;
  ++d_->hookGeneration;
  // Removed before being added again, so a connection is listed once however often its hook is
  // set, and an empty hook takes it off the list.
  RoutedConnections().removeAll(this);
  if (d_->hook) RoutedConnections().append(this);
}

void Connection::SetValuesHook(ValuesHook hook) {
  d_->valuesHook = std::move(hook);
  ++d_->hookGeneration;
}

bool Connection::HasStatementHook() const { return static_cast<bool>(d_->hook); }

// Applies the statement hook alone: no values hook and no engine translation, unlike
// Impl::Prepared.
QString Connection::Routed(const QString& statement) const { return d_->hook ? d_->hook(statement) : statement; }

void Connection::SimularPerdida() {
  if (d_->engine) {
    // Prepared statements are let go before the handle they belong to is closed. `open` stays
    // true, so State still answers open afterwards.
    d_->engine->ForgetStatements();
    d_->engine->Database().close();
  }
}

}  // namespace ado
