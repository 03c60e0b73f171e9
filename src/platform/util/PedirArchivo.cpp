/*
 * Keeps one replaceable open-file handler and passes each request to it, giving the empty text
 * while none is set.
 */
#include "platform/util/PedirArchivo.h"

namespace {
PedirArchivo::Servicio& Instalado() {
  static PedirArchivo::Servicio servicio;
  return servicio;
}
}  // namespace

namespace PedirArchivo {

void Instalar(Servicio servicio) { Instalado() = std::move(servicio); }

QString Abrir(const QString& titulo, const QString& filtro) {
  return Instalado() ? Instalado()(titulo, filtro) : QString();
}

}  // namespace PedirArchivo
