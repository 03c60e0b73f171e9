#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/EmbeddedFiles.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>

namespace ado {

namespace {

QString& EmbeddedFolderSetting() {
  static QString folder;
  return folder;
}

std::function<void(Connection&)>& Creator() {
  static std::function<void(Connection&)> creator;
  return creator;
}

std::function<void(Connection&)>& Upgrader() {
  static std::function<void(Connection&)> upgrader;
  return upgrader;
}

// Files that tests open as a server's database (SimulateServerFile).
QStringList& ServerFiles() {
  static QStringList files;
  return files;
}

bool IsServerFile(const QString& path) {
  return path != QLatin1String(":memory:") && ServerFiles().contains(QFileInfo(path).absoluteFilePath());
}

// The embedded engine's folder, table builder and upgrader are the program's settings.
const bool gEmbebidoUnido = EstadoPrograma::Unir([] {
  EmbeddedFolderSetting().clear();
  Creator() = nullptr;
  Upgrader() = nullptr;
  ServerFiles().clear();
});

// The open connections that carry a route, so that another connection opened on the
// same text takes the same route. Never destroyed: a program-wide connection may be
// destroyed after the statics of this file.
QList<Connection*>& RoutedConnections() {
  static auto* routed = new QList<Connection*>;
  return *routed;
}

// Builds or upgrades the schema with the route left out: the program's own DDL and
// demo data are no caller's statements.
struct BuildingSchema {
  bool& flag;
  explicit BuildingSchema(bool& f) : flag(f) { flag = true; }
  ~BuildingSchema() { flag = false; }
  BuildingSchema(const BuildingSchema&) = delete;
  BuildingSchema& operator=(const BuildingSchema&) = delete;
};

QString NewQtConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("velmar_ado_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

const long kNoTransaction = static_cast<long>(static_cast<int>(0x8004D00Eu));

enum class TransactionVerb { None, Begin, Commit, Rollback, Save };

// "BEGIN TRAN[SACTION] [name]", "COMMIT [TRAN[SACTION]|WORK] [name]", "ROLLBACK ...",
// "SAVE TRAN[SACTION] name", as SQL Server reads them.
TransactionVerb VerbOf(const QString& statement) {
  const QString first = SqlText::FirstKeyword(statement);
  if (first != "BEGIN" && first != "COMMIT" && first != "ROLLBACK" && first != "SAVE") return TransactionVerb::None;
  const QStringList words = statement.simplified().toUpper().split(' ', Qt::SkipEmptyParts);
  const QString second = words.size() > 1 ? words[1] : QString();
  const bool tran = second == "TRAN" || second == "TRANSACTION";
  if (first == "BEGIN") {
    if (tran || (second == "DISTRIBUTED" && words.size() > 2)) return TransactionVerb::Begin;
    return TransactionVerb::None;  // a BEGIN ... END block
  }
  if (first == "SAVE") return tran ? TransactionVerb::Save : TransactionVerb::None;
  if (second.isEmpty() || tran || second == "WORK") return first == "COMMIT" ? TransactionVerb::Commit : TransactionVerb::Rollback;
  return TransactionVerb::None;
}

bool IsSchemaChange(const QString& keyword) {
  return keyword == "CREATE" || keyword == "ALTER" || keyword == "DROP";
}

// The table a CREATE TABLE or ALTER TABLE statement names.
QString TableDefinedBy(const QString& statement) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(?:CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?|ALTER\\s+TABLE\\s+)"
                     "((?:\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w#@$]+)(?:\\.(?:\\[[^\\]]+\\]|\"[^\"]+\"|[\\w#@$]+))?)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(statement);
  return m.hasMatch() ? BareName(m.captured(1)) : QString();
}

[[noreturn]] void RaisePlain(long number, const QString& text) { throw AdoError(number, text, QStringLiteral("ADODB.Connection")); }

// A COMMIT or ROLLBACK sent as text with nothing begun: the server's own refusal.
[[noreturn]] void RaiseNothingBegun(Errors& errors, const char* verb, long native) {
  const QString text =
      QStringLiteral("The %1 TRANSACTION request has no corresponding BEGIN TRANSACTION.").arg(QLatin1String(verb));
  errors.Add({err::ErrorsInCommand, text, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), QStringLiteral("25000"),
              native});
  RaisePlain(err::ErrorsInCommand, text);
}

// CommitTrans or RollbackTrans with nothing begun.
[[noreturn]] void RaiseNoTransaction(Errors& errors) {
  const QString text = QStringLiteral("No transaction is active.");
  errors.Add({kNoTransaction, text, QStringLiteral("ADODB.Connection"), QString(), 0});
  RaisePlain(kNoTransaction, text);
}

}  // namespace

