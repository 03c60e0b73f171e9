#pragma once
// Values the work-table builders read back from the engine, which gives an amount as
// a number or a decimal text and a date as a date or a text, whatever the driver.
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

}  // namespace ValoresLeidos
