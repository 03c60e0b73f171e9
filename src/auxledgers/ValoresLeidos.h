#pragma once
// Values the work-table builders read back from the engine, which gives an amount as
// a number or a decimal text and a date as a date or a text, whatever the driver;
// and the values they bind for the columns they write.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace ValoresLeidos {

// An amount: a number, or a decimal text with a point (never read through the
// regional setting). Null is 0.
Currency Importe(const Variant& v);

// The value as a date, when it is one (a date, or a text that reads as one).
std::optional<QDate> ComoFecha(const Variant& v);
// The same with its time of day.
std::optional<QDateTime> ComoFechaHora(const Variant& v);

// A text column's value: never a null string, which some drivers bind as NULL.
Variant TextoColumna(const QString& texto);
// A date column's value, as a plain clock time: a local one would ask the system's
// time zone for every row, and a stored date has none.
Variant ValorFecha(const QDateTime& d);
// A day's value at midnight, made as a clock time straight away.
Variant ValorFecha(const QDate& d);

// The routine the general-ledger builders' errors are reported under, in every mode.
const QString& RutinaMayor();

}  // namespace ValoresLeidos
