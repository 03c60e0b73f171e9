#pragma once

#include <QString>

// Balance rebuild of a Velmar definition and the one-statement runner.
namespace KtVelmRp {

// Recomputes SALDOPERIODO1..12 of the definition's rows of [MA_VELM-DETALLE]
// from the journal. Codigo is the definition code (trimmed by the caller; it is
// trimmed again here). Runs synchronously with the "Actualizando Saldos"
// progress window. Errors go through the common error contract.
void ArmarSaldosVelm(const QString& Codigo);

// Runs one statement on gDB().gCnn unchanged, inside whatever transaction the
// caller has open. Failures are reported (retry repeats) and never reach the caller.
void EjecutarSQL(const QString& Sentencia);

}  // namespace KtVelmRp
