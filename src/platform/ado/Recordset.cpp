/*
 * Opens, requeries and closes a recordset, and keeps its rows packed in a PackedRows store.
 * OpenRows has RunSource run the statements, TakeRows load what they returned and FindWriteBack
 * tie the columns to a base table when the lock allows edits. A streamed recordset holds one
 * current row, which Advance replaces from the stream through Pull; otherwise ReadRest or Fill
 * brings all rows into memory. A position is an index into order, which in turn holds indexes into
 * rows, so the two must be rebuilt together. Whole runs the source again when rows already walked
 * past are needed.
 */
#include "platform/ado/Recordset.h"
#include "platform/ado/TextosAdo.h"

#include "platform/ado/RecordsetInterno.h"
#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqlText.h"
#include "platform/util/ErroresIgnorados.h"

#include <QRegularExpression>

namespace ado {

// The recordset's errors and edit rule, shared by its files.
using namespace interno;

namespace {

// A source with no blank outside brackets and no SQL keyword is a table name.
bool IsBareTableName(const QString& source) {
  const QString s = source.trimmed();
  if (s.isEmpty()) return false;
  // Brackets quote a name, so blanks and punctuation inside them do not count: "[Order Lines]"
  // passes, while "Lines l" fails at its blank.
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
    // The first of several columns with the same name keeps it, letter case ignored; in a join
    // giving Id twice, the name finds the first and the second is reached by index.
    if (!byName.contains(key)) byName.insert(key, i);
  }
}

// Rebuilds order from the rows not marked deleted and goes to the first. With three rows and the
// middle one deleted, order is {0, 2} and live is 2. With none left, pos 0 equals the size of
// order, which already means past the end.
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

// Loads a whole result at once and takes it over: its rows are emptied on the way.
void Recordset::Impl::Fill(ResultSet&& result) {
  columns = result.columns;
  rows.clear();
  store.Clear();
  for (auto& r : result.rows) {
    Row row;
    row.packed = store.Add(r);
    rows.push_back(std::move(row));
    // Each source row is let go as soon as it is packed, so the unpacked and packed forms of a
    // large result do not both stand whole in memory.
    r = QVector<QVariant>();
  }
  result.rows.clear();
  BuildNames();
  ResetOrder();
  edit = adEditNone;
  dirty.assign(columns.size(), false);
  open = true;
}

// Starts reading from a stream and pulls the first row at once, so that Eof is right before any
// move. The columns are copied first because Pull drops the stream when there is no row. open is
// set last: an error from Pull leaves this function before it.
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

// Reads the next row into the given store and returns where it is kept, or null at the end. The
// stream is dropped at the end and on failure, so a set stream means that more may come; callers
// must have one.
const char* Recordset::Impl::Pull(PackedRows& into) {
  const char* more = nullptr;
  try {
    more = stream->Next(into);
  } catch (const EngineFailure& f) {
    stream.reset();
    // Thrown again inside Guarded so that a failure midway through the rows passes through the
    // connection's handling, as one on starting the statement does in RunSource. The AdoError
    // below covers having no engine to go through, or Guarded returning.
    if (connection && connection->d_->engine) connection->d_->Guarded(*connection, [&] { throw f; });
    const Error e = f.errors.value(0, Error{err::E_FAIL_, textos::ErrorNoEspecificado(), QString(), QString(), 0});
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
    // The row's address stays good across the swap: the blocks are on the heap and just their
    // owners change. The former row now sits in spare until the next Advance clears it.
    std::swap(store, spare);
    rows[0].packed = row;
    rows[0].values.reset();
    // dropped + pos is the zero-based place in the whole result: on the third row, dropped is 2
    // and pos is 0.
    ++dropped;
    pos = 0;
  } else {
    pos = 1;  // past the end; the last row stays for RecordCount
  }
}

// Brings the rows still in the stream into memory after those held. Rows that Advance has let go
// do not come back; Whole sees to those.
void Recordset::Impl::ReadRest() {
  if (!stream) return;
  while (stream) {
    const char* packed = Pull(store);
    if (!packed) break;
    Row row;
    row.packed = packed;
    rows.push_back(std::move(row));
  }
  // ResetOrder goes back to the first row, so the position is put aside and restored; rows are
  // added at the end, which leaves the current one's index unchanged.
  const long at = pos;
  ResetOrder();
  pos = at;
}

// Null when the position is before the first row or past the last; unlike CheckCurrent it raises
// nothing and does not look at the deleted mark.
Recordset::Impl::Row* Recordset::Impl::Current() {
  if (pos < 0 || pos >= static_cast<long>(order.size())) return nullptr;
  return &rows[order[pos]];
}

Connection::Impl& Recordset::Impl::Usable(Connection* connection) {
  if (!connection || connection->State() != adStateOpen)
    Raise(err::InvalidConnection,
          textos::ConexionInutilizable());
  // Cleared before the new operation, so that errors left by an earlier one are not taken for its
  // own.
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
  // order can still list a row marked deleted, as it is rebuilt in ResetOrder and not by the mark
  // itself, so being in range is not enough.
  if (rows[order[pos]].deleted)
    Raise(kDeletedRow, textos::FilaEliminada());
}

void Recordset::Impl::RefuseCurrent() const {
  CheckCurrent();
  // A current row that passed the checks here failed them in CheckedRow: never.
  RaiseNoCurrent();
}

// Wraps a result already read as a static, read-only recordset. No source is set, so Requery has
// nothing to run and returns with the rows as they are.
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
// Recordset

Recordset::Recordset() : d_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: the header just declares it, and unique_ptr needs the
// whole type to delete it.
Recordset::~Recordset() = default;
// A moved-from recordset stays usable: closed, as a new one.
Recordset::Recordset(Recordset&& other) noexcept : d_(std::move(other.d_)) {
  // The constructor is noexcept, so a failed allocation must not get out, or the program would
  // end. The other recordset is then left with a null d_, which is why OpenRows, Close and State
  // test for it.
  try {
    other.d_ = std::make_unique<Impl>();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}
Recordset& Recordset::operator=(Recordset&& other) noexcept {
  // Without this test, moving a recordset onto itself would replace its own state with an empty
  // one.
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

// The last argument, the ADO options, is accepted for callers but not used.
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
  // Reopening needs a Close first; Requery and Whole clear open themselves to get past this.
  if (d_->open) Raise(err::ObjectOpen, textos::ObjetoAbierto());
  Connection::Impl& cn = Impl::Usable(connection);

  const QString sql = IsBareTableName(source) ? QStringLiteral("SELECT * FROM ") + source.trimmed() : source;
  interno::CheckValueCount(*connection, cn.Placeholders(sql), parameters.size());
  // With parameters the text is kept as one statement, since the values are bound in order to the
  // placeholders counted over the whole of it.
  QStringList statements = parameters.isEmpty() ? SqlText::SplitStatements(sql) : QStringList{sql};
  if (statements.isEmpty()) statements << sql;
  const QList<QVariant> bound = ToStoredParameters(parameters, cn.kind);

  // An unspecified lock counts as read-only.
  const bool editable = lockType != adLockReadOnly && lockType != adLockUnspecified;
  // Run before d_ is replaced: if it raises, the former Impl with its source and parameters is
  // still there.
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
  // False means the rows are still being streamed; such a recordset is read-only, so no base table
  // is looked for.
  if (!d_->TakeRows(opened, streamed)) return;
  d_->FindWriteBack(opened.table, cn, editable);
}

// Runs the statements in turn and keeps the rows of the first that returns any. Those after it are
// still run, for their effect, and their rows are let go: in "UPDATE ...; SELECT ...; DELETE ..."
// the SELECT fills the recordset and the DELETE runs too.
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
        // A table that cannot be described does not stop the select from running.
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
            // Put right after SELECT so that it is column 0, where TakeRows looks for it: in
            // "SELECT Name FROM Lines" the text goes in at position 7, before Name.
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
      // No stream means the statement gave no rows to walk; anything it returned whole is in r,
      // tested below.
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

// Loads the rows from the stream or from the whole result, and splits off the hidden row identity.
// Returns false when the rows are left to be read as they are walked, true when all are in memory.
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
      // Removing column 0 moves each index down by one (Name at 2 is now at 1), so the names and
      // the dirty flags are made again to match.
      BuildNames();
      dirty.assign(columns.size(), false);
      for (Impl::Row& row : rows) {
        // The identity is read before the row's start moves past it; afterwards column 0 of the
        // packed row is the first column the caller selected.
        row.SetRowid(store.At(row.packed, 0));
        row.packed = PackedRows::PastFirst(row.packed);
      }
    }
    // Already dealt with for a stream, so the steps for a whole result below must not run again.
    hiddenRowid = false;
  }
  // Held apart because Fill empties the result's rows. Fill keeps their order, so rowids[i]
  // belongs to rows[i].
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
  // FillStream has already set open, so this runs just for a result that came whole.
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
      // A computed column comes from no table and does not count against the view; columns from
      // two different tables do, and the view is then not written back.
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
    // For each column, its index in the base table, or -1 when it has none there.
    baseColumn.fill(-1, columns.size());
    for (int i = 0; i < columns.size(); ++i) {
      const ColumnMeta& c = columns[i];
      if (cn.kind == EngineKind::Sqlite) {
        if (c.table.isEmpty() || c.table.compare(meta.name, Qt::CaseInsensitive) != 0) continue;
        // SQLite reports the column behind an alias, so Name AS Title is still matched as Name;
        // for other engines the result's own column name is looked up.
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
  // A pending edit must be written or cancelled first, or closing would lose it.
  if (d_->edit != adEditNone) Raise(err::IllegalOperation, textos::OperacionNoPermitida());
  d_->open = false;
  d_->stream.reset();
  d_->dropped = 0;
  d_->rows.clear();
  // A new store is assigned because Clear would keep the first block's memory.
  d_->store = PackedRows();
  d_->spare = PackedRows();
  d_->order.clear();
  d_->columns.clear();
  d_->byName.clear();
}

void Recordset::Requery() {
  d_->CheckOpen();
  if (d_->edit != adEditNone) Raise(err::IllegalOperation, textos::OperacionNoPermitida());
  Connection* c = d_->connection;
  // Copied, not referred to: OpenRows takes its arguments by reference and replaces the Impl that
  // holds these before it is done with them.
  const QString source = d_->source;
  const QList<Variant> parameters = d_->parameters;
  const CursorType cursor = d_->cursor;
  const LockType lock = d_->lock;
  const QString filter = d_->filter;
  if (!c || source.isEmpty()) return;  // built in memory: nothing to run again
  d_->open = false;
  Open(source, c, parameters, cursor, lock);
  // The new Impl has no filter, so the one in force is applied again to the new rows.
  if (!filter.isEmpty()) SetFilter(filter);
}

void Recordset::Whole() {
  d_->ReadRest();
  if (d_->dropped == 0) return;
  // The place in the whole result, taken before the rerun: past the end of five streamed rows,
  // dropped is 4 and pos is 1, giving 5.
  const long at = d_->dropped + d_->pos;
  Connection* c = d_->connection;
  const QString source = d_->source;
  const QList<Variant> parameters = d_->parameters;
  const CursorType cursor = d_->cursor;
  const LockType lock = d_->lock;
  d_->open = false;
  // Not streamed this time, even for a forward-only cursor, so that no row is let go.
  OpenRows(source, c, parameters, cursor, lock, false);
  // The rerun may return fewer rows than before; the position then stops just past the last one.
  d_->pos = std::min<long>(at, static_cast<long>(d_->order.size()));
}

ObjectState Recordset::State() const { return d_ && d_->open ? adStateOpen : adStateClosed; }

bool Recordset::Eof() const {
  d_->CheckOpen();
  // live is tested apart from the position, so that with no live rows both Eof and Bof are true
  // wherever pos stands.
  return d_->live == 0 || d_->pos >= static_cast<long>(d_->order.size());
}

bool Recordset::Bof() const {
  d_->CheckOpen();
  return d_->live == 0 || d_->pos < 0;
}

EditMode Recordset::EditMode() const { return d_->edit; }
LockType Recordset::GetLockType() const { return d_->lock; }
CursorType Recordset::GetCursorType() const { return d_->cursor; }
QString Recordset::Source() const { return d_->source; }
Connection* Recordset::ActiveConnection() const { return d_->connection; }
}  // namespace ado
