// Editing the recordset's rows: a new row, an edit undone, and the writing back of an
// edited or deleted row to its base table.
#include "platform/ado/RecordsetInterno.h"
#include "platform/ado/TextosAdo.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqlText.h"
#include "platform/ado/WriteBack.h"
#include "platform/util/ErroresIgnorados.h"

namespace ado {

// The recordset's errors and edit rule, shared by its files.
using namespace interno;

// ---------------------------------------------------------------------------
// Editing

namespace {

// An unspecified lock counts as read-only here. Only the lock is tested: whether there is a base
// table to write to is d.writable, which Update() and Delete() test later, when they are about to
// write.
void RequireWritable(const Recordset::Impl& d) {
  if (d.lock == adLockReadOnly || d.lock == adLockUnspecified)
    Raise(kNotUpdatable, textos::NoActualizable());
}

// The error is added to the connection's Errors before the throw, so whoever catches the exception
// can also read it there. With a null connection it is only thrown.
[[noreturn]] void RaiseInto(Connection* c, const Error& e) {
  if (c) c->Errors().Add(e);
  throw AdoError(e.Number, e.Description, e.Source);
}

void RaiseNoBaseTable(Connection* c) {
  RaiseInto(c, {err::E_FAIL_, textos::TablaBaseInsuficiente(),
                QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
}

// What the server would refuse as data cut short (trailing blanks are cut silently,
// as SQL Server does).
void CheckLengths(Recordset::Impl& d, QVector<QVariant>& values) {
  // Works on the caller's copy of the row's values, and only on columns set in this edit that
  // belong to the base table.
  for (int i = 0; i < d.columns.size(); ++i) {
    if (!d.dirty[i] || d.baseColumn.value(i, -1) < 0) continue;
    const ColumnType& t = d.table.columns[d.baseColumn[i]].type;
    // A size of zero or less, or the largest 32-bit integer, is taken as no limit.
    if (t.kind != ValueKind::Text || t.size <= 0 || t.size >= 2147483647 || t.type == adLongVarWChar) continue;
    const QVariant& v = values[i];
    if (v.isNull() || !v.isValid() || v.typeId() != QMetaType::QString) continue;
    QString text = v.toString();
    if (text.size() <= t.size) continue;
    // Only blanks beyond the limit may go. With size 5, "ABCDE" plus two blanks brings end from 7
    // down to 5 and is stored as "ABCDE"; "ABCDEF" plus a blank stops at 6 and raises.
    qsizetype end = text.size();
    while (end > t.size && text[end - 1] == ' ') --end;
    if (end > t.size)
      RaiseInto(d.connection, {err::DataOverflow, textos::DatosTruncados(),
                               QStringLiteral("Microsoft OLE DB Provider for SQL Server"), QStringLiteral("22001"),
                               native::Truncation});
    values[i] = text.left(t.size);
  }
}

}  // namespace

void Recordset::AddNew() {
  d_->CheckOpen();
  RequireWritable(*d_);
  // A pending edit is written first; if that write raises, no row has been added yet and the edit
  // is still pending.
  FinishEdit(*this, *d_);
  d_->posBeforeAdd = d_->pos;
  Impl::Row row;
  row.values = std::make_unique<QVector<QVariant>>(d_->columns.size());
  d_->rows.push_back(std::move(row));
  // The new row is last in both rows and order. CancelUpdate() relies on this when it takes it out
  // with pop_back on each.
  d_->order.push_back(static_cast<int>(d_->rows.size()) - 1);
  ++d_->live;
  d_->pos = static_cast<long>(d_->order.size()) - 1;
  d_->edit = adEditAdd;
  d_->dirty.assign(d_->columns.size(), false);
  d_->before.clear();
}

// Undoes an add by removing the row, and an edit by putting back the values saved in before. With
// nothing pending it only clears state that is already idle.
void Recordset::CancelUpdate() {
  d_->CheckOpen();
  if (d_->edit == adEditAdd) {
    d_->rows.pop_back();
    d_->order.pop_back();
    --d_->live;
    // posBeforeAdd may be one past the last row, if the add began at the end; the minimum keeps
    // the position from going beyond that.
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
  auto add = [&](const TableColumn& column, const QVariant& value) {
    // In SQL a comparison with NULL is never true, so a null value needs IS NULL and binds
    // nothing. Values are bound in the order their conditions are written, because the marks are
    // positional.
    if (!value.isValid() || value.isNull()) {
      parts << engine.Quote(column.name) + QStringLiteral(" IS NULL");
    } else {
      parts << engine.Matches(engine.Quote(column.name), column.type);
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
      // One key column missing from the result discards the whole key: part of a key could match
      // several rows.
      if (found < 0) { keyColumns.clear(); break; }
      keyColumns << found;
    }
    if (!keyColumns.isEmpty()) {
      for (int i : keyColumns) {
        // The value as read, not as edited, so a row whose key is being changed is still found
        // under its old key.
        add(d.table.columns[d.baseColumn[i]], original[i]);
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
  // With a key, only the columns marked in compare are added: Update() passes the edited ones, so
  // a change made to them by someone else leaves no match, and Delete() passes none. Without a
  // key, the remaining base columns are all compared.
  for (int i = 0; i < d.columns.size(); ++i) {
    if (used[i] || d.baseColumn[i] < 0) continue;
    if (keyed && !compare[i]) continue;
    const ColumnType& t = d.table.columns[d.baseColumn[i]].type;
    if (t.kind == ValueKind::Binary || t.type == adLongVarChar || t.type == adLongVarWChar) {
      if (engine.Kind() != EngineKind::Sqlite) continue;  // not comparable on the servers
    }
    add(d.table.columns[d.baseColumn[i]], original[i]);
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
  // A count of zero passes too: the write that follows then affects no row, and its caller raises
  // RowChanged.
  if (r.rows.empty() || r.rows[0].isEmpty() || r.rows[0][0].toLongLong() <= 1) return;
  RaiseInto(c, {err::E_FAIL_,
                textos::DemasiadasFilas(),
                QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
}

// The observer is created on first use and stays empty until SetWriteBackObserver() gives it a
// value, so callers test it before calling it.
WriteBackObserver& WriteBack() {
  static WriteBackObserver observer;
  return observer;
}

}  // namespace

void SetWriteBackObserver(WriteBackObserver observer) { WriteBack() = std::move(observer); }

// Writes the pending add or edit to the base table. The edit state is cleared only at the end, so
// when a check or statement raises, the edit stays pending and can be corrected, tried again or
// cancelled.
void Recordset::Update() {
  d_->CheckOpen();
  if (d_->edit == adEditNone) return;
  RequireWritable(*d_);
  Connection* c = d_->connection;
  Connection::Impl& cn = Impl::Usable(c);
  if (!d_->writable) RaiseNoBaseTable(c);
  Engine& engine = *cn.engine;
  Impl::Row& row = *d_->Current();
  // A copy, so that texts shortened by CheckLengths() reach the row only after the statement has
  // run.
  QVector<QVariant> values = d_->Values(row);
  CheckLengths(*d_, values);
  if (WriteBack()) WriteBack()(d_->baseTable, d_->edit == adEditAdd ? "add" : "edit");

  const QString table = engine.Quote(d_->baseTable);
  if (d_->edit == adEditAdd) {
    QStringList names, marks;
    QList<QVariant> bound;
    for (int i = 0; i < d_->columns.size(); ++i) {
      // Columns that were not set are left out of the INSERT instead of sent as null, so the
      // database applies its own defaults to them.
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
    // Maps each column read back to its place in the row: with base columns at 0 and 2, which is
    // {0, 2}, and the second value read goes to column 2.
    QList<int> which;
    for (int i = 0; i < d_->columns.size(); ++i) {
      if (d_->baseColumn[i] < 0) continue;
      cols << engine.Quote(d_->table.columns[d_->baseColumn[i]].name);
      which << i;
    }
    if (cn.kind == EngineKind::Sqlite && !cols.isEmpty() && d_->table.hasRowid) {
      // Keeps the new row's identity, so a later Update() or Delete() can find it even without a
      // primary key in the result.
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
    // When none of the columns set belongs to the base table, no statement runs and the values are
    // kept in the row alone.
    if (!sets.isEmpty()) {
      bool keyed = false;
      // The SET values are bound ahead of those of the WHERE, and the count check uses only the
      // latter. With two columns set and three criteria, bound holds five values and mid(2) passes
      // the last three.
      const qsizetype valores = bound.size();
      const QString where = RowCriteria(*d_, engine, row, d_->before, d_->dirty, bound, keyed);
      if (!keyed) RequireSingleRow(c, cn, engine, table, where, bound.mid(valores));
      const ResultSet r = cn.Run(*c, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where), bound);
      // No row affected means that the row is gone, or that a value in the criteria is no longer
      // the one read.
      if (r.rowsAffected == 0)
        RaiseInto(c, {err::RowChanged,
                      textos::FilaNoUbicada(),
                      QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
    }
    d_->Editable(row) = values;
  }
  d_->edit = adEditNone;
  d_->dirty.assign(d_->columns.size(), false);
  d_->before.clear();
}

// A row still being added was never written, so deleting it is just cancelling the add. A pending
// edit is undone first, so the criteria are built from the values read.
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
  if (WriteBack()) WriteBack()(d_->baseTable, "delete");
  if (!keyed) RequireSingleRow(c, cn, engine, engine.Quote(d_->baseTable), where, bound);
  const ResultSet r = cn.Run(*c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(engine.Quote(d_->baseTable), where), bound);
  if (r.rowsAffected == 0)
    RaiseInto(c, {err::RowChanged,
                  textos::FilaNoUbicada(),
                  QStringLiteral("Microsoft Cursor Engine"), QString(), 0});
  // The row keeps its place in rows and order, so positions do not shift and the next move starts
  // from it; the moves skip rows marked this way.
  row.deleted = true;
  --d_->live;
}

}  // namespace ado
