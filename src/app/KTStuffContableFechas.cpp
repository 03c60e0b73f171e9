// Date patterns and text helpers.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

namespace KTStuffContable {

using namespace interno;

// --- Date patterns and text ----------------------------------------------------------------------------------------
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }
// The patterns follow vbrt::Format, where lower-case mm serves as the month in the date;
// QDateTime::toString would read that mm as minutes.
QString FormatoFechaHora() { return FormatoFecha() + QLatin1Char(' ') + FormatoHora(); }

// Only these three words give false, in either letter case; an empty text, "no" or " 0" with its
// blank gives true.
bool TextoABooleano(const QString& texto) {
  const QString t = texto.toUpper();
  return !(t == QStringLiteral("FALSE") || t == QStringLiteral("FALSO") || t == QStringLiteral("0"));
}

}  // namespace KTStuffContable
