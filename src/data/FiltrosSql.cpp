#include "data/FiltrosSql.h"

#include "data/DB_Dll.h"

namespace FiltrosSql {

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
