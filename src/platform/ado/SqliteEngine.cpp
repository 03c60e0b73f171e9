// The embedded engine: SQLite through its own handle, speaking the program's SQL
// Server dialect through the rewrite and the registered functions. Here the statements
// are kept, run and timed and the transactions and the file watched; their values are
// bound in SqliteEngineBinding.cpp, their rows read in SqliteEngineRows.cpp and the
// tables described in SqliteEngineSchema.cpp.
#include "platform/ado/SqliteEngineInternal.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/ErroresIgnorados.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ado {

// ---------------------------------------------------------------------------
// SQLite through its own handle

namespace interno {

bool ChangesRows(const QString& sql) {
  const QString k = SqlText::FirstKeyword(sql);
  return k == "INSERT" || k == "UPDATE" || k == "DELETE" || k == "REPLACE" || k == "WITH" || k == "MERGE";
}

FileWatch::FileWatch(const QString& path) {
  if (path.isEmpty() || path == QLatin1String(":memory:")) return;
  path_ = path;
#ifdef Q_OS_UNIX
  const QFileInfo info(path);
  folder_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  name_ = QFile::encodeName(info.fileName());
  struct stat st {};
  if (folder_ >= 0 && ::fstatat(folder_, name_.constData(), &st, 0) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
#endif
}

FileWatch::~FileWatch() {
#ifdef Q_OS_UNIX
  if (folder_ >= 0) ::close(folder_);
#endif
}

bool FileWatch::Present() const {
  if (path_.isEmpty()) return true;
#ifdef Q_OS_UNIX
  if (folder_ >= 0 && inode_ != 0) {
    struct stat st {};
    return ::fstatat(folder_, name_.constData(), &st, 0) == 0 && st.st_dev == device_ && st.st_ino == inode_;
  }
#endif
  return QFileInfo::exists(path_);
}

SqliteEngine::~SqliteEngine() {
  ForgetStatements();
  if (sqlite3* h = Handle()) sqlite3_progress_handler(h, 0, nullptr, nullptr);
}

Lease SqliteEngine::Acquire(sqlite3* h, const QString& sql) {
  const auto it = statements_.constFind(sql);
  const bool kept = it != statements_.constEnd() && !it.value()->busy;
  CheckFile(!kept);
  if (kept) {
    Slot* slot = it.value();
    slot->busy = true;
    slot->used = ++clock_;
    return Lease(this, slot);
  }
  sqlite3_stmt* st = Prepare(h, sql);
  if (!st) return Lease(this, nullptr);
  auto* slot = new Slot;
  slot->st = st;
  slot->busy = true;
  slot->used = ++clock_;
  if (it == statements_.constEnd() && MakeRoom()) {
    slot->cached = true;
    statements_.insert(sql, slot);
  }
  return Lease(this, slot);
}

void SqliteEngine::Release(Slot* slot) {
  sqlite3_reset(slot->st);
  sqlite3_clear_bindings(slot->st);
  slot->busy = false;
  if (!slot->cached) {
    sqlite3_finalize(slot->st);
    delete slot;
  }
}

bool SqliteEngine::MakeRoom() {
  if (statements_.size() < kKeptStatements) return true;
  auto oldest = statements_.end();
  for (auto it = statements_.begin(); it != statements_.end(); ++it) {
    if (it.value()->busy) continue;
    if (oldest == statements_.end() || it.value()->used < oldest.value()->used) oldest = it;
  }
  if (oldest == statements_.end()) return false;
  sqlite3_finalize(oldest.value()->st);
  delete oldest.value();
  statements_.erase(oldest);
  return true;
}

void SqliteEngine::SetCommandTimeout(int seconds) {
  timeout_ = std::max(seconds, 0);
  if (sqlite3* h = Handle()) {
    sqlite3_progress_handler(h, timeout_ > 0 ? 10000 : 0, timeout_ > 0 ? &Expired : nullptr, this);
    // A statement waits on another user's write lock at most kBusyWaitMs (the
    // user is then told the database is busy), less under a shorter time-out.
    sqlite3_busy_timeout(h, timeout_ > 0 ? std::min(timeout_ * 1000, kBusyWaitMs) : kBusyWaitMs);
  }
}

void SqliteEngine::SetPageCache(int kib) {
  if (Handle()) Run(QStringLiteral("PRAGMA cache_size = -%1").arg(kib > 0 ? kib : kPageCacheKib), {});
}

// The file is looked at before a statement is compiled (the cost of compiling
// dwarfs it) and otherwise at most once a second: a statement run again and again
// does not pay a system call each time.
void SqliteEngine::CheckFile(bool compiling) {
  const auto now = std::chrono::steady_clock::now();
  if (!compiling && now - fileChecked_ < std::chrono::seconds(1)) return;
  fileChecked_ = now;
  if (!file_.Present()) throw EngineFailure{LostConnectionErrors(QStringLiteral("the database file is no longer there"))};
}

QString SqliteEngine::Translate(const QString& statement) const {
  const auto it = translations_.constFind(statement);
  if (it != translations_.constEnd()) return it.value();
  if (translations_.size() >= 512) translations_.clear();
  const QString text = SqliteDialect::Rewrite(statement);
  translations_.insert(statement, text);
  return text;
}

void SqliteEngine::Fail(sqlite3* h, bool atPrepare, const QString& fallback) {
  if (h && sqlite3_errcode(h) == SQLITE_INTERRUPT && timedOut_) {
    timedOut_ = false;
    throw EngineFailure{{MapEngineError(EngineKind::Sqlite, QStringLiteral("Query timeout expired"), 0, false)}};
  }
  const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : fallback;
  const long code = h ? sqlite3_errcode(h) : 0;
  Error e = MapEngineError(EngineKind::Sqlite, msg.isEmpty() ? fallback : msg, code, atPrepare);
  throw EngineFailure{{e}};
}

sqlite3_stmt* SqliteEngine::Prepare(sqlite3* h, const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    Fail(h, true);
  }
  return st;
}

bool SqliteEngine::Changes(const Lease& lease, const QString& sql) {
  Slot* slot = lease.slot();
  if (slot->changes < 0) slot->changes = ChangesRows(sql) ? 1 : 0;
  return slot->changes == 1;
}

void SqliteEngine::Step(sqlite3* h, sqlite3_stmt* st, const std::function<void(QVector<QVariant>&&)>& sink) {
  RowReader reader(st);
  EachRow(h, st, [&] {
    QVector<QVariant> row;
    reader.Read(st, row);
    sink(std::move(row));
  });
}

ResultSet SqliteEngine::Run(const QString& sql, const QList<QVariant>& parameters) {
  sqlite3* h = Usable();
  Deadline deadline(this);
  const Lease lease = Start(h, sql, parameters);
  return Outcome(h, lease, sql);
}

ResultSet SqliteEngine::RunValues(const QString& sql, const QList<Variant>& values, EngineKind kind) {
  if (kind != EngineKind::Sqlite) return Engine::RunValues(sql, values, kind);
  sqlite3* h = Usable();
  Deadline deadline(this);
  const Lease lease = StartBound(h, sql, [&](Slot* slot) { BindValues(slot, values); });
  return Outcome(h, lease, sql);
}

ResultSet SqliteEngine::Outcome(sqlite3* h, const Lease& lease, const QString& sql) {
  ResultSet result;
  if (!lease) return result;  // only blanks or a comment
  sqlite3_stmt* st = lease.get();
  const int count = sqlite3_column_count(st);
  if (count > 0) {
    result.hasRows = true;
    result.columns = lease.Columns();
  }
  Step(h, st, [&](QVector<QVariant>&& row) { result.rows.push_back(std::move(row)); });
  if (count == 0 && Changes(lease, sql)) result.rowsAffected = sqlite3_changes(h);
  result.lastInsertId = static_cast<qlonglong>(sqlite3_last_insert_rowid(h));
  return result;
}

long long SqliteEngine::RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows) {
  if (rows.empty()) return 0;
  sqlite3* h = Usable();
  std::optional<Deadline> deadline(std::in_place, this);
  const Lease lease = Start(h, sql, rows.front());
  if (!lease) return 0;  // only blanks or a comment
  sqlite3_stmt* st = lease.get();
  const bool counts = sqlite3_column_count(st) == 0 && Changes(lease, sql);
  long long changed = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      deadline.reset();
      deadline.emplace(this);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      BindAll(lease.slot(), rows[i]);
    }
    Step(h, st, [](QVector<QVariant>&&) {});
    if (counts) changed += sqlite3_changes(h);
  }
  return changed;
}

