#pragma once
// What the sheet model's files share: how a rate is shown, which rows are open and
// which sheet a record belongs to, so that the cells, the file and the recalculation agree.
#include "assets/NumerosPlanilla.h"
#include "assets/PlanillaCalculo.h"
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
  // Nearly every product fits 64 bits, whose division costs a fraction of the wide one.
  std::int64_t p64 = 0;
  if (!__builtin_mul_overflow(a.Raw(), b.Raw(), &p64) && divisor > 0 && divisor <= 1'000'000) {
    const std::int64_t d = divisor * (Currency::Scale * Currency::Scale / 100);
    std::int64_t q = p64 / d;
    std::int64_t resto = p64 % d;
    if (resto < 0) resto = -resto;
    if (2 * resto > d || (2 * resto == d && q % 2 != 0)) q += p64 < 0 ? -1 : 1;
    return Currency::FromRaw(q * (Currency::Scale / 100));
  }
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

// An amount of whole hundredths written as the page writes it back (Formato: its
// digits, two decimals after `separador`, an ASCII mark), its bytes straight into
// the field without a text made.
void EscribirMonto(RegPlanilla& registro, RegPlanilla::Campo campo, Currency v, char separador);

}  // namespace PlanillaCalculoInterno

namespace PlanillaCalculoInterno {

// The record field each cell of a row is read from; Cant_Meses for the calculation period.
inline constexpr RegPlanilla::Campo kCampoDeColumna[PlanillaCalculo::Columnas] = {
    RegPlanilla::Ejercicio,       RegPlanilla::PeriodosTranscurridos, RegPlanilla::FECHA_CIERRE,
    RegPlanilla::Cant_Meses,      RegPlanilla::COSTO,                 RegPlanilla::COEFICIENTE,
    RegPlanilla::CA_VC,           RegPlanilla::Valor_Recupero,        RegPlanilla::PORCENTAJE_DEP,
    RegPlanilla::DEP_EJERCICIO,   RegPlanilla::DEP_AJUSTADA,          RegPlanilla::DEP_ACUMULADA,
    RegPlanilla::Grabado,         RegPlanilla::DIF_DEP_AJUSTADA,      RegPlanilla::Topeado,
    RegPlanilla::Valor_RecuperoOriginal, RegPlanilla::Blanqueado,     RegPlanilla::IDCONTROL};

// The record field each computed column goes back to, as the page writes them.
struct CampoDeColumna {
  RegPlanilla::Campo campo;
  int columna;
};
inline constexpr CampoDeColumna kCamposCalculados[] = {
    {RegPlanilla::COSTO, PlanillaCalculo::ColCosto},
    {RegPlanilla::COEFICIENTE, PlanillaCalculo::ColCoeficiente},
    {RegPlanilla::CA_VC, PlanillaCalculo::ColCaVc},
    {RegPlanilla::Valor_Recupero, PlanillaCalculo::ColValorRecupero},
    {RegPlanilla::PORCENTAJE_DEP, PlanillaCalculo::ColPorcentaje},
    {RegPlanilla::DEP_EJERCICIO, PlanillaCalculo::ColDepEjercicio},
    {RegPlanilla::DEP_AJUSTADA, PlanillaCalculo::ColDepAjustada},
    {RegPlanilla::DEP_ACUMULADA, PlanillaCalculo::ColDepAcumulada},
    {RegPlanilla::DIF_DEP_AJUSTADA, PlanillaCalculo::ColDifDepAjustada},
    {RegPlanilla::Blanqueado, PlanillaCalculo::ColBlanqueado},
    {RegPlanilla::IDCONTROL, PlanillaCalculo::ColIdControl},
};

}  // namespace PlanillaCalculoInterno

// Every figure comes from the values the file holds, never from the rounded text a
// cell shows: a rate of 0.8333 % is not taken as 0.83 %.
template <class Hoja>
void PlanillaCalculo::DesdeCoeficientesDe(Hoja& h, int r) {
  using namespace PlanillaCalculoInterno;
  using NumerosPlanilla::LugarFormato;
  using NumerosPlanilla::Redondear;
  // What the row starts from: the row before it, or the asset itself for row 0.
  const Currency costoInicial = r == 0 ? h.Inicial(0, ColCosto) : h.Valor(r - 1, ColCaVc);
  const Currency recupero = r == 0 ? h.Inicial(0, ColValorRecuperoOriginal) : h.Inicial(r - 1, ColValorRecupero);
  const Currency coeficiente = h.Valor(r, ColCoeficiente);
  Currency ajustado = Producto(coeficiente, costoInicial);
  // A cost the user typed gave the coefficient; the reload keeps it as typed
  // instead of working it out again from the rounded coefficient.
  LugarFormato lugar;
  if (h.CeldaExacta(r, ColCaVc).EsNumero() && h.Valor(r, ColCaVc) != ajustado &&
      DaElCoeficiente(h.Valor(r, ColCaVc), coeficiente, Decimales(h.CeldaExacta(r, ColCoeficiente).Vista(lugar)),
                      costoInicial))
    ajustado = Redondear(h.Valor(r, ColCaVc));
  h.Poner(r, ColCosto, costoInicial);
  h.Poner(r, ColValorRecupero, Producto(recupero, coeficiente));
  h.Poner(r, ColCaVc, ajustado);
  if (h.NumeroDeCelda(r, ColTopeado) != 0) return;  // a capped row keeps its cut
  h.Poner(r, ColDepEjercicio, Producto(h.Valor(r, ColPorcentaje), ajustado - h.Valor(r, ColValorRecupero), 100));
}

template <class Hoja>
void PlanillaCalculo::AcumularDe(Hoja& h, int r) {
  using PlanillaCalculoInterno::Producto;
  if (r > 0) {
    const Currency anterior = h.Valor(r - 1, ColDepAcumulada);
    h.Poner(r, ColDepAjustada, Producto(anterior, h.Valor(r, ColCoeficiente)));
    h.Poner(r, ColDifDepAjustada, h.Valor(r, ColDepAjustada) - anterior);
  }
  h.Poner(r, ColDepAcumulada, h.Valor(r, ColDepEjercicio) + h.Valor(r, ColDepAjustada));
  if (h.NumeroDeCelda(r, ColBlanqueado) == -1) {
    h.Poner(r, ColDepEjercicio, Currency());
    h.Poner(r, ColPorcentaje, Currency());
  }
}
