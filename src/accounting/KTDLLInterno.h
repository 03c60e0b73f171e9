#pragma once
// Small helpers shared by the files of the accounting services object.
#include "platform/util/Variant.h"
#include "platform/util/VbError.h"

#include <QString>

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

}  // namespace ktdll
