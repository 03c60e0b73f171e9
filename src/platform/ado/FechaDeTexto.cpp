#include "platform/ado/FechaDeTexto.h"

#include "platform/ado/Connection.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/Runtime.h"

namespace ado {

QDateTime FechaDeTexto(const Connection& cn, const QString& texto) {
  // The embedded engine compares and converts stored texts through its dialect.
  if (cn.Kind() == EngineKind::Sqlite) return SqliteDialect::ParseDate(texto);
  // A server keeps its dates in date columns; a text reaches it only as a value to
  // convert, which it reads in the runtime's forms, a day serial never.
  return vbrt::ParseDate(texto).value_or(QDateTime());
}

}  // namespace ado
