/*
 * Tests an account against a range with two calls of one comparison, so a desde sorting after
 * hasta contains no account.
 */
#include "accounting/RangosCuentas.h"

#include "platform/util/Runtime.h"

namespace RangosCuentas {

int CompararCodigos(const QString& a, const QString& b) { return vbrt::StrComp(vbrt::Trim(a), vbrt::Trim(b), true); }

bool CuentaEnRango(const QString& cuenta, const QString& desde, const QString& hasta) {
  return CompararCodigos(cuenta, desde) >= 0 && CompararCodigos(cuenta, hasta) <= 0;
}

}  // namespace RangosCuentas
