#pragma once
// The tables that hold an account, in one place: the writers' checks, from the source
// and from what the program writes while the tests run, watch these. Named as the run
// records them (upper case, no brackets, owner or marker).
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"

#include <QStringList>

// The tables the confidentiality rewrite narrows, asked of it.
inline QStringList TablasConSinonimo() {
  QStringList tablas;
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(QString())) tablas << tabla.toUpper();
  return tablas;
}

// Every table and view that holds an account or figures built from accounts, as the
// program's own list names them: the one list both checks watch.
inline QStringList TablasConCuentas() {
  QStringList tablas;
  for (const QString& tabla : CuentasOcultas::TablasConCuenta().keys()) tablas << tabla.toUpper();
  return tablas;
}

// The classified tables without a synonym of their own: read through
// CuentasOcultas::CuentaVisible, kept per user, rebuilt, or never read by the program.
inline QStringList TablasConCuentasSinSinonimo() {
  const QStringList conSinonimo = TablasConSinonimo();
  QStringList tablas;
  for (const QString& tabla : TablasConCuentas())
    if (!conSinonimo.contains(tabla)) tablas << tabla;
  return tablas;
}
