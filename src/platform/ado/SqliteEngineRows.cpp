// The embedded engine's rows: read into values, seen in place through their columns'
// types, or streamed to a recordset as it walks them.
#include "platform/ado/SqliteEngineInternal.h"

#include "platform/ado/PackedRows.h"

#include <charconv>
#include <deque>
#include <memory>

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

}  // namespace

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
  auto stream = std::make_unique<SqliteStream>(this, std::move(lease));
  streams_.insert(stream.get());
  return stream;
}

}  // namespace ado::interno