void SetEmbeddedFolder(const QString& folder) { EmbeddedFolderSetting() = folder; }

QString EmbeddedFolder() {
  if (!EmbeddedFolderSetting().isEmpty()) return EmbeddedFolderSetting();
  const QString env = qEnvironmentVariable("VELMAR_DATA_DIR");
  if (!env.isEmpty()) return env;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void SetEmbeddedCreator(std::function<void(Connection&)> creator) { Creator() = std::move(creator); }
std::function<void(Connection&)> EmbeddedCreator() { return Creator(); }
void SetEmbeddedUpgrader(std::function<void(Connection&)> upgrader) { Upgrader() = std::move(upgrader); }
void SimulateServerFile(const QString& path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  if (!ServerFiles().contains(file)) ServerFiles() << file;
}

// ---------------------------------------------------------------------------

void Connection::Impl::EnsureUsable(Connection& owner) {
  if (!open || !engine)
    RaisePlain(err::InvalidConnection,
               QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
  if (reading > 0)
    RaisePlain(err::E_FAIL_, QStringLiteral("Connection is busy with results for another command"));
  // The file itself is looked at by the engine as it runs the statement (and on a
  // failure, below): asking here would cost a system call per statement.
  if (!engine->IsOpen()) {
    level = 0;
    Raise(owner, EngineFailure{LostConnectionErrors(QStringLiteral("the database can no longer be reached"))});
  }
}

void Connection::Impl::Raise(Connection& owner, const EngineFailure& failure) {
  for (const Error& e : failure.errors) owner.errors_.Add(e);
  if (level > 0 && engine && !engine->InTransaction()) level = 0;
  const Error first = failure.errors.isEmpty() ? Error{err::E_FAIL_, QStringLiteral("Unspecified error"), QString(), QString(), 0} : failure.errors.first();
  throw AdoError(first.Number, first.Description, first.Source);
}

ResultSet Connection::Impl::Run(Connection& owner, const QString& statement, const QList<QVariant>& parameters) {
  ResultSet r;
  Guarded(owner, [&] {
    Observe(statement);
    r = engine->Run(statement, parameters);
  });
  return r;
}

void Connection::Impl::Guarded(Connection& owner, const std::function<void()>& work) {
  try {
    work();
  } catch (const EngineFailure& f) {
    if (!engine->IsAlive()) {
      level = 0;
      if (f.errors.size() <= 1)
        Raise(owner, EngineFailure{LostConnectionErrors(f.errors.isEmpty() ? QString() : f.errors.first().Description)});
    }
    Raise(owner, f);
  }
}

// ---------------------------------------------------------------------------

Connection::Connection() : d_(std::make_unique<Impl>()) {}

Connection::~Connection() {
  RoutedConnections().removeAll(this);
  if (d_->open) {
    try {
      Close();
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password) {
  if (d_->open) RaisePlain(err::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
  if (!connectionString.isEmpty()) d_->connectionString = connectionString;
  errors_.Clear();
  if (!d_->hook) AdoptSharedHooks();
  const ConnectionTarget target = ResolveConnectionString(d_->connectionString, userId, password);
  d_->provider = target.provider;
  if (target.error) {
    errors_.Add({target.error, target.errorText, QStringLiteral("ADODB.Connection"), QString(), 0});
    RaisePlain(target.error, target.errorText);
  }
  const QString name = NewQtConnectionName();
  if (target.kind == EngineKind::Sqlite) OpenSqlite(target, name);
  else OpenOdbc(target, name);
}

void Connection::AdoptSharedHooks() {
  for (const Connection* other : RoutedConnections()) {
    if (other != this && other->d_->open && other->d_->connectionString == d_->connectionString) {
      d_->hook = other->d_->hook;
      d_->valuesHook = other->d_->valuesHook;
      d_->hookAdopted = true;
      ++d_->hookGeneration;
      break;
    }
  }
}

void Connection::OpenSqlite(const ConnectionTarget& target, const QString& name) {
  const QString path = target.sqlitePath;
  // A server's database is neither built nor upgraded by the program.
  const bool server = IsServerFile(path);
  const bool create = !server && path != QLatin1String(":memory:") && !QFileInfo::exists(path);
  if (create) QDir().mkpath(QFileInfo(path).absolutePath());
  OpenSqliteEngine(name, path, target.readOnly, create);
  d_->qtName = name;
  d_->kind = EngineKind::Sqlite;
  d_->serverFile = server;
  d_->open = true;
  d_->engine->SetCommandTimeout(d_->commandTimeout);
  d_->level = 0;
  if (d_->defaultDatabase.isEmpty()) d_->defaultDatabase = target.catalog.isEmpty() && target.embedded ? QStringLiteral("VELMAR") : target.catalog;
  PrepareSqliteSchema(path, create, server);
}

void Connection::OpenSqliteEngine(const QString& name, const QString& path, bool readOnly, bool create) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setDatabaseName(path);
  if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!db.open()) {
    const QString text = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    if (create) QFile::remove(path);
    errors_.Add({err::E_FAIL_, text, QStringLiteral("SQLite"), QStringLiteral("08001"), 0});
    RaisePlain(err::E_FAIL_, text);
  }
  try {
    d_->engine = MakeSqliteEngine(db, path);
  } catch (const EngineFailure& f) {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    for (const Error& e : f.errors) errors_.Add(e);
    RaisePlain(f.errors.value(0).Number, f.errors.value(0).Description);
  }
}

void Connection::PrepareSqliteSchema(const QString& path, bool create, bool server) {
  // Called inside a catch: undoes the open (and a new file) and raises the failure
  // as the provider's error.
  auto abandonar = [&](bool borrarArchivo) {
    try {
      if (d_->engine && d_->engine->InTransaction()) d_->engine->Rollback();
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
    d_->level = 0;
    Close();
    if (borrarArchivo)
      for (const QString& sufijo : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + sufijo);
    try {
      throw;
    } catch (const VbError& e) {
      if (errors_.IsEmpty()) errors_.Add({e.Number(), e.Description(), e.Source(), QString(), 0});
      throw AdoError(e.Number(), e.Description(), e.Source());
    } catch (const std::exception& e) {
      const QString text = QString::fromUtf8(e.what());
      errors_.Add({err::E_FAIL_, text, QStringLiteral("ADODB.Connection"), QString(), 0});
      RaisePlain(err::E_FAIL_, text);
    }
  };
  if (!create && !server && path != QLatin1String(":memory:") && Upgrader()) {
    try {
      const BuildingSchema building(d_->building);
      Upgrader()(*this);
    } catch (...) {
      abandonar(false);
    }
  }
  if (create) {
    // A new file is built whole or not at all: a failing creator leaves no
    // half-made database that a later start would take for a good one.
    try {
      const BuildingSchema building(d_->building);
      BeginTrans();
      if (Creator()) Creator()(*this);
      LengthCheckTriggers(*this);
      if (d_->level > 0 && d_->engine->InTransaction()) {
        d_->level = 1;
        CommitTrans();
      }
      d_->level = 0;
    } catch (...) {
      abandonar(true);
    }
  }
}

void Connection::OpenOdbc(const ConnectionTarget& target, const QString& name) {
  // Everything else goes through ODBC.
  {
    const bool sqliteDriver = target.odbc.contains(QLatin1String("SQLITE3"), Qt::CaseInsensitive);
    if (sqliteDriver) SqliteDialect::InstallOnNewHandles();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(target.odbc);
    const int timeout = d_->connectionTimeout > 0 ? d_->connectionTimeout : 15;
    // Without a login time-out FreeTDS waits for ever on a server that accepts the
    // connection and never answers.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
    if (!db.open()) {
      const QSqlError e = db.lastError();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
      long native = 0;
      for (const QString& part : e.nativeErrorCode().split(';')) {
        bool ok = false;
        const long n = part.trimmed().toLong(&ok);
        if (ok && n != 0) { native = n; break; }
      }
      Error mapped = MapEngineError(target.kind, text, native, false);
      // A login that fails is the provider's general failure, as ADO reports it.
      mapped.Number = err::E_FAIL_;
      if (mapped.SQLState.isEmpty() || mapped.SQLState == QLatin1String("HY000")) mapped.SQLState = QStringLiteral("08001");
      errors_.Add(mapped);
      RaisePlain(err::E_FAIL_, text);
    }
    d_->engine = MakeOdbcEngine(db, target.kind, sqliteDriver);
    d_->engine->SetCommandTimeout(d_->commandTimeout);
  }
  d_->qtName = name;
  d_->kind = target.kind;
  d_->open = true;
  d_->level = 0;
  if (d_->defaultDatabase.isEmpty()) d_->defaultDatabase = target.catalog;
}

void Connection::Close() {
  if (!d_->open) RaisePlain(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
  if (d_->engine) {
    // A transaction left open is rolled back, as the server does when the
    // session ends.
    try {
      if (d_->level > 0 && d_->engine->IsAlive()) d_->engine->Rollback();
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
    d_->engine->ForgetStatements();
    d_->engine->Database().close();
    d_->engine.reset();
  }
  d_->open = false;
  d_->level = 0;
  d_->kind = EngineKind::None;
  d_->serverFile = false;
  if (d_->hookAdopted) {
    d_->hook = nullptr;
    d_->valuesHook = nullptr;
    d_->hookAdopted = false;
    ++d_->hookGeneration;
  }
  if (!d_->qtName.isEmpty()) {
    QSqlDatabase::removeDatabase(d_->qtName);
    d_->qtName.clear();
  }
}

ObjectState Connection::State() const { return d_->open ? adStateOpen : adStateClosed; }
QString Connection::ConnectionString() const { return d_->connectionString; }
void Connection::SetConnectionString(const QString& text) {
  if (d_->open) RaisePlain(err::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
  d_->connectionString = text;
}
int Connection::CommandTimeout() const { return d_->commandTimeout; }
void Connection::SetPageCache(int kib) {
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
    d_->Run(*this, QStringLiteral("USE ") + d_->engine->Quote(name.trimmed()), {});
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
EngineKind Connection::Kind() const { return d_->serverFile ? EngineKind::SqlServer : d_->kind; }
bool Connection::OwnsSchema() const { return Kind() == EngineKind::Sqlite; }
bool Connection::HasProgramFunctions() const { return Kind() == EngineKind::Sqlite; }
ConnectMode Connection::Mode() const {
  return d_->open && d_->engine && d_->engine->ReadOnly() ? adModeRead : adModeUnknown;
}

QSqlDatabase& Connection::Database() {
  if (d_->engine) return d_->engine->Database();
  static QSqlDatabase none;
  return none;
}

Engine& Connection::GetEngine() {
  if (!d_->engine)
    RaisePlain(err::InvalidConnection,
               QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
  return *d_->engine;
}

void Connection::SetStatementObserver(std::function<void(const QString& statement)> observer) {
  d_->observer = std::move(observer);
}

void Connection::SetStatementHook(StatementHook hook) {
  d_->hook = std::move(hook);
  d_->hookAdopted = false;
  ++d_->hookGeneration;
  RoutedConnections().removeAll(this);
  if (d_->hook) RoutedConnections().append(this);
}

void Connection::SetValuesHook(ValuesHook hook) {
  d_->valuesHook = std::move(hook);
  ++d_->hookGeneration;
}

bool Connection::HasStatementHook() const { return static_cast<bool>(d_->hook); }

QString Connection::Routed(const QString& statement) const { return d_->hook ? d_->hook(statement) : statement; }

void Connection::SimularPerdida() {
  if (d_->engine) {
    d_->engine->ForgetStatements();
    d_->engine->Database().close();
  }
}

// ---------------------------------------------------------------------------

Recordset Connection::Execute(const QString& sql, long* rowsAffected) { return Execute(sql, QList<Variant>(), rowsAffected); }

Recordset Connection::Execute(const QString& sql, const QList<Variant>& parameters, long* rowsAffected) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  const QList<QVariant> bound = ToStoredParameters(parameters, d_->kind);

  const QStringList statements = parameters.isEmpty() ? SqlText::SplitStatements(sql) : QStringList{sql};
  Recordset result;
  bool haveResult = false;
  long total = 0;
  for (const QString& statement : statements) {
    switch (VerbOf(statement)) {
      case TransactionVerb::Begin: BeginTrans(); continue;
      case TransactionVerb::Commit:
        if (d_->level == 0) RaiseNothingBegun(errors_, "COMMIT", 3902);
        CommitTrans();
        continue;
      case TransactionVerb::Rollback:
        if (d_->level == 0) RaiseNothingBegun(errors_, "ROLLBACK", 3903);
        RollbackTrans();
        continue;
      case TransactionVerb::Save: continue;
      case TransactionVerb::None: break;
    }
    const QString text = d_->Prepared(statement, parameters);
    if (text.trimmed().isEmpty()) continue;
    ResultSet r = d_->Run(*this, text, bound);
    const QString keyword = SqlText::FirstKeyword(text);
    if (IsSchemaChange(keyword)) {
      d_->engine->ForgetMetadata();
      d_->engine->ForgetStatements();
      const QString table = TableDefinedBy(text);
      if (!table.isEmpty()) {
        try {
          d_->engine->TableChanged(table);
        } catch (const EngineFailure&) {
          // the table stands; only its length checks are missing
          ErrorIgnorado(Q_FUNC_INFO);
        }
      }
    }
    if (r.hasRows) {
      if (!haveResult) {
        result = MakeRecordset(std::move(r), this, d_->kind);
        haveResult = true;
      }
    } else {
      total += static_cast<long>(r.rowsAffected);
    }
  }
  if (rowsAffected) *rowsAffected = total;
  return result;
}

void Connection::ForEachRow(const QString& sql, const QList<Variant>& parameters,
                            const std::function<void(const QList<Variant>& row)>& row) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  const QList<QVariant> bound = ToStoredParameters(parameters, d_->kind);
  const QString text = d_->Prepared(sql, parameters);
  QList<Variant> values;
  struct Leyendo {
    int& n;
    explicit Leyendo(int& c) : n(c) { ++n; }
    ~Leyendo() { --n; }
    Leyendo(const Leyendo&) = delete;
    Leyendo& operator=(const Leyendo&) = delete;
  } leyendo(d_->reading);
  d_->Guarded(*this, [&] {
    d_->Observe(text);
    d_->engine->RunEach(text, bound, [&](const QList<ColumnMeta>& columns, const QVector<QVariant>& raw) {
      values.clear();
      for (int c = 0; c < raw.size(); ++c) values << FromStored(raw[c], columns.at(c).type.kind);
      row(values);
    });
  });
}

long Connection::ExecuteBatch(const QString& sql, const std::vector<QList<Variant>>& rows) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  // Rows whose values want the statement written otherwise run as their own batch,
  // in the order given.
  std::vector<std::pair<QString, std::vector<QList<QVariant>>>> batches;
  const bool byValues = d_->valuesHook && !d_->building;
  const QString routed = d_->hook && !d_->building ? d_->hook(sql) : sql;
  const QString plain = d_->engine->Translate(routed);
  for (const QList<Variant>& values : rows) {
    QString text = plain;
    if (byValues && !values.isEmpty()) {
      const QString withValues = d_->valuesHook(routed, values);
      if (withValues != routed) text = d_->engine->Translate(withValues);
    }
    if (batches.empty() || batches.back().first != text) batches.emplace_back(text, std::vector<QList<QVariant>>());
    batches.back().second.push_back(ToStoredParameters(values, d_->kind));
  }
  if (batches.empty()) batches.emplace_back(plain, std::vector<QList<QVariant>>());
  long long changed = 0;
  for (const auto& [text, bound] : batches) {
    d_->Guarded(*this, [&] {
      d_->Observe(text);
      changed += d_->engine->RunBatch(text, bound);
    });
  }
  return static_cast<long>(changed);
}

Command::Command(Connection& connection, const QString& sql) : cn_(connection), sql_(sql) {}

void Command::Execute(const QList<Variant>& parameters, long* rowsAffected) {
  cn_.errors_.Clear();
  cn_.d_->EnsureUsable(cn_);
  Engine* engine = cn_.d_->engine.get();
  // Routed and translated once: the engine keeps the statement prepared under that text.
  if (engine != engine_ || route_ != cn_.d_->hookGeneration) {  // first run, reopened, or a new route
    routed_ = cn_.d_->hook && !cn_.d_->building ? cn_.d_->hook(sql_) : sql_;
    text_ = engine->Translate(routed_);
    engine_ = engine;
    route_ = cn_.d_->hookGeneration;
  }
  QString text = text_;
  if (cn_.d_->valuesHook && !parameters.isEmpty() && !cn_.d_->building) {
    const QString conValores = cn_.d_->valuesHook(routed_, parameters);
    if (conValores != routed_) text = engine->Translate(conValores);
  }
  const ResultSet r = cn_.d_->Run(cn_, text, ToStoredParameters(parameters, cn_.d_->kind));
  if (rowsAffected) *rowsAffected = static_cast<long>(r.rowsAffected);
}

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

// ---------------------------------------------------------------------------

Recordset Connection::OpenSchema(SchemaEnum schema, const QStringList& criteria) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  const QString tableWanted = criteria.value(2).trimmed();
  const QString columnWanted = criteria.value(3).trimmed();
  auto matches = [](const QString& wanted, const QString& name) {
    return wanted.isEmpty() || wanted.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
  };
  QList<TableMeta> tables;
  try {
    if (!tableWanted.isEmpty()) {
      const TableMeta& t = d_->engine->Table(tableWanted);
      if (t.exists) tables << t;
    } else {
      tables = d_->engine->Tables();
    }
  } catch (const EngineFailure& f) {
    d_->Raise(*this, f);
  }
  const QString catalog = d_->defaultDatabase;
  auto textColumn = [](const char* name) {
    ColumnMeta m;
    m.name = QString::fromLatin1(name);
    m.type = {adVarWChar, 128, 0, 0, ValueKind::Text};
    return m;
  };
  auto intColumn = [](const char* name, DataType type) {
    ColumnMeta m;
    m.name = QString::fromLatin1(name);
    m.type = {type, 4, 10, 0, ValueKind::Integer};
    return m;
  };
  ResultSet r;
  r.hasRows = true;
  if (schema == adSchemaTables) {
    r.columns << textColumn("TABLE_CATALOG") << textColumn("TABLE_SCHEMA") << textColumn("TABLE_NAME")
              << textColumn("TABLE_TYPE") << textColumn("DESCRIPTION");
    for (const TableMeta& t : tables) {
      if (!matches(tableWanted, t.name)) continue;
      const QString type = criteria.value(3).trimmed();
      const QString mine = t.isView ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
      if (!type.isEmpty() && type.compare(mine, Qt::CaseInsensitive) != 0) continue;
      r.rows.push_back({catalog, QVariant(), t.name, mine, QVariant()});
    }
  } else if (schema == adSchemaColumns) {
    ColumnMeta nullable;
    nullable.name = QStringLiteral("IS_NULLABLE");
    nullable.type = {adBoolean, 2, 0, 0, ValueKind::Bool};
    r.columns << textColumn("TABLE_CATALOG") << textColumn("TABLE_SCHEMA") << textColumn("TABLE_NAME")
              << textColumn("COLUMN_NAME") << intColumn("ORDINAL_POSITION", adInteger)
              << textColumn("COLUMN_DEFAULT") << nullable << intColumn("DATA_TYPE", adSmallInt)
              << intColumn("CHARACTER_MAXIMUM_LENGTH", adInteger) << intColumn("NUMERIC_PRECISION", adSmallInt)
              << intColumn("NUMERIC_SCALE", adSmallInt);
    for (const TableMeta& t : tables) {
      if (!matches(tableWanted, t.name)) continue;
      for (int i = 0; i < t.columns.size(); ++i) {
        const TableColumn& c = t.columns[i];
        if (!matches(columnWanted, c.name)) continue;
        const bool text = c.type.kind == ValueKind::Text;
        const bool numeric = c.type.kind == ValueKind::Money || c.type.kind == ValueKind::Integer || c.type.kind == ValueKind::Double;
        r.rows.push_back({catalog, QVariant(), t.name, c.name, i + 1,
                          c.defaultValue.isEmpty() ? QVariant() : QVariant(c.defaultValue), c.notNull ? 0 : 1,
                          static_cast<int>(c.type.type), text ? QVariant(static_cast<qlonglong>(c.type.size)) : QVariant(),
                          numeric ? QVariant(c.type.precision) : QVariant(), numeric ? QVariant(c.type.scale) : QVariant()});
      }
    }
  } else {
    const QString text = QStringLiteral("Object or provider is not capable of performing requested operation.");
    errors_.Add({3251, text, QStringLiteral("ADODB.Connection"), QString(), 0});
    RaisePlain(3251, text);
  }
  return MakeRecordset(std::move(r), this, d_->kind);
}

void LengthCheckTriggers(Connection& connection) {
  if (connection.Kind() != EngineKind::Sqlite) return;
  Engine& engine = connection.GetEngine();
  engine.ForgetMetadata();
  QStringList names;
  for (const TableMeta& t : engine.Tables())
    if (!t.isView) names << t.name;
  for (const QString& n : names) {
    try {
      engine.TableChanged(n);
    } catch (const EngineFailure& f) {
      for (const Error& e : f.errors) connection.Errors().Add(e);
      throw AdoError(f.errors.value(0).Number, f.errors.value(0).Description);
    }
  }
}

}  // namespace ado
