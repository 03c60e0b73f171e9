/*
 * Forwards progress and busy-pointer calls to one installed service held in a shared raw pointer.
 * With no service the actions do nothing and the queries give false and 0.
 */
#include "platform/util/Progreso.h"

#include "platform/util/Utilidades.h"

namespace {
Progreso::Servicio* g_servicio = nullptr;
}  // namespace

namespace Progreso {

void Instalar(Servicio* servicio) { g_servicio = servicio; }

void Abrir(const QString& titulo, bool permiteCancelar) {
  if (g_servicio) g_servicio->Abrir(titulo, permiteCancelar);
}

// Without a service `cancelado` keeps the value the caller gave it, so the loop runs to its end.
void Avanzar(bool& cancelado, const QString& linea1, const QString& linea2, const QString& cantidad) {
  if (g_servicio) g_servicio->Avanzar(cancelado, linea1, linea2, cantidad);
}

void SetVisible(bool visible) {
  if (g_servicio) g_servicio->SetVisible(visible);
}

bool Visible() { return g_servicio && g_servicio->Visible(); }

void Terminar() {
  if (g_servicio) g_servicio->Terminar();
}

int PasosMostrados() { return g_servicio ? g_servicio->PasosMostrados() : 0; }

}  // namespace Progreso

namespace Utilidades {

void RelojDeArena(bool on) {
  if (g_servicio) g_servicio->RelojDeArena(on);
}

}  // namespace Utilidades
