#pragma once
// The program's SQL console: the statements of a script run on the company's database
// as the user the suite's command line names, through the same start-up and the same
// route as every screen, so what they read is what that user sees. It serves to set a
// company up (a user, his task, the SS_ views) on the embedded file, whose comparison
// rules live in the program, and to look at the data as a given user.
//
//   velmar --sql "@Usuario=ANA;" < script.sql
#include <QString>

class QTextStream;

namespace KTStuffContable {

// Runs each statement of `guion` in turn after the start-up of `lineaComandos`. The rows
// a statement reads go to `salida`, one line each, their values separated by "|" (Null
// as nothing); a failing statement's error goes to `errores` and stops the script.
// Returns 0 when every statement ran, 1 when one failed, 2 when the start-up did not
// open the session (no connection, or a user without a task for this program); the
// boxes the start-up shows go to `errores` as text.
int ConsolaSql(const QString& lineaComandos, const QString& guion, QTextStream& salida, QTextStream& errores);

}  // namespace KTStuffContable
