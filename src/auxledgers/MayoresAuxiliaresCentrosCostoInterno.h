#pragma once

// What the cost-centre ledger's run and its balances share: how a value becomes a
// column, how codes meet, and the conditions both write into their statements.

#include "auxledgers/ValoresLeidos.h"
#include "data/CuentasOcultas.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QString>

namespace centros_costo {

// A text value for a column.
inline Variant Texto(const Variant& v) { return ValoresLeidos::TextoColumna(Utilidades::NoNuloTexto(v)); }
inline Variant Columna(const QString& texto) { return ValoresLeidos::TextoColumna(texto); }

// Accounts and codes meet as the database compares them: trimmed, case ignored.
inline QString Clave(const QString& texto) { return vbrt::Trim(texto).toUpper(); }

// The visible accounts of the cost-centre lines. An account the user's chart shows
// as stored passes at once; any other is judged trimmed: an account of the chart
// that the user's chart hides leaves its lines out, lines of accounts outside the
// chart stay, as for an administrator.
// The lines within the dates, their ends bound.
inline const QString kFechas = QStringLiteral(" AND c.FECHA >= ? AND c.FECHA <= ?");

inline QString CuentaVisibleCentros() {
  return QStringLiteral(" AND ") + CuentasOcultas::CuentaVisible(QStringLiteral("c.CUENTA"));
}

// A trimmed comparison of a text column with one value, or with each of a list of
// values ("c.PERIODO", 2): the stored text is trimmed only when it does not match
// as it stands, which most lines do. Written as a CASE so that no engine reads the
// lines through an index by it: most of the table is read, and in its own order
// that costs no lookup of each line.
inline QString RecortadoEn(const QString& columna, int valores) {
  QString lista;
  for (int i = 0; i < valores; ++i) lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return QStringLiteral("CASE WHEN %1 IN (%2) THEN 1 WHEN LTRIM(RTRIM(%1)) IN (%2) THEN 1 ELSE 0 END = 1")
      .arg(columna, lista);
}

}  // namespace centros_costo
