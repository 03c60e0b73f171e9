/*
 * Rewrites a caller's account condition as SQL text with a "?" for each code, and collects the
 * codes as values to bind. Leer picks one of two forms by how the text opens, then Codigo takes
 * the quoted codes one at a time, moving a shared position along. The output arguments are touched
 * only once the whole text is accepted. Rango builds the plain pair of bounds.
 */
#include "auxledgers/CondicionCuentas.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace CondicionCuentas {

namespace {

// Reads one quoted code at `pos` (quotes inside doubled), skipping blanks around it.
std::optional<QString> Codigo(const QString& t, int& pos) {
  while (pos < t.size() && t[pos].isSpace()) ++pos;
  if (pos >= t.size() || t[pos] != QLatin1Char('\'')) return std::nullopt;
  QString codigo;
  for (++pos; pos < t.size(); ++pos) {
    if (t[pos] != QLatin1Char('\'')) {
      codigo += t[pos];
    } else if (pos + 1 < t.size() && t[pos + 1] == QLatin1Char('\'')) {
      // A doubled quote stands for one: '1''2' gives the code 1'2.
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

bool Leer(const QString& lIn, QString& condicion, QList<Variant>& parametros) {
  const QString t = lIn.trimmed();
  static const QRegularExpression kLista(QStringLiteral("^(NOT\\s+)?IN\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
  // The two-character operators come first: with "<" ahead of them, "<= '4'" would stop at "<" and
  // fail on the "=".
  static const QRegularExpression kComparacion(QStringLiteral("^(<>|<=|>=|=|<|>|LIKE(?=[\\s']))"),
                                               QRegularExpression::CaseInsensitiveOption);
  if (const auto m = kLista.match(t); m.hasMatch()) {
    int pos = static_cast<int>(m.capturedLength());
    QStringList marcas;
    QList<Variant> codigos;
    for (;;) {
      const auto c = Codigo(t, pos);
      if (!c) return false;
      marcas << QStringLiteral("?");
      codigos << Variant(*c);
      if (pos < t.size() && t[pos] == QLatin1Char(',')) {
        ++pos;
        continue;
      }
      // t is trimmed, so the closing bracket must be its last character; anything after it refuses
      // the text.
      if (pos == t.size() - 1 && t[pos] == QLatin1Char(')')) break;
      return false;
    }
    // NOT IN ('3','7') adds AND CUENTA NOT IN (?,?) with 3 and 7 bound in that order.
    condicion += (m.captured(1).isEmpty() ? QStringLiteral(" AND CUENTA IN (") : QStringLiteral(" AND CUENTA NOT IN (")) +
                 marcas.join(QLatin1Char(',')) + QStringLiteral(") ");
    parametros += codigos;
    return true;
  }
  if (const auto m = kComparacion.match(t); m.hasMatch()) {
    int pos = static_cast<int>(m.capturedLength());
    const auto c = Codigo(t, pos);
    if (!c || pos != t.size()) return false;
    // The operator is one of the fixed few the pattern above lets through.
    static const QMap<QString, QString> kOperadores{
        {QStringLiteral("<>"), QStringLiteral(" AND CUENTA <> ? ")}, {QStringLiteral("<="), QStringLiteral(" AND CUENTA <= ? ")},
        {QStringLiteral(">="), QStringLiteral(" AND CUENTA >= ? ")}, {QStringLiteral("="), QStringLiteral(" AND CUENTA = ? ")},
        {QStringLiteral("<"), QStringLiteral(" AND CUENTA < ? ")},   {QStringLiteral(">"), QStringLiteral(" AND CUENTA > ? ")},
        {QStringLiteral("LIKE"), QStringLiteral(" AND CUENTA LIKE ? ")}};
    condicion += kOperadores.value(m.captured(1).toUpper());
    parametros << Variant(*c);
    return true;
  }
  return false;
}

// columna goes into the statement as it stands, so it must be a column name set by the program.
// Both bounds are included, and the text added ends without a blank.
void Rango(const QString& columna, const QString& desde, const QString& hasta, QString& condicion,
           QList<Variant>& parametros) {
  if (!desde.isEmpty()) {
    condicion += QStringLiteral(" AND ") + columna + QStringLiteral(" >= ?");
    parametros << Variant(desde);
  }
  if (!hasta.isEmpty()) {
    condicion += QStringLiteral(" AND ") + columna + QStringLiteral(" <= ?");
    parametros << Variant(hasta);
  }
}

}  // namespace CondicionCuentas
