#pragma once
// Last stage of the balance rebuild: the twelve balances of a definition's rows of
// [MA_VELM-DETALLE], zeroed and then summed from the definition's control rows.
#include <QStringList>

class Procedimiento;

namespace KtVelmRp {

// Periodos: the twelve period texts of the definition's header, trimmed (empty where
// the header has none). Runs on gDB().gCnn under the caller's error contract and
// inside the rebuild's transaction.
void RecalcularSaldos(Procedimiento& proc, const QString& Codigo, const QStringList& Periodos);

}  // namespace KtVelmRp
