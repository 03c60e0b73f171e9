// The embedded engine: SQLite through its own handle, speaking the program's SQL
// Server dialect through the rewrite and the registered functions.
#include "platform/ado/Engine.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/ErroresIgnorados.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <string>
#include <utility>

namespace ado {

// ---------------------------------------------------------------------------
// SQLite through its own handle

namespace {

constexpr int kBusyWaitMs = 5000;

bool ChangesRows(const QString& sql) {
  const QString k = SqlText::FirstKeyword(sql);
  return k == "INSERT" || k == "UPDATE" || k == "DELETE" || k == "REPLACE" || k == "WITH" || k == "MERGE";
}

class SqliteEngine;

// A compiled statement the engine keeps for its text. A statement in use (a stream
// still reading it, or a statement run while another runs) is never handed out twice.
struct Slot {
  sqlite3_stmt* st = nullptr;
  bool busy = false;
  bool cached = false;  // false: finalized when its user lets it go
  quint64 used = 0;     // when it was last handed out, to drop the oldest
  // Its columns, as read when SQLite had compiled it `compiledAt` times over.
  QList<ColumnMeta> columns;
  int compiledAt = -1;
  // Whether the statement changes rows (its count is then asked), told once per text.
  int changes = -1;
  // Per placeholder, the last text bound there and its bytes: a work table's rows
  // repeat their texts (a user, a code, a period) from one run to the next, and such
  // a text is bound from the bytes kept instead of being converted and copied again.
  // A date bound as its text keeps its day and time beside it.
  struct Kept {
    QString text;
    QByteArray utf8;
    QDate day;
    QTime time;
  };
  std::vector<Kept> kept;
};

// The statement one run holds; reset and given back when the run ends.
class Lease {
 public:
  Lease(SqliteEngine* engine, Slot* slot) : engine_(engine), slot_(slot) {}
  Lease(Lease&& other) noexcept : engine_(other.engine_), slot_(std::exchange(other.slot_, nullptr)) {}
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Lease& operator=(Lease&&) = delete;
  ~Lease() { Release(); }
  sqlite3_stmt* get() const { return slot_ ? slot_->st : nullptr; }
  Slot* slot() const { return slot_; }
  // The statement's columns, read once per compilation of a kept statement.
  const QList<ColumnMeta>& Columns() const;
  explicit operator bool() const { return get() != nullptr; }
  void Release();

 private:
  SqliteEngine* engine_;
  Slot* slot_;
};

// Reads the rows of a statement into variants. A text equal to one of the last two
// the column held shares that row's string: journal columns repeat (period,
// journal, currency, voucher, date of the entry) or alternate (debit and credit),
// and a large read then costs far fewer allocations.
class RowReader {
 public:
  explicit RowReader(sqlite3_stmt* st) : count_(sqlite3_column_count(st)), seen_(count_), next_(count_, 0) {}
  void Read(sqlite3_stmt* st, QVector<QVariant>& row) {
    row.resize(count_);
    for (int c = 0; c < count_; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: row[c] = static_cast<qlonglong>(sqlite3_column_int64(st, c)); break;
        case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
        case SQLITE_TEXT: row[c] = Text(st, c); break;
        case SQLITE_BLOB: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
          row[c] = QByteArray(p, sqlite3_column_bytes(st, c));
          break;
        }
        default: row[c] = QVariant(); break;  // NULL
      }
    }
  }

  // The text of a column whose value is a text.
  const QString& Text(sqlite3_stmt* st, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    const int n = sqlite3_column_bytes(st, c);
    std::array<Seen, 2>& seen = seen_[c];
    for (int k = 0; k < 2; ++k)
      if (!seen[k].text.isNull() && static_cast<size_t>(n) == seen[k].bytes.size() &&
          std::memcmp(seen[k].bytes.data(), p, n) == 0)
        return seen[k].text;
    const int hit = next_[c];
    next_[c] = static_cast<unsigned char>(1 - hit);
    seen[hit].bytes.assign(p, n);
    seen[hit].text = QString::fromUtf8(p, n);
    return seen[hit].text;
  }

 private:
  struct Seen {
    std::string bytes;
    QString text;
  };
  int count_;
  std::vector<std::array<Seen, 2>> seen_;
  std::vector<unsigned char> next_;  // which of the two a new text replaces
};

