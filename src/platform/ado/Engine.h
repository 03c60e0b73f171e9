#pragma once
// The engine layer under Connection and Recordset: one class per kind of database
// handle (the embedded SQLite file through its own handle, anything reached through
// ODBC through Qt's QODBC driver). It runs one statement at a time with bound
// values, hands back every row at once, keeps the table metadata of its database
// and turns the engine's failures into the ADO numbers callers test.
#include "platform/ado/AdoTypes.h"
#include "platform/ado/Connection.h"
#include "platform/ado/PackedRows.h"
#include "platform/util/Variant.h"
#include "platform/util/Currency.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ado {

// How a stored value is read back into a Variant.
enum class ValueKind { Dynamic, Text, Integer, Double, Money, Date, Bool, Binary };

struct ColumnType {
  DataType type = adVarWChar;
  long size = 0;
  int precision = 0;
  int scale = 0;
  ValueKind kind = ValueKind::Dynamic;
};

// The size of a column without a length limit (TEXT, MAX).
constexpr long kUnbounded = 2147483647;
// What kind of number an engine handed back.
bool IsIntegral(const QVariant& v);
bool IsFloating(const QVariant& v);

// Reads a declared SQL type ("VARCHAR(50)", "MONEY", "NUMERIC(18,2)", "DATETIME").
ColumnType TypeFromDeclared(const QString& declared);
// The Variant of a value as the engine returned it, read through its column's kind.
Variant FromStored(const QVariant& raw, ValueKind kind);
// FromStored of a value that packed rows read without a QVariant made for it: a whole
// number, a floating number (`integral` tells which) or a date key
// (PackedRows::ReadScalar). False, `out` untouched, where the kind reads it through
// the QVariant's own conversions (a number read as text).
bool FromStoredNumber(bool integral, qint64 integer, double real, ValueKind kind, Variant& out);
Variant FromStoredDate(qint64 key, ValueKind kind);
// The value to bind for a Variant written into a column of that kind.
QVariant ToStored(const Variant& value, ValueKind kind, EngineKind engine);
// The values of a statement's "?" placeholders, as the engine binds them.
QList<QVariant> ToStoredParameters(const QList<Variant>& values, EngineKind engine);

// An amount bound on a server: its exact decimal value, bound as a decimal number
// (never as a double, nor as a text a session setting reads). Read as a text it is
// the amount's own ("-12.5").
struct ExactAmount {
  Currency value;
};

// How the ODBC engine binds one value: the C and SQL types of SQLBindParameter, the
// column size and decimal digits it declares, and the bytes it hands the driver
// (empty for a null). `datetimeSize` is the driver's size of a timestamp.
struct OdbcBinding {
  short cType = 0;
  short sqlType = 0;
  qulonglong size = 0;
  short digits = 0;
  bool null = false;
  QByteArray data;
};
OdbcBinding OdbcBindingOf(const QVariant& value, int datetimeSize);
struct TableMeta;
// The kind of the column each "?" of a statement is written into, in their order:
// INSERT ... (columns) VALUES (...) (INSERT ALL's rows too), INSERT ... (columns)
// SELECT ..., and UPDATE ... SET column = ?. Dynamic where it writes none. `table`
// gives a table's metadata by name.
QList<ValueKind> PlaceholderKinds(const QString& sql, const std::function<const TableMeta&(const QString&)>& table);
// What a server's session is told when it opens, so that nothing the program sends
// depends on the client's settings.
QStringList SessionSettings(EngineKind kind);
// Test hook: sees each statement the ODBC engine runs with the bindings of its values.
void SetOdbcBindingObserver(std::function<void(const QString& sql, const QList<OdbcBinding>& bound)> observer);

struct ColumnMeta {
  QString name;
  QString table;    // base table when the engine tells it
  QString origin;   // base column name when the engine tells it
  ColumnType type;
  bool nullable = true;
};

// One statement's outcome: its columns and rows when it returns rows.
struct ResultSet {
  bool hasRows = false;
  QList<ColumnMeta> columns;
  std::vector<QVector<QVariant>> rows;
  long long rowsAffected = 0;
  QVariant lastInsertId;
};

struct TableColumn {
  QString name;
  QString declared;
  ColumnType type;
  bool notNull = false;
  int primaryKeyOrder = 0;  // 1-based position in the primary key, 0 when not part of it
  QString defaultValue;
};

struct TableMeta {
  bool exists = false;
  bool isView = false;
  QString name;  // as the catalogue spells it
  QList<TableColumn> columns;
  QStringList primaryKey;
  bool hasRowid = false;  // SQLite tables that have the hidden row identity
  bool checksLengths = false;  // SQLite tables whose own CHECK refuses text too long
  int IndexOf(const QString& column) const;
};

// A failure of the engine, with its errors already mapped to ADO numbers.
struct EngineFailure {
  QList<Error> errors;
};

// The rows of a statement still being read, one at a time.
class RowStream {
 public:
  virtual ~RowStream() = default;
  virtual const QList<ColumnMeta>& Columns() const = 0;
  // Reads the next row into `into`; returns where it is kept there, null past the
  // last one. Throws EngineFailure.
  virtual const char* Next(PackedRows& into) = 0;
};

