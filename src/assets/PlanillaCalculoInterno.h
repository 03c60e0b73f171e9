#pragma once
// What the sheet model's files share: how a rate is shown, which rows are open and
// which sheet a record belongs to, so that the cells, the file and the recalculation agree.
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Currency.h"

#include <QString>
#include <QStringView>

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

}  // namespace PlanillaCalculoInterno
