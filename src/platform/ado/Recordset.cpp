#include "platform/ado/Recordset.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/ErroresIgnorados.h"

#include <QRegularExpression>

namespace ado {

namespace {

const long kDeletedRow = static_cast<long>(static_cast<int>(0x80040E23u));
const long kNotUpdatable = 3251;
const char* const kHiddenRowid = "__velmar_rowid";

[[noreturn]] void Raise(long number, const QString& text) { throw AdoError(number, text, QStringLiteral("ADODB.Recordset")); }

[[noreturn]] void RaiseClosed() { Raise(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")); }

[[noreturn]] void RaiseNoCurrent() {
  Raise(err::NoCurrentRecord,
        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
}

// Whether a text converts to a column of that kind as the providers convert it; a
// text that does not is refused before it reaches the row, on every engine alike.
bool ConvierteA(const Variant& v, ValueKind kind) {
  if (v.Type() != VarType::String) return true;
  try {
    switch (kind) {
      case ValueKind::Integer:
      case ValueKind::Double:
      case ValueKind::Money:
        v.ToDouble();
        return true;
      case ValueKind::Date:
        if (SqliteDialect::ParseDate(v.ToString().trimmed()).isValid()) return true;
        v.ToDate();
        return true;
      case ValueKind::Bool:
        v.ToBool();
        return true;
      default:
        return true;
    }
  } catch (const VbError&) {
    return false;
  }
}

// A source with no blank outside brackets and no SQL keyword is a table name.
bool IsBareTableName(const QString& source) {
  const QString s = source.trimmed();
  if (s.isEmpty()) return false;
  int depth = 0;
  for (QChar c : s) {
    if (c == '[') ++depth;
    else if (c == ']') --depth;
    else if (depth == 0 && (c.isSpace() || c == ';' || c == '(' || c == '\'' || c == ',')) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Impl

void Recordset::Impl::BuildNames() {
  byName.clear();
  for (int i = 0; i < columns.size(); ++i) {
    const QString key = columns[i].name.toLower();
    if (!byName.contains(key)) byName.insert(key, i);
  }
}

void Recordset::Impl::ResetOrder() {
  order.clear();
  order.reserve(rows.size());
  live = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[i].deleted) continue;
    order.push_back(i);
    ++live;
  }
  pos = 0;
}

void Recordset::Impl::Fill(ResultSet&& result) {
  columns = result.columns;
  rows.clear();
  store.Clear();
  for (auto& r : result.rows) {
    Row row;
    row.packed = store.Add(r);
    rows.push_back(std::move(row));
    r = QVector<QVariant>();
  }
  result.rows.clear();
  BuildNames();
  ResetOrder();
  edit = adEditNone;
  dirty.assign(columns.size(), false);
  open = true;
}

void Recordset::Impl::FillStream(std::unique_ptr<RowStream> rest) {
  columns = rest->Columns();
  stream = std::move(rest);
  rows.clear();
  store.Clear();
  dropped = 0;
  BuildNames();
  edit = adEditNone;
  dirty.assign(columns.size(), false);
  if (const char* first = Pull(store)) {
    Row row;
    row.packed = first;
    rows.push_back(std::move(row));
  }
  ResetOrder();
  open = true;
}

const char* Recordset::Impl::Pull(PackedRows& into) {
  const char* more = nullptr;
  try {
    more = stream->Next(into);
  } catch (const EngineFailure& f) {
    stream.reset();
    if (connection && connection->d_->engine) connection->d_->Guarded(*connection, [&] { throw f; });
    const Error e = f.errors.value(0, Error{err::E_FAIL_, QStringLiteral("Unspecified error"), QString(), QString(), 0});
    throw AdoError(e.Number, e.Description, e.Source);
  }
  if (!more) stream.reset();
  return more;
}

void Recordset::Impl::Advance() {
  // The row walked past is the only one kept: the next goes into the other store,
  // and the row before that lets its room go.
  spare.Clear();
  if (const char* row = Pull(spare)) {
    std::swap(store, spare);
    rows[0].packed = row;
    rows[0].values.reset();
    ++dropped;
    pos = 0;
  } else {
    pos = 1;  // past the end; the last row stays for RecordCount
  }
}

void Recordset::Impl::ReadRest() {
  if (!stream) return;
  while (stream) {
    const char* packed = Pull(store);
    if (!packed) break;
    Row row;
    row.packed = packed;
    rows.push_back(std::move(row));
  }
  const long at = pos;
  ResetOrder();
  pos = at;
}

Recordset::Impl::Row* Recordset::Impl::Current() {
  if (pos < 0 || pos >= static_cast<long>(order.size())) return nullptr;
  return &rows[order[pos]];
}

Connection::Impl& Recordset::Impl::Usable(Connection* connection) {
  if (!connection || connection->State() != adStateOpen)
    Raise(err::InvalidConnection,
          QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
  connection->Errors().Clear();
  Connection::Impl& cn = *connection->d_;
  cn.EnsureUsable(*connection);
  return cn;
}

void Recordset::Impl::CheckOpen() const {
  if (!open) RaiseClosed();
}

void Recordset::Impl::CheckCurrent() const {
  CheckOpen();
  if (pos < 0 || pos >= static_cast<long>(order.size())) RaiseNoCurrent();
  if (rows[order[pos]].deleted)
    Raise(kDeletedRow, QStringLiteral("Row handle referred to a deleted row or a row marked for deletion."));
}

Recordset MakeRecordset(ResultSet&& result, Connection* connection, EngineKind engine) {
  Recordset rs;
  rs.d_->connection = connection;
  rs.d_->engine = engine;
  rs.d_->cursor = adOpenStatic;
  rs.d_->lock = adLockReadOnly;
  rs.d_->Fill(std::move(result));
  return rs;
}

// ---------------------------------------------------------------------------
// Field / Fields

QString Field::Name() const { return owner_->d_->columns.at(index_).name; }
DataType Field::Type() const { return owner_->d_->columns.at(index_).type.type; }
long Field::DefinedSize() const { return owner_->d_->columns.at(index_).type.size; }
int Field::Precision() const { return owner_->d_->columns.at(index_).type.precision; }
int Field::NumericScale() const { return owner_->d_->columns.at(index_).type.scale; }

Variant Field::Value() const {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  const Recordset::Impl::Row& row = d.rows[d.order[d.pos]];
  const ValueKind kind = d.columns.at(index_).type.kind;
  // Nulls, numbers and dates, most of what is read, go without a QVariant made for them.
  if (!row.values) {
    qint64 integer = 0;
    double real = 0;
    Variant v;
    switch (d.store.ReadScalar(row.packed, index_, integer, real)) {
      case PackedRows::Scalar::Null: return Variant::Null();
      case PackedRows::Scalar::Integer:
        if (FromStoredNumber(true, integer, real, kind, v)) return v;
        break;
      case PackedRows::Scalar::Real:
        if (FromStoredNumber(false, integer, real, kind, v)) return v;
        break;
      case PackedRows::Scalar::Date: return FromStoredDate(integer, kind);
      case PackedRows::Scalar::Other: break;
    }
  }
  return FromStored(d.Value(row, index_), kind);
}

Field::Plain Field::PlainValue() const {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  const Recordset::Impl::Row& row = d.rows[d.order[d.pos]];
  Plain v;
  if (row.values) return v;
  const ValueKind kind = d.columns.at(index_).type.kind;
  double real = 0;
  switch (d.store.ReadScalar(row.packed, index_, v.integer, real)) {
    case PackedRows::Scalar::Null:
      v.form = Plain::Null;
      break;
    case PackedRows::Scalar::Integer:
      if (kind == ValueKind::Integer || kind == ValueKind::Text) {
        v.form = Plain::Integer;
      } else if (kind == ValueKind::Money) {
        v.form = Plain::Money;
        v.money = Currency::FromInt(v.integer);
      } else if (kind == ValueKind::Double) {
        v.form = Plain::Double;
        v.real = static_cast<double>(v.integer);
      }
      break;
    case PackedRows::Scalar::Real:
      if (kind == ValueKind::Money) {
        v.form = Plain::Money;
        v.money = Currency::FromDouble(real);
      } else if (kind == ValueKind::Double) {
        v.form = Plain::Double;
        v.real = real;
      }
      break;
    case PackedRows::Scalar::Date:
      if (kind == ValueKind::Date) v.form = Plain::Date;
      break;
    case PackedRows::Scalar::Other:
      if ((kind == ValueKind::Text || kind == ValueKind::Date) && d.store.TextBytes(row.packed, index_, v.text))
        v.form = kind == ValueKind::Text ? Plain::Text : Plain::DateText;
      break;
  }
  return v;
}

void Field::AppendText(QString& out) const {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  const Recordset::Impl::Row& row = d.rows[d.order[d.pos]];
  const ValueKind kind = d.columns.at(index_).type.kind;
  // A whole number reads the same in a text column; a text in a number column is
  // read as a number, so it takes the long way.
  if (!row.values && kind == ValueKind::Text &&
      (d.store.AppendText(row.packed, index_, out) || d.store.AppendInteger(row.packed, index_, out)))
    return;
  if (!row.values && kind == ValueKind::Integer && d.store.AppendInteger(row.packed, index_, out)) return;
  const Variant v = FromStored(d.Value(row, index_), kind);
  if (!v.IsNull()) out += v.ToString();
}

Variant Field::OriginalValue() const {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  if (d.edit == adEditInProgress) return FromStored(d.before.at(index_), d.columns.at(index_).type.kind);
  if (d.edit == adEditAdd) return Variant::Null();
  return Value();
}

long Field::ActualSize() const {
  const Variant v = Value();
  if (v.IsNull()) return 0;
  if (v.Type() == VarType::String) return v.ToString().size();
  return DefinedSize();
}

void Field::SetValue(const Variant& v) {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  if (!d.writable && d.lock == adLockReadOnly)
    Raise(kNotUpdatable, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
  // The table's declared type when the column is one of its own: drivers report some
  // types (MONEY through ODBC) as text.
  const int base = d.baseColumn.value(index_, -1);
  const ValueKind kind = base >= 0 ? d.table.columns[base].type.kind : d.columns.at(index_).type.kind;
  if (!ConvierteA(v, kind))
    Raise(err::WrongType, QStringLiteral("Application uses a value of the wrong type for the current operation."));
  Recordset::Impl::Row& row = d.rows[d.order[d.pos]];
  if (d.edit == adEditNone) {
    d.before = d.Values(row);
    d.dirty.assign(d.columns.size(), false);
    d.edit = adEditInProgress;
  }
  d.Editable(row)[index_] = ToStored(v, d.columns.at(index_).type.kind, d.engine);
  d.dirty[index_] = true;
}

int Fields::Count() const {
  owner_->d_->CheckOpen();
  return owner_->d_->columns.size();
}

Field Fields::Item(int index) const {
  owner_->d_->CheckOpen();
  if (index < 0 || index >= owner_->d_->columns.size())
    Raise(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
  return Field(owner_, index);
}

Field Fields::Item(const QString& name) const {
  owner_->d_->CheckOpen();
  auto it = owner_->d_->byName.constFind(name.trimmed().toLower());
  if (it == owner_->d_->byName.constEnd()) {
    // a bracketed name as SQL writes it: [DEBE-HABER]
    const QString bare = BareName(name).toLower();
    it = owner_->d_->byName.constFind(bare);
    if (it == owner_->d_->byName.constEnd())
      Raise(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
  }
  return Field(owner_, it.value());
}

bool Fields::Contains(const QString& name) const {
  return owner_->d_->open && (owner_->d_->byName.contains(name.trimmed().toLower()) ||
                              owner_->d_->byName.contains(BareName(name).toLower()));
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() : d_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
// A moved-from recordset stays usable: closed, as a new one.
Recordset::Recordset(Recordset&& other) noexcept : d_(std::move(other.d_)) {
  try {
    other.d_ = std::make_unique<Impl>();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}
Recordset& Recordset::operator=(Recordset&& other) noexcept {
  if (this != &other) {
    d_.swap(other.d_);
    try {
      other.d_ = std::make_unique<Impl>();
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }
  return *this;
}

void Recordset::Open(const QString& source, Connection* connection, CursorType cursorType, LockType lockType, long) {
  Open(source, connection, QList<Variant>(), cursorType, lockType);
}

void Recordset::Open(const QString& source, Connection* connection, const QList<Variant>& parameters,
                     CursorType cursorType, LockType lockType) {
  OpenRows(source, connection, parameters, cursorType, lockType,
           cursorType == adOpenForwardOnly && lockType == adLockReadOnly);
}

void Recordset::OpenRows(const QString& source, Connection* connection, const QList<Variant>& parameters,
                         CursorType cursorType, LockType lockType, bool streamed) {
  if (!d_) d_ = std::make_unique<Impl>();
  if (d_->open) Raise(err::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
  Connection::Impl& cn = Impl::Usable(connection);

  const QString sql = IsBareTableName(source) ? QStringLiteral("SELECT * FROM ") + source.trimmed() : source;
  QStringList statements = parameters.isEmpty() ? SqlText::SplitStatements(sql) : QStringList{sql};
  if (statements.isEmpty()) statements << sql;
  const QList<QVariant> bound = ToStoredParameters(parameters, cn.kind);

  const bool editable = lockType != adLockReadOnly && lockType != adLockUnspecified;
  Impl::Opened opened = Impl::RunSource(cn, connection, statements, parameters, bound, editable);

  d_ = std::make_unique<Impl>();
  d_->connection = connection;
  d_->source = source;
  d_->parameters = parameters;
  d_->cursor = cursorType;
  d_->lock = lockType;
  d_->engine = cn.kind;
  if (!opened.got) {
    // A statement that returns no rows leaves the recordset closed, as ADO does.
    return;
  }
  if (!d_->TakeRows(opened, streamed)) return;
  d_->FindWriteBack(opened.table, cn, editable);
}

Recordset::Impl::Opened Recordset::Impl::RunSource(Connection::Impl& cn, Connection* connection,
                                                    const QStringList& statements, const QList<Variant>& parameters,
                                                    const QList<QVariant>& bound, bool editable) {
  Engine& engine = *cn.engine;
  Opened o;
  ResultSet& result = o.result;
  std::unique_ptr<RowStream>& stream = o.stream;
  bool& got = o.got;
  bool& hiddenRowid = o.hiddenRowid;
  TableMeta& table = o.table;
  for (const QString& statement : statements) {
    QString text = cn.Prepared(statement, parameters);
    if (text.trimmed().isEmpty()) continue;
    if (!got && editable && SqlText::FirstKeyword(text) == QLatin1String("SELECT")) {
      const QString single = SingleTableOf(text);
      if (!single.isEmpty()) {
        try {
          table = engine.Table(single);
        } catch (const EngineFailure&) {
          table = TableMeta();
        }
        // A row is written back by its SQLite row identity when the select leaves out
        // the table's primary key (or the table has none): its other values may be
        // shared by several rows.
        if (table.exists && !table.isView && table.hasRowid && cn.kind == EngineKind::Sqlite) {
          static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)"), QRegularExpression::CaseInsensitiveOption);
          const auto m = head.match(text);
          if (m.hasMatch()) {
            text.insert(m.capturedEnd(), QStringLiteral("rowid AS %1, ").arg(QLatin1String(kHiddenRowid)));
            hiddenRowid = true;
          }
        }
      }
    }
    ResultSet r;
    // Rows are read straight into their packed form, even when every one of them is
    // read at once (an editable journal held as whole values took several times the
    // file's size); a hidden row identity is split from them once they are read.
    if (!got) {
      cn.Guarded(*connection, [&] {
        cn.Observe(text);
        stream = engine.RunStreamed(text, bound, r);
      });
      if (stream) {
        got = true;
        continue;
      }
    } else {
      r = cn.Run(*connection, text, bound);
    }
    if (r.hasRows && !got) {
      result = std::move(r);
      got = true;
    }
  }
  return o;
}

bool Recordset::Impl::TakeRows(Opened& o, bool streamed) {
  ResultSet& result = o.result;
  std::unique_ptr<RowStream>& stream = o.stream;
  bool& hiddenRowid = o.hiddenRowid;
  if (stream) {
    FillStream(std::move(stream));
    if (streamed) return false;
    ReadRest();
    if (hiddenRowid && !columns.isEmpty() && columns[0].name == QLatin1String(kHiddenRowid)) {
      columns.removeFirst();
      BuildNames();
      dirty.assign(columns.size(), false);
      for (Impl::Row& row : rows) {
        row.SetRowid(store.At(row.packed, 0));
        row.packed = PackedRows::PastFirst(row.packed);
      }
    }
    hiddenRowid = false;
  }
  std::vector<QVariant> rowids;
  if (hiddenRowid && !result.columns.isEmpty() && result.columns[0].name == QLatin1String(kHiddenRowid)) {
    result.columns.removeFirst();
    rowids.reserve(result.rows.size());
    for (auto& row : result.rows) {
      rowids.push_back(row.front());
      row.removeFirst();
    }
  } else {
    hiddenRowid = false;
  }
  if (!open) Fill(std::move(result));
  if (hiddenRowid)
    for (size_t i = 0; i < rows.size(); ++i) rows[i].SetRowid(rowids[i]);
  return true;
}

void Recordset::Impl::FindWriteBack(TableMeta meta, Connection::Impl& cn, bool editable) {
  Engine& engine = *cn.engine;
  // A view over one table (the confidentiality synonyms are such views) is
  // written back to that table, as the server updates a simple view: SQLite tells
  // the table every column comes from.
  if (editable && meta.exists && meta.isView && cn.kind == EngineKind::Sqlite) {
    QString origin;
    bool single = true;
    for (const ColumnMeta& c : columns) {
      if (c.table.isEmpty()) continue;
      if (origin.isEmpty()) origin = c.table;
      else if (origin.compare(c.table, Qt::CaseInsensitive) != 0) single = false;
    }
    meta = TableMeta();
    if (single && !origin.isEmpty()) {
      try {
        meta = engine.Table(origin);
      } catch (const EngineFailure&) {
        ErrorIgnorado(Q_FUNC_INFO);
      }
    }
  }

  // Which columns can be written back, and where.
  if (editable && meta.exists && !meta.isView) {
    table = meta;
    baseTable = meta.name;
    baseColumn.fill(-1, columns.size());
    for (int i = 0; i < columns.size(); ++i) {
      const ColumnMeta& c = columns[i];
      if (cn.kind == EngineKind::Sqlite) {
        if (c.table.isEmpty() || c.table.compare(meta.name, Qt::CaseInsensitive) != 0) continue;
        baseColumn[i] = meta.IndexOf(c.origin);
      } else {
        baseColumn[i] = meta.IndexOf(c.name);
      }
      // A declared type known from the table beats what the driver guessed.
      if (baseColumn[i] >= 0 && cn.kind != EngineKind::Sqlite && columns[i].type.kind == ValueKind::Dynamic)
        columns[i].type = meta.columns[baseColumn[i]].type;
    }
    writable = true;
  }
}

void Recordset::Close() {
  if (!d_ || !d_->open) RaiseClosed();
  if (d_->edit != adEditNone) Raise(err::IllegalOperation, QStringLiteral("Operation is not allowed in this context."));
  d_->open = false;
  d_->stream.reset();
  d_->dropped = 0;
  d_->rows.clear();
  d_->store = PackedRows();
  d_->spare = PackedRows();
  d_->order.clear();
  d_->columns.clear();
  d_->byName.clear();
}

void Recordset::Requery() {
  d_->CheckOpen();
  if (d_->edit != adEditNone) Raise(err::IllegalOperation, QStringLiteral("Operation is not allowed in this context."));
  Connection* c = d_->connection;
  const QString source = d_->source;
  const QList<Variant> parameters = d_->parameters;
  const CursorType cursor = d_->cursor;
  const LockType lock = d_->lock;
  const QString filter = d_->filter;
  if (!c || source.isEmpty()) return;  // built in memory: nothing to run again
  d_->open = false;
  Open(source, c, parameters, cursor, lock);
  if (!filter.isEmpty()) SetFilter(filter);
}

void Recordset::Whole() {
  d_->ReadRest();
  if (d_->dropped == 0) return;
  const long at = d_->dropped + d_->pos;
  Connection* c = d_->connection;
  const QString source = d_->source;
  const QList<Variant> parameters = d_->parameters;
  const CursorType cursor = d_->cursor;
  const LockType lock = d_->lock;
  d_->open = false;
  OpenRows(source, c, parameters, cursor, lock, false);
  d_->pos = std::min<long>(at, static_cast<long>(d_->order.size()));
}

ObjectState Recordset::State() const { return d_ && d_->open ? adStateOpen : adStateClosed; }

bool Recordset::Eof() const {
  d_->CheckOpen();
  return d_->live == 0 || d_->pos >= static_cast<long>(d_->order.size());
}

bool Recordset::Bof() const {
  d_->CheckOpen();
  return d_->live == 0 || d_->pos < 0;
}

namespace {

// Moves with ADO's rule that a pending edit is written before the record changes.
void FinishEdit(Recordset& rs, Recordset::Impl& d) {
  if (d.edit != adEditNone) rs.Update();
}

long NextLive(const Recordset::Impl& d, long from) {
  long p = from;
  while (p < static_cast<long>(d.order.size()) && d.rows[d.order[p]].deleted) ++p;
  return p;
}

long PreviousLive(const Recordset::Impl& d, long from) {
  long p = from;
  while (p >= 0 && d.rows[d.order[p]].deleted) --p;
  return p;
}

}  // namespace

void Recordset::MoveFirst() {
  d_->CheckOpen();
  if (d_->dropped > 0) Whole();
  FinishEdit(*this, *d_);
  if (d_->live == 0) RaiseNoCurrent();
  d_->pos = NextLive(*d_, 0);
}

void Recordset::MoveLast() {
  d_->CheckOpen();
  d_->ReadRest();
  FinishEdit(*this, *d_);
  if (d_->live == 0) RaiseNoCurrent();
  d_->pos = PreviousLive(*d_, static_cast<long>(d_->order.size()) - 1);
}

void Recordset::MoveNext() {
  d_->CheckOpen();
  if (Eof()) RaiseNoCurrent();
  if (d_->stream) {
    d_->Advance();
    return;
  }
  FinishEdit(*this, *d_);
  d_->pos = NextLive(*d_, d_->pos + 1);
}

void Recordset::MovePrevious() {
  d_->CheckOpen();
  Whole();
  if (Bof()) RaiseNoCurrent();
  FinishEdit(*this, *d_);
  d_->pos = PreviousLive(*d_, d_->pos - 1);
}

void Recordset::Move(long rows) {
  d_->CheckOpen();
  if (rows == 0) return;
  if (rows < 0) Whole();
  if ((rows > 0 && Eof()) || (rows < 0 && Bof())) RaiseNoCurrent();
  if (d_->stream) {
    for (long i = 0; i < rows && !Eof(); ++i) d_->Advance();
    return;
  }
  FinishEdit(*this, *d_);
  for (long i = 0; i < std::abs(rows); ++i) {
    if (rows > 0) {
      if (d_->pos >= static_cast<long>(d_->order.size())) break;
      d_->pos = NextLive(*d_, d_->pos + 1);
    } else {
      if (d_->pos < 0) break;
      d_->pos = PreviousLive(*d_, d_->pos - 1);
    }
  }
}

long Recordset::RecordCount() const {
  d_->CheckOpen();
  d_->ReadRest();
  return d_->dropped + d_->live;
}

long Recordset::AbsolutePosition() const {
  d_->CheckOpen();
  if (Eof()) return -3;
  if (Bof()) return -2;
  long n = d_->dropped;
  for (long p = 0; p <= d_->pos; ++p)
    if (!d_->rows[d_->order[p]].deleted) ++n;
  return n;
}

void Recordset::SetAbsolutePosition(long position) {
  d_->CheckOpen();
  Whole();
  if (position < 1 || position > d_->live)
    Raise(err::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
  FinishEdit(*this, *d_);
  long n = 0;
  for (long p = 0; p < static_cast<long>(d_->order.size()); ++p) {
    if (d_->rows[d_->order[p]].deleted) continue;
    if (++n == position) {
      d_->pos = p;
      return;
    }
  }
}

Fields Recordset::Fields() {
  d_->CheckOpen();
  return ado::Fields(this);
}

// ---------------------------------------------------------------------------
// Editing

namespace {

void RequireWritable(const Recordset::Impl& d) {
  if (d.lock == adLockReadOnly || d.lock == adLockUnspecified)
    Raise(kNotUpdatable, QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
}

[[noreturn]] void RaiseInto(Connection* c, const Error& e) {
  if (c) c->Errors().Add(e);
  throw AdoError(e.Number, e.Description, e.Source);
}

void RaiseNoBaseTable(Connection* c) {
  RaiseInto(c, {err::E_FAIL_, QStringLiteral("Insufficient base table information for updating or refreshing."),
                QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
}

// What the server would refuse as data cut short (trailing blanks are cut silently,
// as SQL Server does).
void CheckLengths(Recordset::Impl& d, QVector<QVariant>& values) {
  for (int i = 0; i < d.columns.size(); ++i) {
    if (!d.dirty[i] || d.baseColumn.value(i, -1) < 0) continue;
    const ColumnType& t = d.table.columns[d.baseColumn[i]].type;
    if (t.kind != ValueKind::Text || t.size <= 0 || t.size >= 2147483647 || t.type == adLongVarWChar) continue;
    const QVariant& v = values[i];
    if (v.isNull() || !v.isValid() || v.typeId() != QMetaType::QString) continue;
    QString text = v.toString();
    if (text.size() <= t.size) continue;
    qsizetype end = text.size();
    while (end > t.size && text[end - 1] == ' ') --end;
    if (end > t.size)
      RaiseInto(d.connection, {err::DataOverflow, QStringLiteral("String or binary data would be truncated."),
                               QStringLiteral("Microsoft OLE DB Provider for SQL Server"), QStringLiteral("22001"),
                               native::Truncation});
    values[i] = text.left(t.size);
  }
}

}  // namespace

void Recordset::AddNew() {
  d_->CheckOpen();
  RequireWritable(*d_);
  FinishEdit(*this, *d_);
  d_->posBeforeAdd = d_->pos;
  Impl::Row row;
  row.values = std::make_unique<QVector<QVariant>>(d_->columns.size());
  d_->rows.push_back(std::move(row));
  d_->order.push_back(static_cast<int>(d_->rows.size()) - 1);
  ++d_->live;
  d_->pos = static_cast<long>(d_->order.size()) - 1;
  d_->edit = adEditAdd;
  d_->dirty.assign(d_->columns.size(), false);
  d_->before.clear();
}

void Recordset::CancelUpdate() {
  d_->CheckOpen();
  if (d_->edit == adEditAdd) {
    d_->rows.pop_back();
    d_->order.pop_back();
    --d_->live;
    d_->pos = std::min<long>(d_->posBeforeAdd, static_cast<long>(d_->order.size()));
  } else if (d_->edit == adEditInProgress) {
    if (Impl::Row* row = d_->Current()) d_->Editable(*row) = d_->before;
  }
  d_->edit = adEditNone;
  d_->dirty.assign(d_->columns.size(), false);
  d_->before.clear();
}

namespace {

// The WHERE clause that finds the row as it was read: its key (primary key, or
// the row identity) and, for concurrency, the values read of the given columns.
// Without a key it compares every value read, and may match other rows too.
QString RowCriteria(Recordset::Impl& d, Engine& engine, const Recordset::Impl::Row& row,
                    const QVector<QVariant>& original, const std::vector<bool>& compare, QList<QVariant>& bound,
                    bool& keyed) {
  QStringList parts;
  QVector<bool> used(d.columns.size(), false);
  auto add = [&](const QString& column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
      parts << engine.Quote(column) + QStringLiteral(" IS NULL");
    } else {
      parts << engine.Quote(column) + QStringLiteral(" = ?");
      bound << value;
    }
  };
  keyed = false;
  if (!d.table.primaryKey.isEmpty()) {
    QList<int> keyColumns;
    for (const QString& k : d.table.primaryKey) {
      int found = -1;
      for (int i = 0; i < d.columns.size(); ++i)
        if (d.baseColumn[i] >= 0 && d.table.columns[d.baseColumn[i]].name.compare(k, Qt::CaseInsensitive) == 0) found = i;
      if (found < 0) { keyColumns.clear(); break; }
      keyColumns << found;
    }
    if (!keyColumns.isEmpty()) {
      for (int i : keyColumns) {
        add(d.table.columns[d.baseColumn[i]].name, original[i]);
        used[i] = true;
      }
      keyed = true;
    }
  }
  if (!keyed && row.hasRowid) {
    parts << QStringLiteral("rowid = ?");
    bound << QVariant(static_cast<qlonglong>(row.rowid));
    keyed = true;
  }
  for (int i = 0; i < d.columns.size(); ++i) {
    if (used[i] || d.baseColumn[i] < 0) continue;
    if (keyed && !compare[i]) continue;
    const ColumnType& t = d.table.columns[d.baseColumn[i]].type;
    if (t.kind == ValueKind::Binary || t.type == adLongVarChar || t.type == adLongVarWChar) {
      if (engine.Kind() != EngineKind::Sqlite) continue;  // not comparable on the servers
    }
    add(d.table.columns[d.baseColumn[i]].name, original[i]);
  }
  return parts.join(QStringLiteral(" AND "));
}

// A write-back found by its values alone must touch the one row read: when those
// values match several rows it is refused before anything changes.
template <typename ConnectionImpl>
void RequireSingleRow(Connection* c, ConnectionImpl& cn, Engine& engine, const QString& table, const QString& where,
                      const QList<QVariant>& bound) {
  // The engine's own check, not a statement of the program: unobserved.
  ResultSet r;
  cn.Guarded(*c, [&] { r = engine.Run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), bound); });
  if (r.rows.empty() || r.rows[0].isEmpty() || r.rows[0][0].toLongLong() <= 1) return;
  RaiseInto(c, {err::E_FAIL_,
                QStringLiteral("Key column information is insufficient or incorrect. Too many rows were affected by update."),
                QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
}

}  // namespace

void Recordset::Update() {
  d_->CheckOpen();
  if (d_->edit == adEditNone) return;
  RequireWritable(*d_);
  Connection* c = d_->connection;
  Connection::Impl& cn = Impl::Usable(c);
  if (!d_->writable) RaiseNoBaseTable(c);
  Engine& engine = *cn.engine;
  Impl::Row& row = *d_->Current();
  QVector<QVariant> values = d_->Values(row);
  CheckLengths(*d_, values);

  const QString table = engine.Quote(d_->baseTable);
  if (d_->edit == adEditAdd) {
    QStringList names, marks;
    QList<QVariant> bound;
    for (int i = 0; i < d_->columns.size(); ++i) {
      if (!d_->dirty[i] || d_->baseColumn[i] < 0) continue;
      names << engine.Quote(d_->table.columns[d_->baseColumn[i]].name);
      marks << QStringLiteral("?");
      bound << values[i];
    }
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
    const ResultSet r = cn.Run(*c, sql, bound);
    d_->Editable(row) = values;
    // Read the row back: identities and defaults the database filled in.
    QStringList cols;
    QList<int> which;
    for (int i = 0; i < d_->columns.size(); ++i) {
      if (d_->baseColumn[i] < 0) continue;
      cols << engine.Quote(d_->table.columns[d_->baseColumn[i]].name);
      which << i;
    }
    if (cn.kind == EngineKind::Sqlite && !cols.isEmpty() && d_->table.hasRowid) {
      row.SetRowid(r.lastInsertId);
      // The engine's own read-back, not a statement of the program: unobserved.
      ResultSet back;
      cn.Guarded(*c, [&] {
        back = engine.Run(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(','), table), {r.lastInsertId});
      });
      if (!back.rows.empty())
        for (int k = 0; k < which.size(); ++k) d_->Editable(row)[which[k]] = back.rows[0][k];
    }
  } else {
    QStringList sets;
    QList<QVariant> bound;
    for (int i = 0; i < d_->columns.size(); ++i) {
      if (!d_->dirty[i] || d_->baseColumn[i] < 0) continue;
      sets << engine.Quote(d_->table.columns[d_->baseColumn[i]].name) + QStringLiteral(" = ?");
      bound << values[i];
    }
    if (!sets.isEmpty()) {
      bool keyed = false;
      const qsizetype valores = bound.size();
      const QString where = RowCriteria(*d_, engine, row, d_->before, d_->dirty, bound, keyed);
      if (!keyed) RequireSingleRow(c, cn, engine, table, where, bound.mid(valores));
      const ResultSet r = cn.Run(*c, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where), bound);
      if (r.rowsAffected == 0)
        RaiseInto(c, {err::RowChanged,
                      QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                      QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
    }
    d_->Editable(row) = values;
  }
  d_->edit = adEditNone;
  d_->dirty.assign(d_->columns.size(), false);
  d_->before.clear();
}

void Recordset::Delete() {
  d_->CheckOpen();
  RequireWritable(*d_);
  if (d_->edit == adEditAdd) {
    CancelUpdate();
    return;
  }
  d_->CheckCurrent();
  if (d_->edit == adEditInProgress) CancelUpdate();
  Connection* c = d_->connection;
  Connection::Impl& cn = Impl::Usable(c);
  if (!d_->writable) RaiseNoBaseTable(c);
  Engine& engine = *cn.engine;
  Impl::Row& row = *d_->Current();
  QList<QVariant> bound;
  const std::vector<bool> none(d_->columns.size(), false);
  bool keyed = false;
  const QString where = RowCriteria(*d_, engine, row, d_->Values(row), none, bound, keyed);
  if (!keyed) RequireSingleRow(c, cn, engine, engine.Quote(d_->baseTable), where, bound);
  const ResultSet r = cn.Run(*c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(engine.Quote(d_->baseTable), where), bound);
  if (r.rowsAffected == 0)
    RaiseInto(c, {err::RowChanged,
                  QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                  QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
  row.deleted = true;
  --d_->live;
}

EditMode Recordset::EditMode() const { return d_->edit; }
LockType Recordset::GetLockType() const { return d_->lock; }
CursorType Recordset::GetCursorType() const { return d_->cursor; }
QString Recordset::Source() const { return d_->source; }
Connection* Recordset::ActiveConnection() const { return d_->connection; }

// ---------------------------------------------------------------------------
// Filter: "FIELD = value [AND FIELD2 <> value2 ...]"; values 'text', numbers or #dates#.

namespace {

struct Condition {
  int column = -1;
  QString op;
  Variant value;
};

bool Like(const QString& text, const QString& pattern) {
  QString re = QRegularExpression::escape(pattern);
  re.replace(QLatin1String("\\*"), QLatin1String(".*")).replace(QLatin1String("%"), QLatin1String(".*"));
  return QRegularExpression(QStringLiteral("^") + re + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption).match(text).hasMatch();
}

}  // namespace

void Recordset::SetFilter(const QString& criteria) {
  d_->CheckOpen();
  Whole();
  FinishEdit(*this, *d_);
  d_->filter = criteria.trimmed();
  if (d_->filter.isEmpty() || d_->filter == QLatin1String("0")) {
    d_->filter.clear();
    d_->ResetOrder();
    return;
  }
  QList<Condition> conditions;
  static const QRegularExpression splitAnd(QStringLiteral("\\s+AND\\s+(?=(?:[^']*'[^']*')*[^']*$)"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression one(QStringLiteral("^\\s*(\\[[^\\]]+\\]|[^<>=!\\s]+)\\s*(<>|<=|>=|=|<|>|\\bLIKE\\b)\\s*(.*?)\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& part : d_->filter.split(splitAnd)) {
    const auto m = one.match(part);
    if (!m.hasMatch()) Raise(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    Condition cond;
    cond.column = ado::Fields(this).Item(BareName(m.captured(1))).index_;
    cond.op = m.captured(2).toUpper();
    QString v = m.captured(3);
    if (v.startsWith('\'') && v.endsWith('\'') && v.size() >= 2) {
      cond.value = Variant(v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    } else if (v.startsWith('#') && v.endsWith('#') && v.size() >= 2) {
      cond.value = Variant(Variant(v.mid(1, v.size() - 2)).ToDate());
    } else if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
      cond.value = Variant::Null();
    } else {
      bool ok = false;
      const double n = v.toDouble(&ok);
      cond.value = ok ? Variant(n) : Variant(v);
    }
    conditions << cond;
  }
  d_->order.clear();
  d_->live = 0;
  for (int i = 0; i < static_cast<int>(d_->rows.size()); ++i) {
    if (d_->rows[i].deleted) continue;
    bool keep = true;
    for (const Condition& cond : conditions) {
      const Variant value = FromStored(d_->Value(d_->rows[i], cond.column), d_->columns[cond.column].type.kind);
      bool ok;
      if (cond.value.IsNull()) {
        ok = cond.op == "=" ? value.IsNull() : !value.IsNull();
      } else if (value.IsNull()) {
        ok = false;
      } else if (cond.op == "LIKE") {
        ok = Like(value.ToString(), cond.value.ToString());
      } else {
        int cmp;
        if (value.IsNumber() && cond.value.IsNumber()) {
          const double a = value.ToDouble(), b = cond.value.ToDouble();
          cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else if (value.Type() == VarType::Date) {
          const QDateTime a = value.ToDate(), b = cond.value.ToDate();
          cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else {
          cmp = QString::compare(value.ToString().trimmed(), cond.value.ToString().trimmed(), Qt::CaseInsensitive);
        }
        ok = (cond.op == "=" && cmp == 0) || (cond.op == "<>" && cmp != 0) || (cond.op == "<" && cmp < 0) ||
             (cond.op == ">" && cmp > 0) || (cond.op == "<=" && cmp <= 0) || (cond.op == ">=" && cmp >= 0);
      }
      if (!ok) { keep = false; break; }
    }
    if (keep) {
      d_->order.push_back(i);
      ++d_->live;
    }
  }
  d_->pos = 0;
}

QString Recordset::Filter() const { return d_->filter; }

}  // namespace ado
