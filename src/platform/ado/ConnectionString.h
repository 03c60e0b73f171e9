#pragma once
// Reads an ADO connection string and decides which engine serves it.
//
// The rules, in this order:
//  1. "Driver=" or "DSN=" anywhere, or Provider=MSDASQL: generic ODBC. Everything but
//     the Provider item is handed to the ODBC driver manager as it stands
//     (e.g. "Driver={SQLite3};Database=/path/file.db").
//  2. Provider=OraOLEDB.Oracle.1 (any OraOLEDB / MSDAORA), or a server holding "#":
//     Oracle through ODBC: DRIVER={<VELMAR_ORACLE_ODBC_DRIVER, default "Oracle">};
//     DBQ=<Data Source> (for a "#" server: the database, else the server without "#").
//  3. A server ("Data Source" or "Server") that starts with "sqlite:" or ends in
//     .db, .sqlite or .sqlite3: that SQLite file (a relative path is taken inside
//     EmbeddedFolder()).
//  4. Provider=SQLOLEDB (or SQLNCLI*, MSOLEDBSQL, or no provider) with no server:
//     the embedded SQLite file <EmbeddedFolder()>/<catalog>.db, where the catalog is
//     "Initial Catalog" or "Database" (default "VELMAR"; a file that differs only in
//     letter case is reused; characters not allowed in file names become "_").
//  5. The same providers with a server: SQL Server through ODBC with FreeTDS:
//     DRIVER={<VELMAR_SQLSERVER_ODBC_DRIVER, default "FreeTDS">};SERVER=<host>;
//     PORT=<port, from "host,port">;DATABASE=;UID=;PWD=;TDS_Version=7.4;ClientCharset=UTF-8.
//  6. Anything else (the Jet providers without a SQLite file): error 3706.
// Keys are read without regard to letter case or blanks ("Database =" is "Database");
// values may be quoted with "..." or {...}. ODBC values holding ';', braces or outer
// blanks are written inside {} with '}' doubled. Every ODBC connection gets the login
// time-out (ConnectionTimeout, 15 s unless set).
#include "platform/ado/Connection.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ado {

struct ConnectionTarget {
  EngineKind kind = EngineKind::None;
  QString provider;
  QString sqlitePath;     // Sqlite
  bool embedded = false;  // the file named after the catalogue in EmbeddedFolder()
  bool readOnly = false;  // "Mode=Read": the file is opened for reading only
  QString odbc;           // the ODBC connection string for the other kinds
  QString server;
  QString catalog;
  long error = 0;         // an ADO error number when the string cannot be served
  QString errorText;
};

// Items of a connection string in order; keys lower-cased with blanks removed.
QList<QPair<QString, QString>> ParseConnectionString(const QString& text);
// The value for the ODBC driver manager, in braces when it must be.
QString OdbcValue(const QString& value);
ConnectionTarget ResolveConnectionString(const QString& text, const QString& userId, const QString& password);
// The engine a connection string names, by the rules above: the one place that reads
// it from the text (the data layer's dialect and the connection dialog ask here).
EngineKind EngineOf(const QString& connectionString);
// A server name that marks an Oracle database: a "#" anywhere in it.
bool IsOracleServer(const QString& server);
// The server name with Oracle's mark, as the suite keeps it; a marked name as it is.
QString MarkOracleServer(const QString& server);
// The server name without the mark, as the user typed it.
QString UnmarkedServer(const QString& server);
// The SQLite file that the string names explicitly (rule 3) when no such file exists;
// empty otherwise (the embedded default file, an existing file, other engines).
QString MissingNamedSqliteFile(const QString& text);

}  // namespace ado
