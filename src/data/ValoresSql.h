#pragma once
// Values for SQL: a typed date as the value to bind, and, for the few texts that must
// still carry a value (a listing's or a report's condition, the suite's lookups
// without values), the one place that quotes a text and checks a whole number; and
// the walk of a recordset row by row under the error contract.
#include "platform/util/Variant.h"

#include <QString>
#include <functional>

class Procedimiento;
namespace ado {
class Recordset;
}

namespace ValoresSql {

// The inside of a text literal: every single quote written twice.
QString Comillas(const QString& texto);
// A text literal: between single quotes, every quote inside doubled.
QString Literal(const QString& texto);

// A value that goes into SQL without quotes must be a whole number; anything else is
// a type mismatch (never SQL text of the caller's).
QString Entero(const QString& texto);
QString Entero(const Variant& valor);

// A date as the program reads typed dates, as the value to bind: its day, which each
// engine compares with its own stored dates. Text that is no date is a type mismatch.
Variant Fecha(const QString& texto);

// Null as "", anything else as text.
QString Texto(const Variant& valor);

// The value as a truth value: Null and Empty false, numbers non-zero.
bool Verdad(const Variant& valor);

// Walks a recordset from its current row, reading each row and moving on as separate
// steps of `p`, so an error box can retry or skip either one. Stops at the end, when
// `fila` answers true (the matching row stays current for the caller), or once `p`
// has been left. A recordset that did not open is not walked.
void RecorrerHasta(Procedimiento& p, ado::Recordset& rs, const std::function<bool()>& fila);

}  // namespace ValoresSql
