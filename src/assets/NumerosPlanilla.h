#pragma once
// How the calculation sheet reads and writes its numbers. The sheet file and the
// grid hold numbers written with the regional decimal separator next to fixed texts
// written with a point ("1.00", "1", "0.0"), and never any digit grouping, so every
// number read here accepts both the point and the regional separator as the decimal
// mark: a comma setting gives the figures of a point one.
#include "platform/util/Currency.h"

#include <QString>

namespace NumerosPlanilla {

// An amount (four decimals, half to even); blank or not a number gives 0.
Currency Importe(const QString& texto);
// A double; blank or not a number gives 0.
double Doble(const QString& texto);
// The number the text begins with (after blanks: a sign, digits, a decimal mark and
// digits), reading stops at the first other character; 0 when it begins with none.
double NumeroInicial(const QString& texto);
// True when the whole text, blanks aside, is a number.
bool EsNumero(const QString& texto);

// "########0.00": no grouping, at least one integer digit, two decimals, the regional
// separator, an exact half away from zero.
QString Formato(Currency valor);
QString Formato(double valor);

// Two decimals, an exact half to the even digit.
Currency Redondear(Currency valor);
double Redondear(double valor);

}  // namespace NumerosPlanilla