class Engine {
 public:
  explicit Engine(QSqlDatabase db) : db_(std::move(db)) {}
  virtual ~Engine() = default;
  virtual EngineKind Kind() const = 0;
  QSqlDatabase& Database() { return db_; }

  // Runs one statement. Throws EngineFailure.
  virtual ResultSet Run(const QString& sql, const QList<QVariant>& parameters) = 0;
  // Runs one statement that returns rows and hands each row to `row` as it is read;
  // engines that can keep none of them do (the embedded one and ODBC). Throws
  // EngineFailure.
  using RowSink = std::function<void(const QList<ColumnMeta>& columns, const QVector<QVariant>& row)>;
  virtual void RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& row);
  // As RunEach, each row handed as a view read through its columns' types. Engines
  // without a way of their own give a view of the values RunEach reads.
  using ViewSink = std::function<void(const RowView& row)>;
  virtual void RunEachView(const QString& sql, const QList<QVariant>& parameters, const ViewSink& row);
  // Runs one statement with the program's values, each bound as ToStored makes it
  // for `kind`. Engines without a way of their own convert them first. Throws
  // EngineFailure.
  virtual ResultSet RunValues(const QString& sql, const QList<Variant>& values, EngineKind kind) {
    return Run(sql, ToStoredParameters(values, kind));
  }
  // Runs one statement once for each list of values. Returns the rows changed.
  // Throws EngineFailure.
  virtual long long RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows);
  // Runs one statement; when it returns rows and the engine can hand them one at a
  // time, returns them as a stream positioned before the first row. Otherwise the
  // whole outcome goes into `whole` and the stream is null. Throws EngineFailure.
  virtual std::unique_ptr<RowStream> RunStreamed(const QString& sql, const QList<QVariant>& parameters, ResultSet& whole);
  // Drops the compiled statements the engine keeps (before the handle closes, after
  // the schema changed); streams still being read first take their remaining rows.
  virtual void ForgetStatements() {}
  // Prepares SQL Server text for this engine (the SQLite rewrites; nothing elsewhere).
  virtual QString Translate(const QString& statement) const { return statement; }
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // False when the handle was closed or the database file vanished under us.
  virtual bool IsAlive() const;
  // False when the handle was closed; cheap enough to ask before every statement.
  virtual bool IsOpen() const { return IsAlive(); }

  // Table metadata, read once per table and kept until a statement changes the schema.
  const TableMeta& Table(const QString& name);
  virtual QList<TableMeta> Tables() = 0;
  void ForgetMetadata() { tables_.clear(); }

  // SQL quoting of a name for this engine.
  virtual QString Quote(const QString& name) const;
  // The condition that finds a row by the value read from its column (quoted) of
  // this type, with a placeholder for the value.
  virtual QString Matches(const QString& quoted, const ColumnType& /*type*/) const {
    return quoted + QStringLiteral(" = ?");
  }
  // After a statement that created or altered a table: lets the engine add what it
  // enforces itself (the declared text lengths on SQLite).
  virtual void TableChanged(const QString& /*table*/) {}
  // Whether the transaction the engine had open is still open (SQLite ends it by
  // itself after some failures).
  virtual bool InTransaction() const { return true; }
  // Whether the database refuses every write (opened for reading, or a read-only file).
  virtual bool ReadOnly() const { return false; }
  // The longest a statement may run, in seconds; 0 for no limit. Engines that
  // cannot stop a running statement ignore it.
  virtual void SetCommandTimeout(int /*seconds*/) {}
  // How much of its database the engine keeps in the program's memory, in KiB; 0 for
  // its usual amount. Engines whose cache is the server's ignore it.
  virtual void SetPageCache(int /*kib*/) {}

 protected:
  virtual TableMeta ReadTable(const QString& name) = 0;
  QSqlDatabase db_;

 private:
  QHash<QString, TableMeta> tables_;
};

// Maps an engine's error text and native code onto the ADO error callers test.
Error MapEngineError(EngineKind kind, const QString& message, long nativeCode, bool atPrepare);

// The name of the embedded engine's length checks: its triggers' names begin with it,
// and a table that checks its lengths itself names its CHECK so.
constexpr char kLengthCheck[] = "velmar_largo";
// The error a lost connection reports (E_FAIL; a 3709 item follows it in Errors).
QList<Error> LostConnectionErrors(const QString& detail);

std::unique_ptr<Engine> MakeSqliteEngine(QSqlDatabase db, const QString& path);
// sqliteDriver: the ODBC driver is SQLite's own, so the statements take the
// embedded engine's rewrites (its collations and functions come with every handle).
std::unique_ptr<Engine> MakeOdbcEngine(QSqlDatabase db, EngineKind kind, bool sqliteDriver = false);

// A table name the statement writes or reads alone ("SELECT ... FROM T [WHERE ...]"),
// empty when it joins several tables or is no plain SELECT.
QString SingleTableOf(const QString& select);
// Strips [brackets], "quotes" and an owner prefix (dbo.) from a table name.
QString BareName(const QString& name);

}  // namespace ado

Q_DECLARE_METATYPE(ado::ExactAmount)
