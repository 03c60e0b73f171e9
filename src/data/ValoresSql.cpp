/*
 * Turns typed or stored values into what a SQL statement can carry, and walks recordsets row by
 * row. Texts are quoted by doubling their single quotes; dates and whole numbers are parsed, and
 * refused with a VbError when they do not fit. Both forms of Entero end in digits written again
 * from a parsed number, not in the caller's text.
 */
#include "data/ValoresSql.h"

#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QRegularExpression>

namespace ValoresSql {

QString Comillas(const QString& texto) {
  QString t = texto;
  return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Literal(const QString& texto) { return QLatin1Char('\'') + Comillas(texto) + QLatin1Char('\''); }

Variant Fecha(const QString& texto) {
  const auto fecha = vbrt::ParseDate(texto.trimmed());
  if (!fecha) throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
  return Variant(fecha->date());
}

QString Entero(const QString& texto) {
  static const QRegularExpression kEntero(QStringLiteral("^[+-]?[0-9]+$"));
  const QString t = texto.trimmed();
  if (!kEntero.match(t).hasMatch())
    throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
  bool ok = false;
  // The pattern has already let through nothing but digits and a sign, so a failure here means the
  // number exceeds 64 bits. " +007 " comes out as "7".
  const qlonglong n = t.toLongLong(&ok);
  if (!ok) throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
  return QString::number(n);
}

QString Entero(const Variant& valor) {
  if (valor.IsNumber()) {
    const double d = valor.ToDouble();
    // A fraction is refused, not rounded: 2.5 is a type mismatch, 2.0 gives "2".
    if (d != vbrt::Fix(d)) throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    return QString::number(valor.ToLong());
  }
  if (valor.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
  return Entero(valor.ToString());
}

QString Texto(const Variant& valor) { return Utilidades::NoNulo(valor).ToString(); }

bool Verdad(const Variant& valor) {
  if (valor.IsNull() || valor.IsEmpty()) return false;
  return valor.ToBool();
}

void RecorrerHasta(Procedimiento& p, ado::Recordset& rs, const std::function<bool()>& fila) {
  bool seguir = rs.IsOpen();
  while (seguir && !p.Abandonado()) {
    p.Paso([&] {
      if (rs.Eof()) {
        seguir = false;
        return;
      }
      // If this step is skipped after an error, seguir stays true and the walk goes on to the next
      // row.
      if (fila()) seguir = false;
    });
    if (seguir && !p.Abandonado()) p.Paso([&] { rs.MoveNext(); });
  }
}

}  // namespace ValoresSql
