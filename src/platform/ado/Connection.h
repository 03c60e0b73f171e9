#pragma once
// The ADO connection: one per data-access object. It runs SQL Server SQL on every
// engine it serves (embedded SQLite, SQL Server and Oracle through ODBC); callers
// never ask which engine is underneath.
#include "platform/ado/AdoTypes.h"
#include "platform/util/Variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QSqlDatabase;

namespace ado {

class Recordset;
class Engine;
struct ConnectionTarget;

class Errors {
 public:
  int Count() const { return items_.size(); }
  const Error& Item(int index) const { return items_.at(index); }
  const Error& operator[](int index) const { return items_.at(index); }
  void Clear() { items_.clear(); }
  void Add(const Error& e) { items_.append(e); }
  bool IsEmpty() const { return items_.isEmpty(); }

 private:
  QList<Error> items_;
};

enum class EngineKind { None, Sqlite, SqlServer, Oracle, Odbc };

// A row of a read still under way (Connection::ForEachRowView), read column by
// column in the form the caller keeps it in: a builder that copies thousands of
// lines takes their texts and numbers as they are, with no Variant made for a
// column it does not ask one of. Valid only while the call that hands it runs.
class RowView {
 public:
  virtual ~RowView() = default;
  virtual int Count() const = 0;
  // The value as ForEachRow gives it, read through its column's type.
  virtual Variant Value(int column) const = 0;
  // The value's text, as a Variant's text: Null gives the null text.
  virtual QString Text(int column) const;
  // The value as a whole number, rounded as a Variant rounds it: Null gives 0. Text
  // that is no number raises as the Variant does.
  virtual qint64 Integer(int column) const;
  // Integer(column), told from a Null (nothing) in the same look at the value.
  virtual std::optional<qint64> IntegerOrNull(int column) const;
  // Text(column) when it is plain ASCII the engine hands without a QString made, seen
  // in place (valid until the next column is asked for) or written into `numero` (a
  // whole number's digits); false when the caller must take Text. A builder that
  // digests millions of keys reads them this way.
  using Digitos = std::array<char, 24>;
  virtual bool TextAscii(int column, std::string_view& texto, Digitos& numero) const;
  // The value as the engine holds it, for a caller that orders values as the
  // engine's ORDER BY does (nulls, then numbers, then texts, then bytes): the
  // embedded engine's own storage class and bytes; another engine's value as its
  // Variant gives it, a date as the text the embedded engine stores it as. The
  // bytes are valid until the next column is asked for.
  struct Stored {
    enum class Kind : unsigned char { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view bytes;
  };
  virtual Stored StoredValue(int column) const;

 private:
  mutable QByteArray stored_;  // the bytes the default StoredValue hands
};

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens with the given (or the stored) connection string. Raises 3705 when
  // already open; a failure raises the provider's error (E_FAIL when it gives no
  // better one) and leaves the provider's errors in Errors().
  void Open(const QString& connectionString = QString(), const QString& userId = QString(),
            const QString& password = QString());
  // Raises 3704 when already closed.
  void Close();
  ObjectState State() const;

  QString ConnectionString() const;
  void SetConnectionString(const QString& text);
  int CommandTimeout() const;
  void SetCommandTimeout(int seconds);
  // How much of the database the engine keeps in the program's memory, in KiB; 0
  // gives back its usual amount. Only the embedded engine keeps pages of its own.
  void SetPageCache(int kib);
  int ConnectionTimeout() const;      // login timeout; 15 seconds unless set
  void SetConnectionTimeout(int seconds);
  QString DefaultDatabase() const;
  void SetDefaultDatabase(const QString& name);
  CursorLocation GetCursorLocation() const;
  void SetCursorLocation(CursorLocation location);
  QString Provider() const;           // "SQLOLEDB", "OraOLEDB.Oracle.1", "MSDASQL", ...
  // adModeRead when the database can only be read (asked so, or a file that cannot
  // be written); adModeUnknown otherwise.
  ConnectMode Mode() const;
  EngineKind Kind() const;

  // What the engine can do, so that the program asks for a capability instead of
  // naming an engine.
  // The file is the program's own (the embedded engine): its schema is built and
  // upgraded by the program. A server's database, or a file opened as one, is not.
  bool OwnsSchema() const;
  // The engine runs the program's own SQL functions (DIVIDIR_IMPORTE_, the exact
  // division of an amount by a rate; SALDO_ACUMULADO_, the exact running balance of
  // ordered rows) and takes temporary tables as the embedded engine writes them
  // ("CREATE TEMP TABLE IF NOT EXISTS").
  bool HasProgramFunctions() const;
  // Each statement sent is a round trip to a server, so a statement that carries
  // several rows saves trips. The embedded engine runs statements in process, and
  // inside a transaction it keeps for a statement of several rows a journal of its
  // own (to undo that statement alone: each page it touches copied to a temporary
  // file), so there one row a statement costs less.
  bool RoundTripPerStatement() const { return Kind() != EngineKind::Sqlite; }

  // Runs a statement or a batch of statements. rowsAffected gets the rows the
  // statements changed. A statement that returns rows gives an open recordset,
  // anything else a closed one. "BEGIN/COMMIT/ROLLBACK TRANSACTION" sent as text
  // share the transaction state of BeginTrans/CommitTrans/RollbackTrans.
  Recordset Execute(const QString& sql, long* rowsAffected = nullptr);
  // One statement with "?" placeholders bound, in order, to the values given.
  Recordset Execute(const QString& sql, const QList<Variant>& parameters, long* rowsAffected = nullptr);

