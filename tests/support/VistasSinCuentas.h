#pragma once
// A user's chart and journal views narrowed as a server's synonyms narrow them
// (SS_MA_CUENTAS, SS_MV_ASIENTOS), hiding the accounts given: the one text of them for
// every fixture that makes a user without rights.
#include <QString>
#include <QStringList>

namespace prueba {

// The codes as an SQL list: ('a', 'b').
inline QString ListaDeCodigos(const QStringList& codigos) {
  return QStringLiteral("('") + codigos.join(QStringLiteral("', '")) + QStringLiteral("')");
}

// The statements that make his chart without `ocultas` and his journal without their
// lines, and without what `masDiario` (" AND ...") leaves out of it too; `conDiario`
// false leaves the journal's view as it is.
inline QStringList VistasSinCuentas(const QStringList& ocultas, bool conDiario = true, const QString& masDiario = {}) {
  const QString lista = ListaDeCodigos(ocultas);
  QStringList pasos{QStringLiteral("DROP VIEW SS_MA_CUENTAS"),
                    QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) NOT IN ") + lista};
  if (conDiario)
    pasos << QStringLiteral("DROP VIEW SS_MV_ASIENTOS")
          << QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE TRIM(CUENTA) NOT IN ") + lista +
                 masDiario;
  return pasos;
}

}  // namespace prueba
