// Opening and closing: the engine a connection string names, and an embedded file built or upgraded as it opens.
#include "platform/ado/Connection.h"
#include "platform/ado/TextosAdo.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/EmbeddedFiles.h"
#include "platform/ado/SqliteDialect.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>

namespace ado {

using interno::RaisePlain;
using interno::RoutedConnections;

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
  if (d_->open) RaisePlain(err::ObjectOpen, textos::ObjetoAbierto());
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
    // A session that cannot be told its settings is not opened: what the program
    // sends would then be read by the client's.
    try {
      for (const QString& setting : SessionSettings(target.kind)) d_->engine->Run(setting, {});
    } catch (const EngineFailure& f) {
      d_->engine.reset();
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      for (const Error& e : f.errors) errors_.Add(e);
      RaisePlain(err::E_FAIL_, f.errors.value(0).Description);
    }
  }
  d_->qtName = name;
  d_->kind = target.kind;
  d_->open = true;
  d_->level = 0;
  if (d_->defaultDatabase.isEmpty()) d_->defaultDatabase = target.catalog;
}

void Connection::Close() {
  if (!d_->open) RaisePlain(err::ObjectClosed, textos::ObjetoCerrado());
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

}  // namespace ado