  // One SELECT with "?" placeholders bound: each row, read through its columns'
  // types, goes to `row` as the engine reads it. The rows are not kept, so a read of
  // the whole journal costs the memory of one row. The read is still open while
  // `row` runs: it must run no statement on this connection (a server connection
  // busy with a result takes no other).
  void ForEachRow(const QString& sql, const QList<Variant>& parameters,
                  const std::function<void(const QList<Variant>& row)>& row);
  // As ForEachRow, each row handed as a view of its columns: the embedded engine
  // reads each value straight from the row the engine holds, the others through the
  // same values ForEachRow gives.
  void ForEachRowView(const QString& sql, const QList<Variant>& parameters,
                      const std::function<void(const RowView& row)>& row);
  // One statement with "?" placeholders run once for each list of values, prepared
  // once where the engine allows it; gives the rows changed. Inside a transaction
  // a failure leaves the rows already run to the caller's rollback.
  long ExecuteBatch(const QString& sql, const std::vector<QList<Variant>>& rows);

  // Returns the transaction level (1 after the first BeginTrans).
  int BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const;

  // adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE", "VIEW").
  // adSchemaColumns: TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE,
  // CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE. criteria: catalog, schema, table name
  // (empty entries match everything).
  Recordset OpenSchema(SchemaEnum schema, const QStringList& criteria = QStringList());

  ado::Errors& Errors() { return errors_; }
  const ado::Errors& Errors() const { return errors_; }

  // The route every statement a caller sends through this connection takes before
  // the engine sees it: a recordset's source, Execute, ForEachRow, ExecuteBatch and
  // a Command, each statement of a batch once. The data layer installs its rewriting
  // here (confidentiality synonyms, a server's dialect), so no caller can go around
  // it. The engine's own translation and its prepared statements come after it,
  // keyed by the routed text. The route stays through Close and Open; the schema
  // that Open builds or upgrades does not take it. A connection without a route of
  // its own opened on the same text as an open connection that has one takes that
  // one (a listing's own connection to the program's database).
  using StatementHook = std::function<QString(const QString& statement)>;
  void SetStatementHook(StatementHook hook);
  bool HasStatementHook() const;
  // The statement as the route hands it to the engine (unchanged without a route).
  QString Routed(const QString& statement) const;
  // The route's step for a statement run with values bound, after the statement
  // hook: a server that reads some values its own way (Oracle keeps an empty text as
  // Null) may need the comparisons written for the values each run binds. It keeps
  // the placeholders and their order. Taken along with the statement hook.
  using ValuesHook = std::function<QString(const QString& routed, const QList<Variant>& values)>;
  void SetValuesHook(ValuesHook hook);

  // For the engine layer and the recordsets of this connection.
  QSqlDatabase& Database();
  Engine& GetEngine();   // raises 3709 when closed

  // Test hook: drops the database handle under the open connection, as a broken
  // network or a vanished file does; the next call fails with E_FAIL.
  void SimularPerdida();
  // Test hook: sees every statement the program sends, as the engine will run it,
  // just before it runs (the rows of a batch are one statement). An EngineFailure
  // it throws fails that statement as the engine's own refusal would. Empty: none.
  void SetStatementObserver(std::function<void(const QString& statement)> observer);

 private:
  friend class Recordset;
  friend class Command;
  struct Impl;
  // Open's steps. A connection to the database of an open routed one sends its
  // statements through that one's hooks.
  void AdoptSharedHooks();
  void OpenSqlite(const ConnectionTarget& target, const QString& name);
  void OpenSqliteEngine(const QString& name, const QString& path, bool readOnly, bool create);
  // An existing file is upgraded, a new one built whole; a failure undoes the open
  // (and the new file) and raises as the provider's error.
  void PrepareSqliteSchema(const QString& path, bool create, bool server);
  void OpenOdbc(const ConnectionTarget& target, const QString& name);
  std::unique_ptr<Impl> d_;
  ado::Errors errors_;
};

// One statement run many times with different values (a row per line of a long
// report), as ADO's Command with Prepared set: the text is made ready for the
// engine once instead of at every run. Failures raise as Connection::Execute does.
//
//   Command insertar(cn, "INSERT INTO T (A, B) VALUES (?, ?)");
//   for (...) insertar.Execute({a, b});
class Command {
 public:
  Command(Connection& connection, const QString& sql);
  void Execute(const QList<Variant>& parameters, long* rowsAffected = nullptr);

 private:
  Connection& cn_;
  QString sql_;
  QString routed_;               // sql_ as the route gives it
  QString text_;                 // sql_ routed, as the engine runs it
  const Engine* engine_ = nullptr;  // the engine text_ was made for
  quint64 route_ = 0;            // the route text_ was made by
};

// Where the embedded engine keeps its files when the connection string names no
// path: the folder set here, else the environment variable VELMAR_DATA_DIR, else
// the user's data folder (QStandardPaths::AppDataLocation). The file is
// <folder>/<catalog>.db; ConnectionString.h gives every rule of the choice.
void SetEmbeddedFolder(const QString& folder);
QString EmbeddedFolder();
// Called on a new embedded database file, open and empty, to build its tables
// (and demo data). The schema library installs it; platform code knows no table.
// It runs inside a transaction; when it raises, the half-made file is deleted and
// Open raises the creator's error.
void SetEmbeddedCreator(std::function<void(Connection&)> creator);
// Called on an existing embedded database file right after it opens, to bring its
// schema up to the program's version. When it raises, the connection is closed and
// Open raises the upgrader's error.
void SetEmbeddedUpgrader(std::function<void(Connection&)> upgrader);

// SQLite keeps any text in a VARCHAR(n): this adds, to every table of an embedded
// database, the triggers that refuse text longer than its column (native error
// 8152, as SQL Server). Tables created through Execute get them by themselves;
// call this after building tables another way. Does nothing on other engines.
void LengthCheckTriggers(Connection& connection);

}  // namespace ado
