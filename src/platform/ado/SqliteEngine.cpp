// The embedded engine: SQLite through its own handle, speaking the program's SQL
// Server dialect through the rewrite and the registered functions.
#include "platform/ado/Engine.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/ErroresIgnorados.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace ado {

// ---------------------------------------------------------------------------
// SQLite through its own handle

namespace {

constexpr int kBusyWaitMs = 5000;

bool ChangesRows(const QString& sql) {
  const QString k = SqlText::FirstKeyword(sql);
  return k == "INSERT" || k == "UPDATE" || k == "DELETE" || k == "REPLACE" || k == "WITH" || k == "MERGE";
}

class SqliteEngine final : public Engine {
 public:
  SqliteEngine(QSqlDatabase db, QString path) : Engine(std::move(db)), path_(std::move(path)) {}
  ~SqliteEngine() override {
    ForgetKept();
    if (sqlite3* h = Handle()) sqlite3_progress_handler(h, 0, nullptr, nullptr);
  }

  // A statement run once per row of a long report is compiled once: compiling an
  // INSERT (its length-check trigger included) costs more than running it.
  ResultSet RunKept(const QString& sql, const QList<QVariant>& parameters) override {
    sqlite3* h = Usable();
    sqlite3_stmt* st = kept_.value(sql);
    if (!st) {
      if (kept_.size() >= 32) ForgetKept();
      st = Prepare(h, sql);
      if (!st) return {};
      if (sqlite3_column_count(st) > 0) {  // rows to read: not kept
        sqlite3_finalize(st);
        return Run(sql, parameters);
      }
      kept_.insert(sql, st);
    }
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } reset{st};
    BindAll(st, parameters);
    Step(h, st, [](QVector<QVariant>&&) {});
    ResultSet result;
    result.rowsAffected = sqlite3_changes(h);
    result.lastInsertId = static_cast<qlonglong>(sqlite3_last_insert_rowid(h));
    return result;
  }

