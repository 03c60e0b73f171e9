#pragma once
// Errors the program goes on without on purpose (a close on a connection already
// gone, a log line that cannot be written, a clean-up after another failure) leave
// a line in the program's log, category "velmar.ignorados". It is off unless
// switched on: QT_LOGGING_RULES="velmar.ignorados.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcIgnorados)

// Call inside a catch block: logs the error in flight (its number and source, never
// its text, which may quote a connection string) with where it was left.
void ErrorIgnorado(const char* donde);