void SqliteEngine::Begin() {
  FinishStreams();
  Run(ReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
}
void SqliteEngine::Commit() {
  FinishStreams();
  Run(QStringLiteral("COMMIT"), {});
}
void SqliteEngine::Rollback() {
  FinishStreams();
  if (sqlite3* h = Handle(); h && !sqlite3_get_autocommit(h)) Run(QStringLiteral("ROLLBACK"), {});
}
bool SqliteEngine::InTransaction() const {
  sqlite3* h = Handle();
  return h && !sqlite3_get_autocommit(h);
}
bool SqliteEngine::ReadOnly() const {
  sqlite3* h = Handle();
  return h && sqlite3_db_readonly(h, "main") == 1;
}

int SqliteEngine::Expired(void* self) {
  auto* e = static_cast<SqliteEngine*>(self);
  if (!e->running_) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (e->deadlineUnread_) {
    e->deadlineUnread_ = false;
    e->deadline_ = now + std::chrono::seconds(e->timeout_);
  }
  if (now < e->deadline_) return 0;
  e->timedOut_ = true;
  return 1;
}

void Lease::Release() {
  if (slot_) engine_->Release(std::exchange(slot_, nullptr));
}

void SqliteEngine::ForgetStatements() {
  FinishStreams();
  for (Slot* slot : std::as_const(statements_)) {
    if (slot->busy) {
      slot->cached = false;  // its user finalizes it
      continue;
    }
    sqlite3_finalize(slot->st);
    delete slot;
  }
  statements_.clear();
}

}  // namespace interno