// The statement's current row seen through its columns' types: texts and whole
// numbers are read from the row SQLite holds, any other value through the Variant
// FromStored makes of it, so every reading is the one ForEachRow gives.
class SqliteRowView final : public RowView {
 public:
  SqliteRowView(sqlite3_stmt* st, const QList<ColumnMeta>& columns)
      : st_(st), columns_(columns), count_(sqlite3_column_count(st)), reader_(st), last_(count_) {}
  int Count() const override { return count_; }

  Variant Value(int column) const override {
    const ValueKind kind = columns_.at(column).type.kind;
    Variant out;
    switch (sqlite3_column_type(st_, column)) {
      case SQLITE_NULL: return Variant::Null();
      case SQLITE_INTEGER:
        if (FromStoredNumber(true, sqlite3_column_int64(st_, column), 0, kind, out)) return out;
        return FromStored(static_cast<qlonglong>(sqlite3_column_int64(st_, column)), kind);
      case SQLITE_FLOAT:
        if (FromStoredNumber(false, 0, sqlite3_column_double(st_, column), kind, out)) return out;
        return FromStored(sqlite3_column_double(st_, column), kind);
      case SQLITE_TEXT: {
        // The lines of an entry repeat its date: a text read as the very string the
        // column held before gives the value it gave then.
        const QString& text = reader_.Text(st_, column);
        Last& last = last_[static_cast<std::size_t>(column)];
        if (text.isNull() || text.constData() != last.text.constData() || text.size() != last.text.size()) {
          last.text = text;
          last.value = FromStored(text, kind);
        }
        return last.value;
      }
      default: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, column));
        return FromStored(QByteArray(p, sqlite3_column_bytes(st_, column)), kind);
      }
    }
  }

  QString Text(int column) const override {
    const int type = sqlite3_column_type(st_, column);
    if (type == SQLITE_NULL) return QString();
    if (type == SQLITE_TEXT && columns_.at(column).type.kind == ValueKind::Text) return reader_.Text(st_, column);
    return RowView::Text(column);
  }

  qint64 Integer(int column) const override {
    const int type = sqlite3_column_type(st_, column);
    if (type == SQLITE_NULL) return 0;
    const ValueKind kind = columns_.at(column).type.kind;
    if (type == SQLITE_INTEGER && (kind == ValueKind::Integer || kind == ValueKind::Dynamic))
      return sqlite3_column_int64(st_, column);
    return RowView::Integer(column);
  }

 private:
  sqlite3_stmt* st_;
  const QList<ColumnMeta>& columns_;
  int count_;
  mutable RowReader reader_;  // keeps the texts read, shared with the rows after
  struct Last {
    QString text;
    Variant value;
  };
  mutable std::vector<Last> last_;  // per column, the last text read and its value
};

// Packs the statement's current row as the recordsets keep it: the texts stay in
// the UTF-8 SQLite holds them in until a value is read.
void PackRow(sqlite3_stmt* st, int count, std::string& row) {
  row.clear();
  for (int c = 0; c < count; ++c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER: packed::PutInteger(row, sqlite3_column_int64(st, c)); break;
      case SQLITE_FLOAT: packed::PutReal(row, sqlite3_column_double(st, c)); break;
      case SQLITE_TEXT:
        packed::PutText(row, reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        break;
      case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
        packed::PutBlob(row, p, sqlite3_column_bytes(st, c));
        break;
      }
      default: packed::PutNull(row); break;
    }
  }
}

// Whether the database file is still the one opened. Asked before every statement,
// so it looks the name up in its folder, opened once, instead of walking the whole
// path each time.
class FileWatch {
 public:
  explicit FileWatch(const QString& path) {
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
  ~FileWatch() {
#ifdef Q_OS_UNIX
    if (folder_ >= 0) ::close(folder_);
#endif
  }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool Present() const {
    if (path_.isEmpty()) return true;
#ifdef Q_OS_UNIX
    if (folder_ >= 0 && inode_ != 0) {
      struct stat st {};
      return ::fstatat(folder_, name_.constData(), &st, 0) == 0 && st.st_dev == device_ && st.st_ino == inode_;
    }
#endif
    return QFileInfo::exists(path_);
  }

 private:
  QString path_;
#ifdef Q_OS_UNIX
  int folder_ = -1;
  QByteArray name_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
#endif
};

class SqliteStream;

class SqliteEngine final : public Engine {
 public:
  SqliteEngine(QSqlDatabase db, QString path) : Engine(std::move(db)), path_(std::move(path)), file_(path_) {}
  ~SqliteEngine() override {
    ForgetStatements();
    if (sqlite3* h = Handle()) sqlite3_progress_handler(h, 0, nullptr, nullptr);
  }

