#include "auxledgers/CondicionCuentas.h"

#include "data/ValoresSql.h"

#include <QRegularExpression>
#include <QStringList>

namespace CondicionCuentas {

namespace {

using ValoresSql::Literal;

// Reads one quoted code at `pos` (quotes inside doubled), skipping blanks around it.
std::optional<QString> Codigo(const QString& t, int& pos) {
  while (pos < t.size() && t[pos].isSpace()) ++pos;
  if (pos >= t.size() || t[pos] != QLatin1Char('\'')) return std::nullopt;
  QString codigo;
  for (++pos; pos < t.size(); ++pos) {
    if (t[pos] != QLatin1Char('\'')) {
      codigo += t[pos];
    } else if (pos + 1 < t.size() && t[pos + 1] == QLatin1Char('\'')) {
      codigo += QLatin1Char('\'');
      ++pos;
    } else {
      ++pos;
      while (pos < t.size() && t[pos].isSpace()) ++pos;
      return codigo;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> Leer(const QString& lIn) {
  const QString t = lIn.trimmed();
  static const QRegularExpression kLista(QStringLiteral("^(NOT\\s+)?IN\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression kComparacion(QStringLiteral("^(<>|<=|>=|=|<|>|LIKE(?=[\\s']))"),
                                               QRegularExpression::CaseInsensitiveOption);
  if (const auto m = kLista.match(t); m.hasMatch()) {
    int pos = static_cast<int>(m.capturedLength());
    QStringList codigos;
    for (;;) {
      const auto c = Codigo(t, pos);
      if (!c) return std::nullopt;
      codigos << Literal(*c);
      if (pos < t.size() && t[pos] == QLatin1Char(',')) {
        ++pos;
        continue;
      }
      if (pos == t.size() - 1 && t[pos] == QLatin1Char(')')) break;
      return std::nullopt;
    }
    const QString no = m.captured(1).isEmpty() ? QString() : QStringLiteral("NOT ");
    return QStringLiteral(" AND CUENTA %1IN (%2) ").arg(no, codigos.join(QLatin1Char(',')));
  }
  if (const auto m = kComparacion.match(t); m.hasMatch()) {
    int pos = static_cast<int>(m.capturedLength());
    const auto c = Codigo(t, pos);
    if (!c || pos != t.size()) return std::nullopt;
    return QStringLiteral(" AND CUENTA %1 %2 ").arg(m.captured(1).toUpper(), Literal(*c));
  }
  return std::nullopt;
}

void Rango(const QString& columna, const QString& desde, const QString& hasta, QString& condicion,
           QList<Variant>& parametros) {
  if (!desde.isEmpty()) {
    condicion += QStringLiteral(" AND %1 >= ?").arg(columna);
    parametros << Variant(desde);
  }
  if (!hasta.isEmpty()) {
    condicion += QStringLiteral(" AND %1 <= ?").arg(columna);
    parametros << Variant(hasta);
  }
}

}  // namespace CondicionCuentas
