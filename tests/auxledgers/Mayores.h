#pragma once
// The ledgers the tests build: those of the user the program-wide accounting object
// names in gUsuarioLogeado.
#include "accounting/KTDLL.h"
#include "auxledgers/MayoresAuxiliares.h"

inline MayoresAuxiliares Mayores() { return MayoresAuxiliares(gContable()); }

// A run over the demo company's fiscal year 2025, between two of its dates.
inline MayoresAuxiliares::PedidoMayor Pedido2025(const QString& desde, const QString& hasta, bool esMayor = true,
                                                 bool centros = false) {
  return {QStringLiteral("2025"), desde, hasta, esMayor, centros};
}