  void ForgetStatements() override;
  // Streams still reading take their remaining rows now: before anything that writes
  // (they keep showing the rows as they were when opened, as a recordset filled at
  // Open did) and before the statements are dropped.
  void FinishStreams();
  void Forget(SqliteStream* stream) { streams_.remove(stream); }

  // Every statement is compiled once per text and kept (a bounded number of them):
  // compiling costs more than running most of the program's statements.
  Lease Acquire(sqlite3* h, const QString& sql) {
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

  void Release(Slot* slot) {
    sqlite3_reset(slot->st);
    sqlite3_clear_bindings(slot->st);
    slot->busy = false;
    if (!slot->cached) {
      sqlite3_finalize(slot->st);
      delete slot;
    }
  }

  // The program reads a journal with a handful of statements and writes with a few
  // more; 64 keeps every statement of a long run without holding many more.
  static constexpr int kKeptStatements = 64;

  bool MakeRoom() {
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

  EngineKind Kind() const override { return EngineKind::Sqlite; }

  // The command time-out: SQLite calls the progress handler every few thousand
  // steps of a statement, and a statement past its deadline is interrupted.
  void SetCommandTimeout(int seconds) override {
    timeout_ = std::max(seconds, 0);
    if (sqlite3* h = Handle()) {
      sqlite3_progress_handler(h, timeout_ > 0 ? 10000 : 0, timeout_ > 0 ? &Expired : nullptr, this);
      // A statement waits on another user's write lock at most kBusyWaitMs (the
      // user is then told the database is busy), less under a shorter time-out.
      sqlite3_busy_timeout(h, timeout_ > 0 ? std::min(timeout_ * 1000, kBusyWaitMs) : kBusyWaitMs);
    }
  }

  // The usual page cache is bounded (see MakeSqliteEngine); a larger one given back
  // drops the pages past it.
  static constexpr int kPageCacheKib = 16384;
  void SetPageCache(int kib) override {
    if (Handle()) Run(QStringLiteral("PRAGMA cache_size = -%1").arg(kib > 0 ? kib : kPageCacheKib), {});
  }

  sqlite3* Handle() const {
    if (!db_.isOpen() || !db_.driver()) return nullptr;
    const QVariant h = db_.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
  }

  bool IsOpen() const override { return Handle() != nullptr; }

  // The file deleted or replaced under the open handle: SQLite still reads the old
  // one, so this is asked of the file itself.
  bool IsAlive() const override { return Handle() && file_.Present(); }

  // The file is looked at before a statement is compiled (the cost of compiling
  // dwarfs it) and otherwise at most once a second: a statement run again and again
  // does not pay a system call each time.
  void CheckFile(bool compiling) {
    const auto now = std::chrono::steady_clock::now();
    if (!compiling && now - fileChecked_ < std::chrono::seconds(1)) return;
    fileChecked_ = now;
    if (!file_.Present()) throw EngineFailure{LostConnectionErrors(QStringLiteral("the database file is no longer there"))};
  }

  // The program sends the same texts again and again: each is rewritten once.
  QString Translate(const QString& statement) const override {
    const auto it = translations_.constFind(statement);
    if (it != translations_.constEnd()) return it.value();
    if (translations_.size() >= 512) translations_.clear();
    const QString text = SqliteDialect::Rewrite(statement);
    translations_.insert(statement, text);
    return text;
  }

  [[noreturn]] void Fail(sqlite3* h, bool atPrepare, const QString& fallback = QString()) {
    if (h && sqlite3_errcode(h) == SQLITE_INTERRUPT && timedOut_) {
      timedOut_ = false;
      throw EngineFailure{{MapEngineError(EngineKind::Sqlite, QStringLiteral("Query timeout expired"), 0, false)}};
    }
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : fallback;
    const long code = h ? sqlite3_errcode(h) : 0;
    Error e = MapEngineError(EngineKind::Sqlite, msg.isEmpty() ? fallback : msg, code, atPrepare);
    throw EngineFailure{{e}};
  }

  // The statement's deadline runs from the call that starts it to its end.
  // A stream read inside another statement's run keeps that run's deadline.
  struct Deadline {
    SqliteEngine* e;
    bool wasRunning;
    explicit Deadline(SqliteEngine* engine) : e(engine), wasRunning(engine->running_) {
      if (e->timeout_ > 0 && !wasRunning) {
        e->deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(e->timeout_);
        e->running_ = true;
      }
    }
    ~Deadline() { e->running_ = wasRunning; }
  };
  sqlite3* Usable() {
    sqlite3* h = Handle();
    if (!h) throw EngineFailure{LostConnectionErrors(QStringLiteral("the database is closed"))};
    return h;
  }

  // Null for a text of only blanks or a comment.
  sqlite3_stmt* Prepare(sqlite3* h, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      Fail(h, true);
    }
    return st;
  }

  static void BindAll(Slot* slot, const QList<QVariant>& parameters) {
    sqlite3_stmt* st = slot->st;
    const int wanted = sqlite3_bind_parameter_count(st);
    if (slot->kept.size() != static_cast<std::size_t>(wanted)) slot->kept.assign(static_cast<std::size_t>(wanted), {});
    for (int i = 0; i < parameters.size() && i < wanted; ++i) {
      const QVariant& value = parameters[i];
      if (value.typeId() != QMetaType::QString || value.isNull()) {
        Bind(st, i + 1, value);
        continue;
      }
      BindText(slot, i, *static_cast<const QString*>(value.constData()));
    }
  }

  static void BindText(Slot* slot, int i, const QString& now) {
    Slot::Kept& k = slot->kept[static_cast<std::size_t>(i)];
    if (now.isNull() || now.constData() != k.text.constData() || now.size() != k.text.size()) {
      k.text = now;
      k.utf8 = now.toUtf8();
      k.day = QDate();
    }
    // The bytes stay in the slot until this placeholder is bound again.
    sqlite3_bind_text(slot->st, i + 1, k.utf8.constData(), static_cast<int>(k.utf8.size()), SQLITE_STATIC);
  }

  // The program's values bound as ToStored makes them for this engine and Bind binds
  // those: a date as its text, money as a floating number, a flag as 1 or 0. A date
  // bound there the run before, to the second, is bound from its bytes kept then.
  static void BindValues(Slot* slot, const QList<Variant>& values) {
    sqlite3_stmt* st = slot->st;
    const int wanted = sqlite3_bind_parameter_count(st);
    if (slot->kept.size() != static_cast<std::size_t>(wanted)) slot->kept.assign(static_cast<std::size_t>(wanted), {});
    for (int i = 0; i < values.size() && i < wanted; ++i) {
      const Variant& v = values[i];
      switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null: sqlite3_bind_null(st, i + 1); break;
        case VarType::String: BindText(slot, i, v.ToString()); break;
        case VarType::Integer:
        case VarType::Long: sqlite3_bind_int64(st, i + 1, v.ToLong()); break;
        case VarType::Boolean: sqlite3_bind_int64(st, i + 1, v.ToBool() ? 1 : 0); break;
        case VarType::Double: sqlite3_bind_double(st, i + 1, v.ToDouble()); break;
        case VarType::Currency: sqlite3_bind_double(st, i + 1, v.ToCurrency().ToDouble()); break;
        case VarType::Date: {
          const QDateTime d = v.ToDate();
          Slot::Kept& k = slot->kept[static_cast<std::size_t>(i)];
          const QDate day = d.date();
          const QTime time = d.time();
          if (!d.isValid() || !k.day.isValid() || k.day != day || k.time != time) {
            BindText(slot, i, SqliteDialect::FormatDate(d));
            if (d.isValid()) {
              k.day = day;
              k.time = time;
            }
          } else {
            sqlite3_bind_text(st, i + 1, k.utf8.constData(), static_cast<int>(k.utf8.size()), SQLITE_STATIC);
          }
          break;
        }
      }
    }
  }

