// The engines' error messages mapped onto the ADO error numbers callers test.
#include "platform/ado/Engine.h"

#include <QRegularExpression>

namespace ado {

// ---------------------------------------------------------------------------
// Error mapping

Error MapEngineError(EngineKind kind, const QString& message, long nativeCode, bool atPrepare) {
  Error e;
  // The engine's own wording is what callers see, trimmed only at the ends; the length-check
  // branch below is the one that replaces it.
  e.Description = message.trimmed();
  e.Source = kind == EngineKind::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
  // Matching runs on a lowercased copy, so a pattern added below must be lowercase: one with a
  // capital letter would never be found.
  const QString m = message.toLower();
  auto set = [&](long number, long native, const char* state) {
    e.Number = number;
    e.NativeError = native;
    e.SQLState = QString::fromLatin1(state);
  };
  // The first matching test wins, so the order matters. SQLite words a failed check as "CHECK
  // constraint failed: name", which also holds "check constraint"; the length check must therefore
  // be tested before the branch that answers 547. The broad words, such as "connection" and
  // "network", come last among the texts so that a message with a more precise cause is not taken
  // for a lost link.
  if (m.contains("would be truncated") || m.contains("ora-12899")) {
    set(err::DataOverflow, native::Truncation, "22001");
  } else if (m.contains(QStringLiteral("constraint failed: ") + QLatin1String(kLengthCheck))) {
    // A table's own length check refuses as the triggers and the server do.
    e.Description = QStringLiteral("String or binary data would be truncated.");
    set(err::DataOverflow, native::Truncation, "22001");
  } else if (m.contains("unique constraint failed") || m.contains("primary key must be unique") ||
             m.contains("is not unique") || m.contains("violation of primary key") ||
             m.contains("violation of unique key") || m.contains("duplicate key") || m.contains("ora-00001")) {
    set(err::IntegrityViolation, native::DuplicateKey, "23000");
  } else if (m.contains("not null constraint failed") || m.contains("cannot insert the value null") ||
             m.contains("may not be null") || m.contains("ora-01400")) {
    set(err::IntegrityViolation, 515, "23000");
  } else if (m.contains("foreign key constraint") || m.contains("reference constraint") ||
             m.contains("check constraint")) {
    set(err::IntegrityViolation, 547, "23000");
  } else if (m.contains("no such table") || m.contains("invalid object name") || m.contains("ora-00942")) {
    set(err::NoTable, native::InvalidObject, "42S02");
  } else if (m.contains("no such column") || m.contains("invalid column name") || m.contains("ora-00904") ||
             m.contains("has no column named")) {
    set(err::ErrorsInCommand, native::InvalidColumn, "42S22");
  } else if (m.contains("syntax error") || m.contains("incorrect syntax") || m.contains("ora-00933") ||
             m.contains("ora-00900") || m.contains("incomplete input")) {
    set(err::ErrorsInCommand, 102, "42000");
  } else if (m.contains("query timeout expired")) {
    set(err::QueryTimeout, 0, "HYT00");
  } else if (m.contains("database is locked") || m.contains("database table is locked") ||
             m.contains("lock request time out")) {
    // Another user's work holds the database: a wait that ran out, as a lock
    // time-out is on a server, never a lost connection.
    set(err::QueryTimeout, native::LockTimeout, "HYT00");
  } else if (m.contains("readonly database") || m.contains("database is read-only")) {
    set(err::ErrorsInCommand, native::ReadOnlyDatabase, "25000");
  } else if (m.contains("communication link") || m.contains("server failed") || m.contains("connection") ||
             m.contains("network") || m.contains("disk i/o") || m.contains("unable to open") ||
             m.contains("08s01")) {
    set(err::E_FAIL_, nativeCode, "08S01");
  } else if (kind != EngineKind::Sqlite) {
    // A server message that none of the texts above recognise, for instance one in another
    // language, is still sorted by its native number.
    switch (nativeCode) {
      // Both numbers come out as native::DuplicateKey, so a caller cannot tell from NativeError
      // which of the two the server raised.
      case 2627: case 2601: set(err::IntegrityViolation, native::DuplicateKey, "23000"); break;
      // These keep their own number, and so agree with the 515 and 547 that the text branches set.
      case 515: case 547: set(err::IntegrityViolation, nativeCode, "23000"); break;
      case 8152: set(err::DataOverflow, native::Truncation, "22001"); break;
      case 208: set(err::NoTable, native::InvalidObject, "42S02"); break;
      // A positive number counts as a fault of the command: 50000 gives ErrorsInCommand with
      // "42000", while 0 or a negative number gives E_FAIL_ with "HY000". atPrepare plays no part
      // for servers.
      default:
        set(nativeCode > 0 ? err::ErrorsInCommand : err::E_FAIL_, nativeCode, nativeCode > 0 ? "42000" : "HY000");
    }
  } else {
    // Whatever SQLite refuses while compiling a statement is a fault of the command.
    set(atPrepare ? err::ErrorsInCommand : err::E_FAIL_, nativeCode, atPrepare ? "42000" : "HY000");
  }
  return e;
}

// Returns two errors, the broken link first and the unusable connection second; code that reads
// only the first entry gets the cause, with the same number and state as the link branch of
// MapEngineError.
QList<Error> LostConnectionErrors(const QString& detail) {
  Error lost;
  lost.Number = err::E_FAIL_;
  // A detail of "timeout" gives "Communication link failure: timeout"; an empty one leaves no
  // trailing colon.
  lost.Description = QStringLiteral("Communication link failure") + (detail.isEmpty() ? QString() : ": " + detail);
  lost.Source = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
  lost.SQLState = QStringLiteral("08S01");
  Error unusable;
  unusable.Number = err::InvalidConnection;
  unusable.Description =
      QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
  unusable.Source = QStringLiteral("ADODB.Connection");
  return {lost, unusable};
}

}  // namespace ado
