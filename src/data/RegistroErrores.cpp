/*
 * Builds an error-log line, turning the button code into a word and masking passwords in the
 * message before it is joined in.
 */
#include "data/RegistroErrores.h"

#include "platform/util/Mensajes.h"

#include <QRegularExpression>

namespace RegistroErrores {

QString PalabraRespuesta(int respuesta) {
  switch (respuesta) {
    case vb::Retry: return QStringLiteral("Reintentar");
    case vb::Ignore: return QStringLiteral("Ignorar");
    case vb::Abort: return QStringLiteral("Abortar");
    case vb::Cancel: return QStringLiteral("Cancelar");
    case vb::Yes: return QStringLiteral("Sí");
    case vb::No: return QStringLiteral("No");
    default: return QString();
  }
}

QString LineaLog(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta) {
  // Trimming the joined text also removes the blank before the dash, so a routine X is logged as
  // "- X".
  const QString pieza = rutina.isEmpty() ? QString() : (QStringLiteral(" - ") + rutina).trimmed();
  return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
         momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + pieza +
         QStringLiteral(" Mensaje ") + OcultarClaves(mensaje).trimmed() + QStringLiteral(" Respondió : ") +
         PalabraRespuesta(respuesta);
}

// The braced form is tried first because such a value may hold semicolons: "Pwd={a;b};Server=x"
// becomes "Pwd=****;Server=x". A brace never closed is masked to the end of the text.
QString OcultarClaves(const QString& texto, const QString& clave) {
  // Connection strings quoted in a provider's message carry the password.
  static const QRegularExpression atributo(
      QStringLiteral(R"(((?:pwd|password|contraseña|clave)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
      QRegularExpression::CaseInsensitiveOption);
  QString resultado = texto;
  resultado.replace(atributo, QStringLiteral("\\1****"));
  // An empty search text would match between all characters, and a very short one would blot out
  // ordinary words.
  if (clave.size() >= 3) resultado.replace(clave, QStringLiteral("****"));
  return resultado;
}

}  // namespace RegistroErrores