  // Whether the leased statement changes rows, read from its text once.
  static bool Changes(const Lease& lease, const QString& sql) {
    Slot* slot = lease.slot();
    if (slot->changes < 0) slot->changes = ChangesRows(sql) ? 1 : 0;
    return slot->changes == 1;
  }

  static QList<ColumnMeta> Columns(sqlite3_stmt* st) {
    QList<ColumnMeta> columns;
    const int count = sqlite3_column_count(st);
    for (int c = 0; c < count; ++c) {
      ColumnMeta m;
      m.name = QString::fromUtf8(sqlite3_column_name(st, c));
      if (const char* t = sqlite3_column_table_name(st, c)) m.table = QString::fromUtf8(t);
      if (const char* o = sqlite3_column_origin_name(st, c)) m.origin = QString::fromUtf8(o);
      m.type = TypeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(st, c)));
      columns << m;
    }
    return columns;
  }

  // Steps through the rows, handing each to `sink`.
  void Step(sqlite3* h, sqlite3_stmt* st, const std::function<void(QVector<QVariant>&&)>& sink) {
    RowReader reader(st);
    EachRow(h, st, [&] {
      QVector<QVariant> row;
      reader.Read(st, row);
      sink(std::move(row));
    });
  }

  // Steps the statement to its end, calling `current` while each row is the
  // statement's current one.
  template <typename F>
  void EachRow(sqlite3* h, sqlite3_stmt* st, F&& current) {
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(h, false);
      current();
    }
  }

  // The kept statement for the text, bound to the values; streams are finished
  // first when the statement writes.
  Lease Start(sqlite3* h, const QString& sql, const QList<QVariant>& parameters) {
    return StartBound(h, sql, [&](Slot* slot) { BindAll(slot, parameters); });
  }

  // The same, the values bound by `bind`.
  template <typename B>
  Lease StartBound(sqlite3* h, const QString& sql, B&& bind) {
    Lease lease = Acquire(h, sql);
    if (!lease) return lease;
    if (!streams_.isEmpty() && !sqlite3_stmt_readonly(lease.get())) FinishStreams();
    bind(lease.slot());
    return lease;
  }

  ResultSet Run(const QString& sql, const QList<QVariant>& parameters) override {
    sqlite3* h = Usable();
    Deadline deadline(this);
    const Lease lease = Start(h, sql, parameters);
    return Outcome(h, lease, sql);
  }

  ResultSet RunValues(const QString& sql, const QList<Variant>& values, EngineKind kind) override {
    if (kind != EngineKind::Sqlite) return Engine::RunValues(sql, values, kind);
    sqlite3* h = Usable();
    Deadline deadline(this);
    const Lease lease = StartBound(h, sql, [&](Slot* slot) { BindValues(slot, values); });
    return Outcome(h, lease, sql);
  }

  // Runs the bound statement the lease holds to its end.
  ResultSet Outcome(sqlite3* h, const Lease& lease, const QString& sql) {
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

  // Starts the statement and hands `read` its handle and columns, to step its rows
  // within the statement's time; a text of only blanks or a comment reads nothing.
  template <typename Read>
  void Stream(const QString& sql, const QList<QVariant>& parameters, Read&& read) {
    sqlite3* h = Usable();
    Deadline deadline(this);
    const Lease lease = Start(h, sql, parameters);
    if (!lease) return;
    read(h, lease.get(), lease.Columns());
  }

  void RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& sink) override {
    Stream(sql, parameters, [&](sqlite3* h, sqlite3_stmt* st, const QList<ColumnMeta>& columns) {
      // One row's values at a time, in the same vector: the sink has them only while called.
      RowReader reader(st);
      QVector<QVariant> row;
      EachRow(h, st, [&] {
        reader.Read(st, row);
        sink(columns, row);
      });
    });
  }

  void RunEachView(const QString& sql, const QList<QVariant>& parameters, const ViewSink& sink) override {
    Stream(sql, parameters, [&](sqlite3* h, sqlite3_stmt* st, const QList<ColumnMeta>& columns) {
      const SqliteRowView view(st, columns);
      EachRow(h, st, [&] { sink(view); });
    });
  }

  // One statement, found and bound once per row rather than looked up, checked and
  // parsed again for each: a work table writes thousands of rows this way.
  long long RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows) override {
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

  std::unique_ptr<RowStream> RunStreamed(const QString& sql, const QList<QVariant>& parameters, ResultSet& whole) override;

  static void Bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
      sqlite3_bind_null(st, i);
    } else if (IsIntegral(v) || v.typeId() == QMetaType::Bool) {
      sqlite3_bind_int64(st, i, v.toLongLong());
    } else if (IsFloating(v)) {
      sqlite3_bind_double(st, i, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
      const QByteArray b = v.toByteArray();
      sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QDateTime) {
      const QByteArray t = SqliteDialect::FormatDate(v.toDateTime()).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QDate) {
      const QByteArray t = SqliteDialect::FormatDate(v.toDate().startOfDay()).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
  }

  // The write lock is taken at the start: a second writer waits (then is told the
  // database is busy) before it has done anything, and a transaction never finds,
  // at its first write, that another one changed what it read.
  void Begin() override {
    FinishStreams();
    Run(ReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
  }
  void Commit() override {
    FinishStreams();
    Run(QStringLiteral("COMMIT"), {});
  }
  void Rollback() override {
    FinishStreams();
    if (sqlite3* h = Handle(); h && !sqlite3_get_autocommit(h)) Run(QStringLiteral("ROLLBACK"), {});
  }
  bool InTransaction() const override {
    sqlite3* h = Handle();
    return h && !sqlite3_get_autocommit(h);
  }
  bool ReadOnly() const override {
    sqlite3* h = Handle();
    return h && sqlite3_db_readonly(h, "main") == 1;
  }

  QString Quote(const QString& name) const override {
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
  }

  TableMeta ReadTable(const QString& name) override {
    TableMeta t;
    for (const char* master : {"sqlite_master", "sqlite_temp_master"}) {
      const ResultSet r = Run(QStringLiteral("SELECT type, name, sql FROM %1 WHERE type IN ('table','view') AND name = ? COLLATE NOCASE")
                                  .arg(QLatin1String(master)),
                              {name});
      if (!r.rows.empty()) {
        t.exists = true;
        t.isView = r.rows[0][0].toString() == QLatin1String("view");
        t.name = r.rows[0][1].toString();
        const QString definition = r.rows[0][2].toString();
        t.hasRowid = !t.isView && !definition.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
        t.checksLengths = !t.isView && definition.contains(QLatin1String(kLengthCheck), Qt::CaseInsensitive);
        break;
      }
    }
    if (!t.exists) return t;
    const ResultSet cols = Run(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {t.name});
    QList<QPair<int, QString>> key;
    for (const auto& row : cols.rows) {
      TableColumn c;
      c.name = row[0].toString();
      c.declared = row[1].toString();
      c.type = TypeFromDeclared(c.declared);
      c.notNull = row[2].toLongLong() != 0;
      c.defaultValue = row[3].toString();
      c.primaryKeyOrder = static_cast<int>(row[4].toLongLong());
      if (c.primaryKeyOrder > 0) key.append({c.primaryKeyOrder, c.name});
      t.columns << c;
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key) t.primaryKey << k.second;
    return t;
  }

  QList<TableMeta> Tables() override {
    QList<TableMeta> out;
    const ResultSet r = Run(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"), {});
    for (const auto& row : r.rows) out << Table(row[0].toString());
    return out;
  }

  // SQLite keeps any text in a VARCHAR(n); SQL Server refuses what would be cut
  // short. Two triggers per table give the same refusal to every INSERT and UPDATE,
  // except on a table that checks its lengths itself (a CHECK named velmar_largo,
  // cheaper for tables that take many rows at a time).
  void TableChanged(const QString& table) override {
    ForgetMetadata();
    const TableMeta& t = Table(table);
    if (!t.exists || t.isView) return;
    QStringList checks;
    for (const auto& c : t.columns) {
      if (c.type.kind != ValueKind::Text || c.type.size <= 0 || c.type.size >= kUnbounded ||
          c.type.type == adLongVarWChar || c.type.type == adGUID)
        continue;
      // Trimming copies the value and counting characters walks it; a value whose
      // bytes fit the limit has no more characters than that, so most rows pass on
      // the byte length alone, which is read without walking.
      checks << QStringLiteral("(length(CAST(NEW.%1 AS BLOB)) > %2 AND length(rtrim(NEW.%1, ' ')) > %2)")
                    .arg(Quote(c.name))
                    .arg(c.type.size);
    }
    for (const char* when : {"INSERT", "UPDATE"}) {
      const QString trigger = Quote(QStringLiteral("%1_%2_%3").arg(QLatin1String(kLengthCheck), t.name,
                                                                   QString::fromLatin1(when).toLower()));
      Run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger), {});
      if (checks.isEmpty() || t.checksLengths) continue;
      Run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, "
                         "'String or binary data would be truncated.'); END")
              .arg(trigger, QLatin1String(when), Quote(t.name), checks.join(QLatin1String(" OR "))),
          {});
    }
  }

 private:
  static int Expired(void* self) {
    auto* e = static_cast<SqliteEngine*>(self);
    if (!e->running_ || std::chrono::steady_clock::now() < e->deadline_) return 0;
    e->timedOut_ = true;
    return 1;
  }

  QString path_;
  FileWatch file_;
  std::chrono::steady_clock::time_point fileChecked_;
  QHash<QString, Slot*> statements_;  // compiled statements, by text
  mutable QHash<QString, QString> translations_;  // statements as sent, rewritten
  quint64 clock_ = 0;
  QSet<SqliteStream*> streams_;       // streams still reading their statement
  int timeout_ = 0;
  bool running_ = false;    // a statement of Run is being stepped
  bool timedOut_ = false;   // the last interruption was the deadline's
  std::chrono::steady_clock::time_point deadline_;
};

