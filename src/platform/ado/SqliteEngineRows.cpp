// The embedded engine's rows: read into values, seen in place through their columns'
// types, or streamed to a recordset as it walks them.
#include "platform/ado/SqliteEngineInternal.h"

#include "platform/ado/PackedRows.h"

#include <charconv>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ado::interno {

namespace {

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

  bool TextAscii(int column, std::string_view& texto, Digitos& numero) const override {
    const int type = sqlite3_column_type(st_, column);
    const ValueKind kind = columns_.at(column).type.kind;
    if (type == SQLITE_TEXT && kind == ValueKind::Text) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
      const int n = sqlite3_column_bytes(st_, column);
      // Anything past ASCII is decoded by Text: its UTF-16 is not its bytes.
      for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80 || p[i] == '\0') return false;
      texto = std::string_view(p, static_cast<std::size_t>(n));
      return true;
    }
    // Read as Value reads it: a Variant of the whole number, whose text is its digits.
    if (type == SQLITE_INTEGER && (kind == ValueKind::Integer || kind == ValueKind::Dynamic)) {
      const auto r = std::to_chars(numero.data(), numero.data() + numero.size(), sqlite3_column_int64(st_, column));
      texto = std::string_view(numero.data(), static_cast<std::size_t>(r.ptr - numero.data()));
      return true;
    }
    return false;
  }

  qint64 Integer(int column) const override { return IntegerOrNull(column).value_or(0); }

  Stored StoredValue(int column) const override {
    Stored s;
    switch (sqlite3_column_type(st_, column)) {
      case SQLITE_INTEGER:
        s.kind = Stored::Kind::Integer;
        s.integer = sqlite3_column_int64(st_, column);
        break;
      case SQLITE_FLOAT:
        s.kind = Stored::Kind::Real;
        s.real = sqlite3_column_double(st_, column);
        break;
      case SQLITE_TEXT:
        s.kind = Stored::Kind::Text;
        s.bytes = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st_, column)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
        break;
      case SQLITE_BLOB:
        s.kind = Stored::Kind::Blob;
        s.bytes = std::string_view(static_cast<const char*>(sqlite3_column_blob(st_, column)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
        break;
      default: break;
    }
    return s;
  }

  std::optional<qint64> IntegerOrNull(int column) const override {
    const int type = sqlite3_column_type(st_, column);
    if (type == SQLITE_NULL) return std::nullopt;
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
// the UTF-8 SQLite holds them in until a value is read. The row is written once,
// straight into the store, its values first looked at to know the room it takes.
class RowPacker {
 public:
  explicit RowPacker(int count) : values_(static_cast<std::size_t>(count)) {}

  // Where the row is kept and its bytes.
  std::string_view Pack(sqlite3_stmt* st, PackedRows& into) {
    std::size_t most = 0;
    for (std::size_t c = 0; c < values_.size(); ++c) {
      Value& v = values_[c];
      // The value the statement holds, read once through the value functions: the
      // column functions look the column up again for each reading. The connection
      // is used by one thread only, which is all an unprotected value asks.
      sqlite3_value* held = sqlite3_column_value(st, static_cast<int>(c));
      v.type = sqlite3_value_type(held);
      switch (v.type) {
        case SQLITE_INTEGER:
          v.integer = sqlite3_value_int64(held);
          most += PackedRows::Writer::MostForInteger(v.integer);
          continue;
        case SQLITE_FLOAT: v.real = sqlite3_value_double(held); break;
        case SQLITE_TEXT:
          v.bytes = reinterpret_cast<const char*>(sqlite3_value_text(held));
          v.size = sqlite3_value_bytes(held);
          most += PackedRows::Writer::MostForText(v.size);
          continue;
        case SQLITE_BLOB:
          v.bytes = static_cast<const char*>(sqlite3_value_blob(held));
          v.size = sqlite3_value_bytes(held);
          most += PackedRows::Writer::MostForBytes(v.size);
          continue;
        default: break;
      }
      most += PackedRows::Writer::kMostScalar;
    }
    PackedRows::Writer row(into, most);
    for (const Value& v : values_) {
      switch (v.type) {
        case SQLITE_INTEGER: row.Integer(v.integer); break;
        case SQLITE_FLOAT: row.Real(v.real); break;
        case SQLITE_TEXT: row.Text(v.bytes, v.size); break;
        case SQLITE_BLOB: row.Blob(v.bytes, v.size); break;
        default: row.Null(); break;
      }
    }
    const char* kept = row.Done();
    return {kept, row.Size()};
  }

 private:
  struct Value {
    int type = SQLITE_NULL;
    int size = 0;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
  };
  std::vector<Value> values_;  // the row being packed
};

}  // namespace

// The rows of a statement read as the recordset walks them, one row ahead: a
// statement at its end goes back to the engine as soon as its last row is read.
// The row ahead stays in the statement until it is asked for, and is then packed
// straight where it is kept. Told to finish (the engine is about to write, or drops
// its statements), it reads the rest at once; a failure then waits for the row it
// stopped at.
class SqliteStream final : public RowStream {
 public:
  SqliteStream(SqliteEngine* engine, sqlite3* handle, Lease&& lease)
      : engine_(engine),
        handle_(handle),
        lease_(std::move(lease)),
        packer_(sqlite3_column_count(lease_.get())),
        columns_(lease_.Columns()) {}
  ~SqliteStream() override {
    if (engine_) engine_->Forget(this);
  }
  const QList<ColumnMeta>& Columns() const override { return columns_; }

  const char* Next(PackedRows& into) override {
    // Not stepped yet: the first row is read when it is first asked for.
    if (engine_ && !ahead_ && !started_) Step();
    if (ahead_) {
      const char* row = packer_.Pack(lease_.get(), into).data();
      ahead_ = false;
      Step();
      return row;
    }
    if (!rest_.empty()) {
      const char* row = into.Keep(rest_.front());
      rest_.pop_front();
      return row;
    }
    if (failure_) throw *failure_;
    return nullptr;
  }

  void Finish() {
    if (!started_) Step();
    PackedRows scratch;
    while (ahead_) {
      scratch.Clear();
      rest_.emplace_back(packer_.Pack(lease_.get(), scratch));
      ahead_ = false;
      Step();
    }
  }

 private:
  // Steps to the next row, left in the statement; at the end or on a failure the
  // statement goes back.
  void Step() {
    const bool onward = std::exchange(started_, true);
    if (!engine_) return;
    try {
      sqlite3* h = engine_->Usable(handle_);
      SqliteEngine::Deadline deadline(engine_, onward);
      const int rc = sqlite3_step(lease_.get());
      if (rc == SQLITE_ROW) {
        ahead_ = true;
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
  sqlite3* handle_;
  Lease lease_;
  RowPacker packer_;
  QList<ColumnMeta> columns_;
  bool started_ = false;
  bool ahead_ = false;             // the statement stands on a row not handed out yet
  std::deque<std::string> rest_;  // rows read ahead when told to finish, packed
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

QList<ColumnMeta> SqliteEngine::Columns(sqlite3_stmt* st) {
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

void SqliteEngine::FinishStreams() {
  // Finishing a stream takes it off the list.
  while (!streams_.isEmpty()) (*streams_.begin())->Finish();
}

void SqliteEngine::RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& sink) {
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

void SqliteEngine::RunEachView(const QString& sql, const QList<QVariant>& parameters, const ViewSink& sink) {
  Stream(sql, parameters, [&](sqlite3* h, sqlite3_stmt* st, const QList<ColumnMeta>& columns) {
    const SqliteRowView view(st, columns);
    EachRow(h, st, [&] { sink(view); });
  });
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
  auto stream = std::make_unique<SqliteStream>(this, h, std::move(lease));
  streams_.insert(stream.get());
  return stream;
}

}  // namespace ado::interno
