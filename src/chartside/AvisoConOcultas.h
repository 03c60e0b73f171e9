#pragma once
// What the chart's side screens tell a user whose chart hides an account a stored
// record is bounded by: the record is not his to see, change or delete, and the text
// names nothing of it.
#include "platform/util/Mensajes.h"

#include <QString>

namespace AvisoConOcultas {

// `registro` is the record's kind with its article, as a sentence starts it.
inline QString Texto(const QString& registro) {
  return registro + QStringLiteral(" contiene cuentas que su usuario no puede ver");
}

// The change or deletion refused.
inline void Rehusado(const QString& registro, bool baja, const QString& titulo) {
  MsgBox(Texto(registro) + (baja ? QStringLiteral(" y no puede eliminarse.") : QStringLiteral(" y no puede modificarse.")),
         vb::Exclamation, titulo);
}

}  // namespace AvisoConOcultas