std::unique_ptr<Engine> MakeSqliteEngine(QSqlDatabase db, const QString& path) {
  auto engine = std::make_unique<interno::SqliteEngine>(std::move(db), path);
  sqlite3* h = engine->Handle();
  if (h) {
    sqlite3_extended_result_codes(h, 0);
    sqlite3_busy_timeout(h, interno::kBusyWaitMs);
  }
  // Write-ahead log: readers never wait on a writer (a rebuild running on another
  // workstation), and a writer waits for another one only the busy time above. A
  // file that cannot switch (read-only) keeps its journal.
  if (!path.isEmpty() && path != QLatin1String(":memory:")) {
    try {
      engine->Run(QStringLiteral("PRAGMA journal_mode = WAL"), {});
    } catch (const EngineFailure&) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
  SqliteDialect::Install(engine->Database());
  engine->Run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
  // Sorts and temporary tables of a large journal (an ORDER BY or GROUP BY without a
  // matching index) spill to temporary files past the page cache instead of growing
  // in memory with the journal: the work tables' builds hold a bounded amount of
  // memory at any size.
  engine->Run(QStringLiteral("PRAGMA temp_store = FILE"), {});
  engine->SetPageCache(0);
  engine->Run(QStringLiteral("PRAGMA temp.cache_size = -8192"), {});
  // The file is read through SQLite's own page cache, not a memory map: mapped pages
  // count as the program's resident memory, and the monthly balances (64 MiB at most)
  // and a journal read whole into a recordset (below the file's size) would pass their
  // limits with a map beside them.
  // SQLite reads nothing until the first query, so a file that is not a database
  // would "open" and fail later; reading its catalogue makes the open fail instead.
  engine->Run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
  return engine;
}

}  // namespace ado