// The rows of a statement read as the recordset walks them, one row ahead: a
// statement at its end goes back to the engine as soon as its last row is read.
// Told to finish (the engine is about to write, or drops its statements), it reads
// the rest at once; a failure then waits for the row it stopped at.
class SqliteStream final : public RowStream {
 public:
  SqliteStream(SqliteEngine* engine, Lease&& lease)
      : engine_(engine), lease_(std::move(lease)), count_(sqlite3_column_count(lease_.get())), columns_(lease_.Columns()) {}
  ~SqliteStream() override {
    if (engine_) engine_->Forget(this);
  }
  const QList<ColumnMeta>& Columns() const override { return columns_; }

  const char* Next(PackedRows& into) override {
    if (rest_.empty()) Fetch();
    if (rest_.empty()) {
      if (failure_) throw *failure_;
      return nullptr;
    }
    const char* row = into.Keep(rest_.front());
    // The string of the row just handed out takes the next one.
    if (rest_.size() == 1) {
      spare_ = std::move(rest_.front());
      rest_.pop_front();
      Fetch();
    } else {
      rest_.pop_front();
    }
    return row;
  }

  void Finish() {
    while (engine_) Fetch();
  }

 private:
  // Reads one more row into rest_; at the end or on a failure the statement goes back.
  void Fetch() {
    if (!engine_) return;
    try {
      sqlite3* h = engine_->Usable();
      SqliteEngine::Deadline deadline(engine_);
      const int rc = sqlite3_step(lease_.get());
      if (rc == SQLITE_ROW) {
        std::string row = std::move(spare_);
        spare_ = std::string();
        PackRow(lease_.get(), count_, row);
        rest_.push_back(std::move(row));
        return;
      }
      if (rc != SQLITE_DONE) engine_->Fail(h, false);
    } catch (const EngineFailure& f) {
      failure_ = std::make_unique<EngineFailure>(f);
    }
    engine_->Forget(this);
    engine_ = nullptr;
    lease_.Release();
  }