  void ForgetKept() override {
    for (sqlite3_stmt* st : std::as_const(kept_)) sqlite3_finalize(st);
    kept_.clear();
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

  sqlite3* Handle() const {
    if (!db_.isOpen() || !db_.driver()) return nullptr;
    const QVariant h = db_.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
  }

  bool IsAlive() const override {
    if (!Handle()) return false;
    if (!path_.isEmpty() && path_ != QLatin1String(":memory:") && !QFileInfo::exists(path_)) return false;
    return true;
  }

  QString Translate(const QString& statement) const override { return SqliteDialect::Rewrite(statement); }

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
  struct Deadline {
    SqliteEngine* e;
    explicit Deadline(SqliteEngine* engine) : e(engine) {
      if (e->timeout_ > 0) {
        e->deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(e->timeout_);
        e->running_ = true;
      }
    }
    ~Deadline() { e->running_ = false; }
  };
  struct Finalizer {
    sqlite3_stmt* s;
    ~Finalizer() { sqlite3_finalize(s); }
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

  static void BindAll(sqlite3_stmt* st, const QList<QVariant>& parameters) {
    const int wanted = sqlite3_bind_parameter_count(st);
    for (int i = 0; i < parameters.size() && i < wanted; ++i) Bind(st, i + 1, parameters[i]);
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

  // Steps through the rows, handing each to `sink`. A text equal to the one the
  // column held in the row before shares that row's string: journal columns repeat
  // (period, journal, currency, voucher, date of the entry), and a large read then
  // costs far fewer allocations.
  void Step(sqlite3* h, sqlite3_stmt* st, const std::function<void(QVector<QVariant>&&)>& sink) {
    const int count = sqlite3_column_count(st);
    std::vector<std::string> previousBytes(count);
    std::vector<QString> previousText(count);
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(h, false);
      QVector<QVariant> row(count);
      for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: row[c] = static_cast<qlonglong>(sqlite3_column_int64(st, c)); break;
          case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
          case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            const int n = sqlite3_column_bytes(st, c);
            std::string& before = previousBytes[c];
            if (static_cast<size_t>(n) != before.size() || std::memcmp(before.data(), p, n) != 0 ||
                previousText[c].isNull()) {
              before.assign(p, n);
              previousText[c] = QString::fromUtf8(p, n);
            }
            row[c] = previousText[c];
            break;
          }
          case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
            row[c] = QByteArray(p, sqlite3_column_bytes(st, c));
            break;
          }
          default: break;  // NULL
        }
      }
      sink(std::move(row));
    }
  }

  ResultSet Run(const QString& sql, const QList<QVariant>& parameters) override {
    sqlite3* h = Usable();
    Deadline deadline(this);
    ResultSet result;
    sqlite3_stmt* st = Prepare(h, sql);
    if (!st) return result;  // only blanks or a comment
    Finalizer guard{st};
    BindAll(st, parameters);
    const int count = sqlite3_column_count(st);
    if (count > 0) {
      result.hasRows = true;
      result.columns = Columns(st);
    }
    Step(h, st, [&](QVector<QVariant>&& row) { result.rows.push_back(std::move(row)); });
    if (count == 0 && ChangesRows(sql)) result.rowsAffected = sqlite3_changes(h);
    result.lastInsertId = static_cast<qlonglong>(sqlite3_last_insert_rowid(h));
    return result;
  }

  void RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& sink) override {
    sqlite3* h = Usable();
    Deadline deadline(this);
    sqlite3_stmt* st = Prepare(h, sql);
    if (!st) return;
    Finalizer guard{st};
    BindAll(st, parameters);
    const QList<ColumnMeta> columns = Columns(st);
    Step(h, st, [&](QVector<QVariant>&& row) { sink(columns, row); });
  }

  long long RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows) override {
    sqlite3* h = Usable();
    Deadline deadline(this);
    sqlite3_stmt* st = Prepare(h, sql);
    if (!st) return 0;
    Finalizer guard{st};
    long long changed = 0;
    for (const QList<QVariant>& values : rows) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      BindAll(st, values);
      Step(h, st, [](QVector<QVariant>&&) {});
      changed += sqlite3_changes(h);
    }
    return changed;
  }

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
  void Begin() override { Run(ReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {}); }
  void Commit() override { Run(QStringLiteral("COMMIT"), {}); }
  void Rollback() override {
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
        t.hasRowid = !t.isView && !r.rows[0][2].toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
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
  // short. Two triggers per table give the same refusal to every INSERT and UPDATE.
  void TableChanged(const QString& table) override {
    ForgetMetadata();
    const TableMeta& t = Table(table);
    if (!t.exists || t.isView) return;
    QStringList checks;
    for (const auto& c : t.columns) {
      if (c.type.kind != ValueKind::Text || c.type.size <= 0 || c.type.size >= kUnbounded ||
          c.type.type == adLongVarWChar || c.type.type == adGUID)
        continue;
      checks << QStringLiteral("length(rtrim(NEW.%1, ' ')) > %2").arg(Quote(c.name)).arg(c.type.size);
    }
    for (const char* when : {"INSERT", "UPDATE"}) {
      const QString trigger = Quote(QStringLiteral("velmar_largo_%1_%2").arg(t.name, QString::fromLatin1(when).toLower()));
      Run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger), {});
      if (checks.isEmpty()) continue;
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
  QHash<QString, sqlite3_stmt*> kept_;  // statements RunKept compiled
  int timeout_ = 0;
  bool running_ = false;    // a statement of Run is being stepped
  bool timedOut_ = false;   // the last interruption was the deadline's
  std::chrono::steady_clock::time_point deadline_;
};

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
  // Sorts of a large journal (ORDER BY without a matching index) stay in memory
  // instead of spilling to temporary files.
  engine->Run(QStringLiteral("PRAGMA temp_store = MEMORY"), {});
  engine->Run(QStringLiteral("PRAGMA cache_size = -16384"), {});
  // SQLite reads nothing until the first query, so a file that is not a database
  // would "open" and fail later; reading its catalogue makes the open fail instead.
  engine->Run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
  return engine;
}

}  // namespace ado
