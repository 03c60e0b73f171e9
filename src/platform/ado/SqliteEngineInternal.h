#pragma once
// What the embedded engine's files share: the engine, the statements it keeps and
// leases, and the reading of a statement's rows, so that running statements, binding
// their values, reading their rows and describing the tables can live apart.
#include "platform/ado/Engine.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QTime>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/types.h>
#endif
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ado::interno {

inline constexpr int kBusyWaitMs = 5000;

bool ChangesRows(const QString& sql);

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
  explicit RowReader(sqlite3_stmt* st)
      : count_(sqlite3_column_count(st)), seen_(count_), next_(count_, 0), known_(count_) {}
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
    // A code (an account, a voucher type) comes back row after row, though seldom in
    // two rows running: each short text met is kept once, up to a bound, and every
    // row that holds it shares it instead of decoding and allocating it again.
    if (n > kShort) {
      seen[hit].text = QString::fromUtf8(p, n);
      return seen[hit].text;
    }
    Known& known = known_[c];
    const std::string_view bytes(p, static_cast<std::size_t>(n));
    const auto k = known.find(bytes);
    if (k != known.end()) {
      seen[hit].text = k->second;
    } else {
      seen[hit].text = QString::fromUtf8(p, n);
      if (known.size() < kKnown) known.emplace(std::string(bytes), seen[hit].text);
    }
    return seen[hit].text;
  }

 private:
  struct Seen {
    std::string bytes;
    QString text;
  };
  struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
  };
  using Known = std::unordered_map<std::string, QString, BytesHash, std::equal_to<>>;
  static constexpr int kShort = 32;
  static constexpr std::size_t kKnown = 256;
  int count_;
  std::vector<std::array<Seen, 2>> seen_;
  std::vector<unsigned char> next_;  // which of the two a new text replaces
  std::vector<Known> known_;         // per column, the short texts met
};

// Whether the database file is still the one opened. Asked before every statement,
// so it looks the name up in its folder, opened once, instead of walking the whole
// path each time.
class FileWatch {
 public:
  explicit FileWatch(const QString& path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool Present() const;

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
  ~SqliteEngine() override;

  void ForgetStatements() override;
  // Streams still reading take their remaining rows now: before anything that writes
  // (they keep showing the rows as they were when opened, as a recordset filled at
  // Open did) and before the statements are dropped.
  void FinishStreams();
  void Forget(SqliteStream* stream) { streams_.remove(stream); }

  // Every statement is compiled once per text and kept (a bounded number of them):
  // compiling costs more than running most of the program's statements.
  Lease Acquire(sqlite3* h, const QString& sql);
  void Release(Slot* slot);

  // The program reads a journal with a handful of statements and writes with a few
  // more; 64 keeps every statement of a long run without holding many more.
  static constexpr int kKeptStatements = 64;
  bool MakeRoom();

  EngineKind Kind() const override { return EngineKind::Sqlite; }

  // The command time-out: SQLite calls the progress handler every few thousand
  // steps of a statement, and a statement past its deadline is interrupted.
  void SetCommandTimeout(int seconds) override;

  // The usual page cache is bounded (see MakeSqliteEngine); a larger one given back
  // drops the pages past it.
  static constexpr int kPageCacheKib = 16384;
  void SetPageCache(int kib) override;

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
  void CheckFile(bool compiling);

  // The program sends the same texts again and again: each is rewritten once.
  QString Translate(const QString& statement) const override;

  [[noreturn]] void Fail(sqlite3* h, bool atPrepare, const QString& fallback = QString());

  // The statement's deadline runs from the call that starts it to its end.
  // A stream read inside another statement's run keeps that run's deadline.
  // A stream's row after its first (`onward`) is a step that takes no lock and
  // starts no sort: its deadline is read from the clock at the first check of the
  // run, a few thousand instructions in, rather than at every row of a walk that
  // mostly never reaches a check.
  struct Deadline {
    SqliteEngine* e;
    bool wasRunning;
    explicit Deadline(SqliteEngine* engine, bool onward = false) : e(engine), wasRunning(engine->running_) {
      if (e->timeout_ > 0 && !wasRunning) {
        e->deadlineUnread_ = onward;
        if (!onward) e->deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(e->timeout_);
        e->running_ = true;
      }
    }
    ~Deadline() { e->running_ = wasRunning; }
  };
  sqlite3* Usable() {
    sqlite3* h = Handle();
    if (!h) RaiseClosed();
    return h;
  }
  // The handle a stream started on, while the database stays open: what Usable
  // gives, without asking the driver for it again at every row.
  sqlite3* Usable(sqlite3* started) {
    if (!Database().isOpen()) RaiseClosed();
    return started;
  }
  [[noreturn]] static void RaiseClosed() {
    throw EngineFailure{LostConnectionErrors(QStringLiteral("the database is closed"))};
  }

  // Null for a text of only blanks or a comment.
  sqlite3_stmt* Prepare(sqlite3* h, const QString& sql);

  // The values bound (SqliteEngineBinding.cpp).
  static void BindAll(Slot* slot, const QList<QVariant>& parameters);
  static void BindText(Slot* slot, int i, const QString& now);
  static void BindValues(Slot* slot, const QList<Variant>& values);
  static void Bind(sqlite3_stmt* st, int i, const QVariant& v);

  // Whether the leased statement changes rows, read from its text once.
  static bool Changes(const Lease& lease, const QString& sql);

  static QList<ColumnMeta> Columns(sqlite3_stmt* st);

  // Steps through the rows, handing each to `sink`.
  void Step(sqlite3* h, sqlite3_stmt* st, const std::function<void(QVector<QVariant>&&)>& sink);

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

  ResultSet Run(const QString& sql, const QList<QVariant>& parameters) override;
  ResultSet RunValues(const QString& sql, const QList<Variant>& values, EngineKind kind) override;

  // Runs the bound statement the lease holds to its end.
  ResultSet Outcome(sqlite3* h, const Lease& lease, const QString& sql);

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

  // The rows read (SqliteEngineRows.cpp).
  void RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& sink) override;
  void RunEachView(const QString& sql, const QList<QVariant>& parameters, const ViewSink& sink) override;
  std::unique_ptr<RowStream> RunStreamed(const QString& sql, const QList<QVariant>& parameters, ResultSet& whole) override;

  // One statement, found and bound once per row rather than looked up, checked and
  // parsed again for each: a work table writes thousands of rows this way.
  long long RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows) override;

  // The write lock is taken at the start: a second writer waits (then is told the
  // database is busy) before it has done anything, and a transaction never finds,
  // at its first write, that another one changed what it read.
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  bool ReadOnly() const override;

  // The tables described (SqliteEngineSchema.cpp).
  QString Quote(const QString& name) const override;
  TableMeta ReadTable(const QString& name) override;
  QList<TableMeta> Tables() override;
  // SQLite keeps any text in a VARCHAR(n); SQL Server refuses what would be cut
  // short. Two triggers per table give the same refusal to every INSERT and UPDATE,
  // except on a table that checks its lengths itself (a CHECK named velmar_largo,
  // cheaper for tables that take many rows at a time).
  void TableChanged(const QString& table) override;

 private:
  static int Expired(void* self);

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
  bool deadlineUnread_ = false;  // the deadline runs from the run's first check
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace ado::interno
