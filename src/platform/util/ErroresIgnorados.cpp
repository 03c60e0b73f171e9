/*
 * Logs the exception in flight at debug level by its number or type, then returns normally so the
 * catch block can carry on.
 */
#include "platform/util/ErroresIgnorados.h"

#include "platform/util/VbError.h"

#include <exception>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcIgnorados, "velmar.ignorados", QtInfoMsg)

void ErrorIgnorado(const char* donde) {
  if (!lcIgnorados().isDebugEnabled()) return;
  QString error;
  try {
    // The rethrow recovers the exception's type; outside a catch block it would end the program.
    throw;
  } catch (const VbError& e) {
    error = QString::number(e.Number()) + QStringLiteral(" (") + e.Source() + QLatin1Char(')');
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(typeid(e).name());
  } catch (...) {
    error = QStringLiteral("?");
  }
  qCDebug(lcIgnorados).noquote() << donde << error;
}
