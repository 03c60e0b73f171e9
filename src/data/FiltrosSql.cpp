#include "data/FiltrosSql.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace FiltrosSql {

QString CuentaVisible(const QString& columna) {
  return QStringLiteral("(EXISTS (SELECT 1 FROM MA_CUENTAS VIS_C WHERE LTRIM(RTRIM(VIS_C.CODIGO)) = LTRIM(RTRIM(%1))) "
                        "OR NOT EXISTS (SELECT 1 FROM @Admin_MA_CUENTAS VIS_T WHERE LTRIM(RTRIM(VIS_T.CODIGO)) = "
                        "LTRIM(RTRIM(%1))))")
      .arg(columna);
}

namespace {

// The rows of a table the synonyms narrow that `condicion` selects past the user's
// synonym, less those it selects through it: only counts are read.
long long Ocultas(ado::Connection& cn, const QString& tabla, const QString& condicion, const QList<Variant>& valores) {
  const auto contar = [&](const QString& origen) {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) AS FILAS FROM ") + origen + condicion, valores);
    return rs.Eof() ? 0LL : static_cast<long long>(rs.Value(QStringLiteral("FILAS")).ToLong());
  };
  return contar(QStringLiteral("@Admin_") + tabla) - contar(tabla);
}

}  // namespace

long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores) {
  return Ocultas(cn, QStringLiteral("MV_ASIENTOS"), condicion, valores);
}

bool CuentaOculta(ado::Connection& cn, const QString& cuenta) {
  return Ocultas(cn, QStringLiteral("MA_CUENTAS"), QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?"),
                 {Variant(cuenta.trimmed())}) > 0;
}

bool UsuarioRestringido() {
  return !gDB().gEsAdmin && DB_Dll::Confidencialidad && DB_Dll::Confidencialidad();
}

QString TextoLiteralLike(const DB_Dll& db, const QString& texto) {
  // Oracle's LIKE knows % and _ only, and refuses an escape before any other
  // character; SQL Server's, and the embedded engine's that follows it, also opens a
  // class at "[".
  const QString comodines = db.HablaOracle() ? QStringLiteral("%_") : QStringLiteral("%_[");
  QString r;
  r.reserve(texto.size() + 4);
  for (const QChar c : texto) {
    if (c == EscapeLike() || comodines.contains(c)) r += EscapeLike();
    r += c;
  }
  return r;
}

}  // namespace FiltrosSql
