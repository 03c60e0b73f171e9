/*
 * Converts database values to amounts and dates, and texts and dates to values that can be bound
 * in statements.
 */
#include "auxledgers/ValoresLeidos.h"

#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

namespace ValoresLeidos {

Currency Importe(const Variant& v) {
  // Null and empty count as zero, so callers can add up amounts without testing for them first.
  if (v.IsNull() || v.IsEmpty()) return Currency();
  if (v.Type() == VarType::String) return Currency::FromText(v.ToString().trimmed());
  return v.ToCurrency();
}

std::optional<QDate> ComoFecha(const Variant& v) {
  if (const auto d = ComoFechaHora(v)) return d->date();
  return std::nullopt;
}

// Numbers, null and text that does not parse give nullopt, which callers must test before use.
std::optional<QDateTime> ComoFechaHora(const Variant& v) {
  if (v.Type() == VarType::Date) return v.ToDate();
  if (v.Type() == VarType::String)
    if (const auto d = vbrt::ParseDate(v.ToString())) return *d;
  return std::nullopt;
}

Variant TextoColumna(const QString& texto) { return Utilidades::NoNuloColumna(Variant(texto)); }

// The clock reading is relabelled as UTC, not converted: 15:30 local time stays 15:30.
Variant ValorFecha(const QDateTime& d) { return Variant(QDateTime(d.date(), d.time(), Qt::UTC)); }

Variant ValorFecha(const QDate& d) { return Variant(QDateTime(d, QTime(0, 0), Qt::UTC)); }

const QString& RutinaMayor() {
  static const QString r = QStringLiteral("GeneraAuxiliarMayor");
  return r;
}

}  // namespace ValoresLeidos
