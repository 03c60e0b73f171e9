#pragma once
// What lets the embedded SQLite engine run the SQL Server SQL the program sends:
// collations, functions registered on the handle, and rewrites outside literals.
// The connection layer calls Install once per opened handle and Rewrite on every
// statement; nothing above the engine layer knows about it.
#include <QDateTime>
#include <QString>

class QSqlDatabase;

namespace SqliteDialect {

// Collation names the embedded schema declares on its columns.
inline constexpr const char* kTextCollation = "TEXTO";   // letter case and trailing blanks ignored
inline constexpr const char* kDateCollation = "FECHA";   // chronological over every stored date form

// Registers collations and functions on the open database's handle.
void Install(QSqlDatabase& db);
// Registers them on every SQLite handle the process opens from now on, also those
// another library opens (the SQLite3 ODBC driver, which links the same SQLite).
void InstallOnNewHandles();

// Rewrites one statement (already split from its batch) into SQLite's dialect.
QString Rewrite(const QString& statement);

// Reads a stored date in any form the engine accepts ('dd/mm/yyyy[ hh:mm[:ss]]',
// 'yyyy-mm-dd[ hh:mm:ss[.zzz]]', 'yyyymmdd'); an invalid QDateTime when it is none.
QDateTime ParseDate(const QString& text);
// The form dates are written in: 'yyyy-mm-dd hh:mm:ss'.
QString FormatDate(const QDateTime& value);

}  // namespace SqliteDialect
