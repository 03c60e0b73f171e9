// Launchers of small screens. The splash and about screens belong to the start-up
// module; the others belong to later subsystems, which install them in Pantallas.
#include "accounting/KTDLL.h"
#include "platform/util/EstadoPrograma.h"

#include "app/FrmKT_About.h"
#include "app/Frm_Splash.h"

#include <QTreeWidget>
#include <QWidget>

KTDLL::Pantallas& KTDLL::PantallasInstaladas() {
  static Pantallas pantallas;
  static const bool unido = EstadoPrograma::Unir([] { pantallas = Pantallas{}; });
  (void)unido;
  return pantallas;
}

void KTDLL::RestablecerPantallas() { PantallasInstaladas() = Pantallas{}; }

void KTDLL::CargaSplash() { Frm_Splash::Instancia()->show(); }

void KTDLL::RefrescaSplash() {
  if (Frm_Splash::Cargado()) Frm_Splash::Instancia()->repaint();
}

void KTDLL::DesCargaSplash() {
  if (!Frm_Splash::Cargado()) return;
  Frm_Splash::Instancia()->hide();
  Frm_Splash::Descargar();
}

void KTDLL::CargaAbout() { FrmKT_About::Instancia()->show(); }

void KTDLL::TreeCuentas() {
  const auto& mostrar = PantallasInstaladas().TreeCuentas;
  if (!mostrar) return;
  // The screen is shown first, so that the user sees it while it fills.
  QWidget* pantalla = mostrar();
  if (!pantalla) return;
  ArmarTreeVAutomatico(pantalla->findChild<QTreeWidget*>(QStringLiteral("TreeV")));
  pantalla->repaint();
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
