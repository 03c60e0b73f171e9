#pragma once
// Small helpers shared by the files of the accounting services object.
#include "platform/util/Variant.h"
#include "platform/util/VbError.h"

#include <QString>
#include <functional>

class Procedimiento;
namespace ado {
class Recordset;
}

namespace ktdll {

// A text literal for SQL: between single quotes, every quote inside doubled.
inline QString Literal(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// A value that goes into SQL without quotes must be a whole number; anything else is
// a type mismatch (never SQL text of the caller's).
QString Entero(const QString& texto);
QString Entero(const Variant& valor);

// Null as "", anything else as text.
QString Texto(const Variant& valor);

// The value as a truth value: Null and Empty false, numbers non-zero.
bool Verdad(const Variant& valor);

// Walks a recordset from its current row, reading each row and moving on as separate
// steps of `p`, so an error box can retry or skip either one. Stops at the end, when
// `fila` answers true (the matching row stays current for the caller), or once `p`
// has been left. A recordset that did not open is not walked.
void RecorrerHasta(Procedimiento& p, ado::Recordset& rs, const std::function<bool()>& fila);

}  // namespace ktdll
