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

long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores) {
  const auto contar = [&](const QString& diario) {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) AS LINEAS FROM ") + diario + condicion, valores);
    return rs.Eof() ? 0LL : static_cast<long long>(rs.Value(QStringLiteral("LINEAS")).ToLong());
  };
  return contar(QStringLiteral("@Admin_MV_ASIENTOS")) - contar(QStringLiteral("MV_ASIENTOS"));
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