  SqliteEngine* engine_;
  Lease lease_;
  int count_;
  QList<ColumnMeta> columns_;
  std::deque<std::string> rest_;  // rows read ahead, packed
  std::string spare_;
  std::unique_ptr<EngineFailure> failure_;
};

const QList<ColumnMeta>& Lease::Columns() const {
  const int compiled = sqlite3_stmt_status(slot_->st, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (slot_->compiledAt != compiled) {
    slot_->columns = SqliteEngine::Columns(slot_->st);
    slot_->compiledAt = compiled;
  }
  return slot_->columns;
}

void Lease::Release() {
  if (slot_) engine_->Release(std::exchange(slot_, nullptr));
}

void SqliteEngine::FinishStreams() {
  // Finishing a stream takes it off the list.
  while (!streams_.isEmpty()) (*streams_.begin())->Finish();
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

std::unique_ptr<RowStream> SqliteEngine::RunStreamed(const QString& sql, const QList<QVariant>& parameters,
                                                     ResultSet& whole) {
  sqlite3* h = Usable();
  Lease lease = Start(h, sql, parameters);
  if (!lease || sqlite3_column_count(lease.get()) == 0) {
    lease.Release();
    whole = Run(sql, parameters);
    return nullptr;
  }
  auto stream = std::make_unique<SqliteStream>(this, std::move(lease));
  streams_.insert(stream.get());
  return stream;
}

}  // namespace

std::unique_ptr<Engine> MakeSqliteEngine(QSqlDatabase db, const QString& path) {
  auto engine = std::make_unique<SqliteEngine>(std::move(db), path);
  sqlite3* h = engine->Handle();
  if (h) {
    sqlite3_extended_result_codes(h, 0);
    sqlite3_busy_timeout(h, kBusyWaitMs);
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
