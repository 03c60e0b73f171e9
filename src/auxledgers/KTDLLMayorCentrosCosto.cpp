// The cost-centre branch of the general-ledger builder.
#include "accounting/KTDLL.h"

bool KTDLL::MayorCentrosDeCosto(const QString& /*Ejercicio*/, const QString& /*Fecha_Desde*/,
                                const QString& /*Fecha_Hasta*/, bool /*EsMayor*/, QStringList& /*gCcostos*/,
                                const Variant& /*CuentaDesde*/, const Variant& /*CuentaHasta*/, bool /*EsLegal*/) {
  // Not built yet: the run writes no cost-centre rows.
  return true;
}
