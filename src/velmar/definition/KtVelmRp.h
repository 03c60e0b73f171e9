#pragma once

#include <QString>

// Balance rebuild of a Velmar definition and the one-statement runner.
namespace KtVelmRp {

// Recomputes SALDOPERIODO1..12 of the definition's rows of [MA_VELM-DETALLE]
// from the journal. Codigo is the definition code (trimmed by the caller; it is
// trimmed again here). Runs synchronously with the "Actualizando Saldos"
// progress window, as one transaction: a failed or cancelled run leaves the balances
// as they were and tells the user so once. True when the new balances stand.
bool ArmarSaldosVelm(const QString& Codigo);

// Runs one statement on gDB().gCnn unchanged, inside whatever transaction the
// caller has open. Failures are reported (retry repeats) and never reach the caller.
void EjecutarSQL(const QString& Sentencia);

// The rebuild's read of one month's lines (from and to dates, then the principal
// accounts), with one placeholder for each of `principales` accounts.
QString LineasDelMes(int principales);

}  // namespace KtVelmRp
