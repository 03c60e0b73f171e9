#pragma once
// The program's own commands without a window, on the database the suite's command line
// names, opened by the same start-up as every screen (the user's task checked):
//
//   velmar --sql "@Usuario=ADMIN;" < script.sql   the statements of a script, for an
//                                                 administrator: a company is set up
//                                                 with it (a user, his task, the SS_
//                                                 views) on the embedded file too, whose
//                                                 comparison rules live in the program
//   velmar --plan "@Usuario=ANA;"                 the chart of accounts as that user
//                                                 sees it on every screen
#include <QString>

class QTextStream;

namespace KTStuffContable {

// What the commands return: every statement ran; a statement failed (its error written
// out, nothing after it run); the start-up did not open the session (no connection, or a
// user without a task for this program: the start-up's boxes are written out as text);
// the user is not an administrator.
enum ResultadoConsola { ConsolaBien = 0, ConsolaFallo = 1, ConsolaSinSesion = 2, ConsolaSinDerechos = 3 };

// Runs each statement of `guion` in turn, through the route every screen's statements
// take. The rows a statement reads go to `salida`, one line each, their values separated
// by "|" (Null as nothing); messages go to `errores`. Only an administrator may: a user
// without full rights would reach, by his own statements, rows the SS_ views keep from
// him on every screen.
int ConsolaSql(const QString& lineaComandos, const QString& guion, QTextStream& salida, QTextStream& errores);

// Writes each account the user's chart shows, "code|name", in the order of their codes.
int PlanDeCuentas(const QString& lineaComandos, QTextStream& salida, QTextStream& errores);

}  // namespace KTStuffContable
