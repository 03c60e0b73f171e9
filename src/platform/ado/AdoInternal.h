#pragma once
// The private state of Connection and Recordset, shared by their .cpp files only.
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"

#include <QHash>
#include <deque>
#include <vector>

namespace ado {

struct Connection::Impl {
  QString connectionString;
  int commandTimeout = 30;
  int connectionTimeout = 15;
  QString defaultDatabase;
  CursorLocation cursorLocation = adUseServer;
  QString provider;
  EngineKind kind = EngineKind::None;  // the engine underneath
  bool serverFile = false;              // an embedded file taken for a server's database
  std::unique_ptr<Engine> engine;
  QString qtName;  // the QSqlDatabase connection name
  bool open = false;
  int level = 0;
  Connection::StatementHook hook;
  Connection::ValuesHook valuesHook;
  bool hookAdopted = false;    // taken from another connection on the same text, until Close
  quint64 hookGeneration = 0;  // changes with every route set, taken or dropped
  bool building = false;       // Open is building or upgrading the schema: no route
  // ForEachRow reads under way: a server connection keeps one result open at a
  // time, so no statement may be sent until they end, on any engine.
  int reading = 0;
  std::function<void(const QString&)> observer;  // SetStatementObserver
  // How many values each statement text wants, lexed once per text (as the engine
  // prepares it once): a batch or a prepared command checks every row against it.
  QHash<QString, qsizetype> placeholders;

  // The placeholders of `statement`, from the count kept for its text.
  qsizetype Placeholders(const QString& statement);

  // Shows the statement to the observer; call inside Guarded.
  void Observe(const QString& statement) {
    if (observer) observer(statement);
  }

  // The statement as the route gives it to the engine, then as the engine runs it.
  QString Prepared(const QString& statement) const {
    return engine->Translate(hook && !building ? hook(statement) : statement);
  }
  // As Prepared, for a statement run with these values.
  QString Prepared(const QString& statement, const QList<Variant>& values) const {
    if (!valuesHook || values.isEmpty() || building) return Prepared(statement);
    return engine->Translate(valuesHook(hook ? hook(statement) : statement, values));
  }
  // Raises 3709 when closed, E_FAIL (errors in Errors) when the handle is lost.
  void EnsureUsable(Connection& owner);
  // Records an engine failure in Errors and raises its first error.
  [[noreturn]] void Raise(Connection& owner, const EngineFailure& failure);
  // Runs one translated statement, mapping failures.
  ResultSet Run(Connection& owner, const QString& statement, const QList<QVariant>& parameters);
  // Runs work on the engine, mapping its failures as Run does.
  void Guarded(Connection& owner, const std::function<void()>& work);
};

struct Recordset::Impl {
  // A row as read is kept packed in `store`; one added or edited is kept in full.
  struct Row {
    const char* packed = nullptr;
    std::unique_ptr<QVector<QVariant>> values;
    qint64 rowid = 0;  // the SQLite row identity when the table has no primary key
    bool hasRowid = false;
    bool deleted = false;
    void SetRowid(const QVariant& id) {
      hasRowid = id.isValid() && !id.isNull();
      rowid = hasRowid ? id.toLongLong() : 0;
    }
  };

  Connection* connection = nullptr;
  QString source;
  QList<Variant> parameters;
  CursorType cursor = adOpenForwardOnly;
  LockType lock = adLockReadOnly;
  EngineKind engine = EngineKind::None;
  bool open = false;

  QList<ColumnMeta> columns;
  QHash<QString, int> byName;  // lower-cased name -> first column of that name
  PackedRows store;            // the packed rows
  PackedRows spare;            // a stream's row before the current one
  // A deque: a million rows grow it without moving the ones already read.
  std::deque<Row> rows;
  std::vector<int> order;      // rows shown (the filter), in order
  long pos = 0;                // index into order; -1 is BOF, order.size() is EOF
  long live = 0;               // rows of order not deleted

  // The pending edit
  ado::EditMode edit = adEditNone;
  std::vector<bool> dirty;
  QVector<QVariant> before;    // the row as it was when the edit began
  long posBeforeAdd = 0;

  // Write-back
  bool writable = false;
  QString baseTable;           // as the catalogue spells it
  TableMeta table;
  QVector<int> baseColumn;     // per column: index into table.columns, -1 when not a base column

  QString filter;

  // A forward-only, read-only recordset reads its rows as it is walked: `rows`
  // holds the current one and `stream` the ones not read yet; `dropped` counts the
  // rows walked past and let go. Anything that needs more than the next row reads
  // the rest (RecordCount, MoveLast) or runs the source again (MoveFirst after a
  // move, MovePrevious, a filter) and goes on as a recordset filled at Open.
  std::unique_ptr<RowStream> stream;
  long dropped = 0;

  void Fill(ResultSet&& result);
  void FillStream(std::unique_ptr<RowStream> rows);
  // The next row of the stream, kept in `store`; null past the last. Its failure is
  // raised as the connection raises them.
  const char* Pull(PackedRows& into);
  // A value of a row, its values, and its values to change in place.
  QVariant Value(const Row& row, int column) const {
    return row.values ? row.values->at(column) : store.At(row.packed, column);
  }
  QVector<QVariant> Values(const Row& row) const {
    return row.values ? *row.values : store.All(row.packed, static_cast<int>(columns.size()));
  }
  QVector<QVariant>& Editable(Row& row) {
    if (!row.values) row.values = std::make_unique<QVector<QVariant>>(Values(row));
    return *row.values;
  }
  // MoveNext on a stream.
  void Advance();
  // Reads what is left of the stream into rows.
  void ReadRest();
  void BuildNames();
  void ResetOrder();
  Row* Current();
  void CheckOpen() const;
  void CheckCurrent() const;
  // The current row, checked as CheckCurrent checks it: a field read a dozen times a
  // row goes through here.
  const Row& CheckedRow() const {
    if (open && pos >= 0 && pos < static_cast<long>(order.size())) {
      const Row& row = rows[static_cast<std::size_t>(order[static_cast<std::size_t>(pos)])];
      if (!row.deleted) return row;
    }
    RefuseCurrent();
  }
  // Raises what CheckCurrent raises when there is no current row.
  [[noreturn]] void RefuseCurrent() const;
  // The open, usable connection a recordset runs on, its errors cleared; raises
  // 3709 when it is missing or closed, E_FAIL when it was lost.
  static Connection::Impl& Usable(Connection* connection);

  // Open's steps. What the statements of a source gave: the rows of the first that
  // returns any (as a stream when the engine streams them), and the one table an
  // editable select reads, with the row identity it had added when it did.
  struct Opened {
    ResultSet result;
    std::unique_ptr<RowStream> stream;
    bool got = false;
    bool hiddenRowid = false;
    TableMeta table;
  };
  static Opened RunSource(Connection::Impl& cn, Connection* connection, const QStringList& statements,
                          const QList<Variant>& parameters, const QList<QVariant>& bound, bool editable);
  // The rows into the recordset, each row's added identity set apart; false when they
  // stay a stream to be walked.
  bool TakeRows(Opened& o, bool streamed);
  // Which columns are written back, and to which table (a view's own table).
  void FindWriteBack(TableMeta meta, Connection::Impl& cn, bool editable);
};

// Builds an open, read-only recordset from rows already fetched.
Recordset MakeRecordset(ResultSet&& result, Connection* connection, EngineKind engine);

}  // namespace ado
