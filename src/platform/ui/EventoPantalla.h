#pragma once
// What escapes a screen's event handler is reported under the event's name, and the
// screen stays as it was.
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QString>
#include <functional>

inline void Evento(const QString& nombre, const std::function<void()>& manejador) {
  try {
    manejador();
  } catch (...) {
    Utilidades::InformarError(Procedimiento::ErrorActual(), vb::OKOnly + vb::Critical, nombre);
  }
}
