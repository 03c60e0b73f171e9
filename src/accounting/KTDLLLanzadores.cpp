// Launchers of small screens. Every screen is installed in Pantallas by the layer
// that owns it (the start-up module's splash and about screens by the program with
// its dialogs), so the accounting services open no window of their own.
#include "accounting/KTDLL.h"
#include "platform/util/EstadoPrograma.h"


KTDLL::Pantallas& KTDLL::PantallasInstaladas() {
  static Pantallas pantallas;
  static const bool unido = EstadoPrograma::Unir([] { pantallas = Pantallas{}; });
  (void)unido;
  return pantallas;
}

void KTDLL::RestablecerPantallas() { PantallasInstaladas() = Pantallas{}; }

void KTDLL::CargaSplash() {
  if (const auto& f = PantallasInstaladas().CargaSplash) f();
}

void KTDLL::RefrescaSplash() {
  if (const auto& f = PantallasInstaladas().RefrescaSplash) f();
}

void KTDLL::DesCargaSplash() {
  if (const auto& f = PantallasInstaladas().DesCargaSplash) f();
}

void KTDLL::CargaAbout() {
  if (const auto& f = PantallasInstaladas().CargaAbout) f();
}

void KTDLL::TreeCuentas() {
  // The screen shows itself first, so that the user sees it while it fills.
  if (const auto& mostrar = PantallasInstaladas().TreeCuentas)
    mostrar([this](NodosArbol& arbol) { ArmarTreeVAutomatico(arbol); });
}

void KTDLL::LibrosIva(bool Escompras) {
  if (const auto& f = PantallasInstaladas().LibrosIva) f(Escompras);
}

void KTDLL::SubdiariosTC(const QString& Subdiario) {
  if (const auto& f = PantallasInstaladas().SubdiariosTC) f(Subdiario);
}

void KTDLL::VelmarCta(const QString& Cuenta) {
  if (const auto& f = PantallasInstaladas().VelmarCta) f(Cuenta);
}

void KTDLL::Depuraciones() {
  if (const auto& f = PantallasInstaladas().Depuraciones) f();
}

void KTDLL::CalculoAux(Variant& importe, Variant& Calculo) {
  if (const auto& f = PantallasInstaladas().CalculoAux) f(importe, Calculo);
}
