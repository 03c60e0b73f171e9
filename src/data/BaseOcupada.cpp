/*
 * Tells a lock held too long from any other failure, and wraps a step in a loop that runs it again
 * for as long as the user picks Retry.
 */
#include "data/BaseOcupada.h"

#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"

namespace BaseOcupada {

bool Es(const VbError& error, const ado::Connection& cn) {
  if (error.Number() != ado::err::QueryTimeout) return false;
  const ado::Errors& errores = cn.Errors();
  // The last error of the collection decides, and the count is tested first so that an empty
  // collection is not asked for item -1.
  return errores.Count() > 0 && errores.Item(errores.Count() - 1).NativeError == ado::native::LockTimeout;
}

QString Texto() {
  return QStringLiteral("La base de datos está ocupada con el trabajo de otro usuario.\r\n\r\n"
                        "Espere unos instantes y elija Reintentar, o Cancelar para dejar la operación.");
}

bool Reintentar() {
  return MsgBox(Texto(), vb::RetryCancel + vb::Exclamation, QStringLiteral("Base de datos ocupada")) == vb::Retry;
}

bool Ejecutar(const ado::Connection& cn, const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return true;
    } catch (...) {
      if (!Es(Procedimiento::ErrorActual(), cn)) throw;
    }
    if (!Reintentar()) return false;
  }
}

}  // namespace BaseOcupada
