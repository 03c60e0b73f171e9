#pragma once
// The inflation-adjustment coefficient of the current fiscal year for one asset: the
// index of the month the current year closes in, divided by the index of the
// reference month (the previous year's closing month for an asset bought in an
// earlier year, the month of purchase for one bought this year). The account's
// INDICE names the series; MA_INDAJUSTE holds the monthly values.
//
//   Currency coef = Obtiene_Coeficiente(QStringLiteral("15/03/2023"), QStringLiteral("12010101001"));
//
// Any piece that is missing (no fiscal years, no year holding the purchase date, an
// account without series, no index row or a value of 0) gives 1. Errors go to the
// error box under "Obtiene_Coeficientes": Retry repeats the step, Ignore goes on with
// the next, anything else returns the coefficient reached so far.
#include "platform/util/Currency.h"

#include <QString>

Currency Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable);
