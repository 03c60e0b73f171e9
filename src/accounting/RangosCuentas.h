#pragma once
// The one order in which every range of account codes is judged: the accounting
// services' checks, the range screens' entry checks and the marks their saves write.
#include <QString>

namespace RangosCuentas {

// Account codes trimmed, as text, letter case ignored, as the server compares them.
// Codes are hierarchical text, so 110101019 lies between 11010101001 and 11010201002,
// and 999 sorts after 1000. Negative, zero or positive as a sorts before, with or
// after b.
int CompararCodigos(const QString& a, const QString& b);
// The account lies from desde to hasta in that order, both ends included.
bool CuentaEnRango(const QString& cuenta, const QString& desde, const QString& hasta);

}  // namespace RangosCuentas
