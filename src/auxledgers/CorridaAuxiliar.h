#pragma once
// The mark of a user's last run of a work table (AUX_CORRIDAS): begun with the
// delete of the user's earlier rows, complete once its last row is written. Both
// go in the run's transaction with its rows, so a run cut short (an error box, a
// crash, a kill) leaves the earlier table and its mark as they were; a mark left
// begun (by an earlier version, or a run committed half way elsewhere) makes the
// reader refuse the table instead of printing a half-built one. Where the table is
// missing (a server's database) nothing is marked and every run reads as unmarked.
#include <QString>
#include <optional>

namespace ado {
class Connection;
}

namespace CorridaAuxiliar {

// Marks the run begun: a step of the transaction that deletes the user's rows.
void Empezar(ado::Connection& cn, const QString& tabla, const QString& usuario);
// Marks it complete: the last statement of the run.
void Terminar(ado::Connection& cn, const QString& tabla, const QString& usuario);
// Whether the user's last run is complete; none when the table holds no mark for
// the user (never built, or built before runs were marked). Errors raise.
std::optional<bool> Completa(ado::Connection& cn, const QString& tabla, const QString& usuario);
// The text the reader shows for a run left incomplete.
QString TextoIncompleta(const QString& tabla, const QString& usuario);

}  // namespace CorridaAuxiliar
