#pragma once
// The account condition a caller of the ledger builders may give in place of an
// account range ("IN ('2','10')", "NOT IN ('3')", "LIKE '11%'", ">= '4'"). It is
// read, never pasted: only a list of quoted codes after [NOT] IN, or one comparison
// with one quoted code, is accepted, and the condition is written again with a "?"
// for every code, whose value is bound, so no text of the caller's can change the
// statement.
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace CondicionCuentas {

// " AND CUENTA " followed by the condition rebuilt, added to `condicion`, its codes
// to `parametros`; false, with nothing added, when the text is none of the
// accepted forms.
bool Leer(const QString& lIn, QString& condicion, QList<Variant>& parametros);

// The account range of a run: " AND <columna> >= ?" and " AND <columna> <= ?" added
// to `condicion` for the bounds that are not blank, their values to `parametros`.
void Rango(const QString& columna, const QString& desde, const QString& hasta, QString& condicion,
           QList<Variant>& parametros);

}  // namespace CondicionCuentas
