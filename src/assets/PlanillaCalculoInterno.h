#pragma once
// What the sheet model's files share: how a rate is shown, which rows are open and
// which sheet a record belongs to, so that the cells, the file and the recalculation agree.
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Currency.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>

namespace PlanillaCalculoInterno {

// A rate is shown with every decimal it has (a monthly 0.8333 % is not 0.83 %),
// with two at least.
inline QString ComoTasa(Currency tasa) {
  return tasa.Round(2) == tasa ? NumerosPlanilla::Formato(tasa) : NumerosPlanilla::Texto(tasa);
}
inline QString ComoTasa(const QString& texto) {
  return NumerosPlanilla::EsNumero(texto) ? ComoTasa(NumerosPlanilla::Importe(texto)) : texto;
}

// A stored row's saved flag is "-1", an open one's exactly "0".
inline bool EsAbierta(QStringView grabado) {
  qsizetype i = 0, n = grabado.size();
  while (i < n && grabado[i] == u' ') ++i;
  while (n > i && grabado[n - 1] == u' ') --n;
  return grabado.sliced(i, n - i) == u"0";
}

// The leading sheet number of a record.
inline double HojaDe(const RegPlanilla& r) { return r.NumeroDe(RegPlanilla::NroPlanilla); }

// a × b ÷ divisor, computed exactly and rounded to two decimals, an exact half to
// the even digit.
inline Currency Producto(Currency a, Currency b, std::int64_t divisor = 1) {
  const __int128 p = static_cast<__int128>(a.Raw()) * b.Raw();                  // ten-thousandths squared
  const __int128 d = static_cast<__int128>(divisor) * (Currency::Scale * Currency::Scale / 100);
  __int128 q = p / d;
  __int128 resto = p % d;
  if (resto < 0) resto = -resto;
  if (2 * resto > d || (2 * resto == d && q % 2 != 0)) q += p < 0 ? -1 : 1;
  return Currency::FromRaw(static_cast<std::int64_t>(q * (Currency::Scale / 100)));
}

// Decimals written in a number's text (after a point or the regional separator).
inline int Decimales(QStringView texto) {
  const QStringView t = texto.trimmed();
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i] == u'.' || t[i] == NumerosPlanilla::SeparadorDecimal()) return static_cast<int>(std::min<qsizetype>(t.size() - i - 1, 4));
  return 0;
}

// Whether an adjusted cost is the one its coefficient was worked out from (a typed
// cost divided by the initial cost, rounded to the coefficient's decimals): within
// half a unit of the coefficient's last decimal, times the cost.
inline bool DaElCoeficiente(Currency ajustado, Currency coeficiente, int decimales, Currency costo) {
  const __int128 producto = static_cast<__int128>(coeficiente.Raw()) * costo.Raw();
  __int128 diferencia = static_cast<__int128>(ajustado.Raw()) * Currency::Scale - producto;
  if (diferencia < 0) diferencia = -diferencia;
  __int128 unidad = static_cast<__int128>(costo.Raw() < 0 ? -costo.Raw() : costo.Raw()) * Currency::Scale;
  for (int i = 0; i < decimales; ++i) diferencia *= 10;
  return 2 * diferencia <= unidad;
}

}  // namespace PlanillaCalculoInterno
