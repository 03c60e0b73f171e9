#pragma once
// The tables that hold an account, in one place: the writers' checks, from the source
// and from what the program writes while the tests run, watch these. Named as the run
// records them (upper case, no brackets, owner or marker).
#include "data/DB_Dll.h"

#include <QStringList>

// The tables the confidentiality rewrite narrows, asked of it.
inline QStringList TablasConSinonimo() {
  QStringList tablas;
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(QString())) tablas << tabla.toUpper();
  return tablas;
}

// The tables that carry an account but no synonym of their own and are read through
// FiltrosSql::CuentaVisible: a Velmar definition's account rows and principal accounts.
inline QStringList TablasDeCuentasDelVelmar() {
  return {QStringLiteral("MA_VELM-DETALLE"), QStringLiteral("MA_VELM_CTAS_PRINCIPALES")};
}

// Every table that holds an account.
inline QStringList TablasConCuentas() { return TablasConSinonimo() + TablasDeCuentasDelVelmar(); }
