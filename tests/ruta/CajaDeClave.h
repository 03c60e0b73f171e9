// Fixture kind: screen
#pragma once
// A record screen's key box and first record, found as a user finds them, for every
// check that walks the record screens (the sweeps and the catalogue's record check):
// the key box is the box whose confirmed new key starts a record, whatever it is named
// and wherever the focus stands; the first record is the first row its lookup offers.
#include "app/KTStuffContable.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/PantallaEdicion.h"
#include "ruta/AperturasDeRegistro.h"
#include "ruta/BarridoCatalogo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

namespace caja_clave {

inline UtilTav* Barra(QWidget* ventana) {
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    if (barra->window() == ventana) return barra;
  return nullptr;
}

inline void Pulsar(UtilTav* barra, const char* clave) {
  barra->Boton(QString::fromLatin1(clave))->click();
  QApplication::processEvents();
  if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
}

// A record's screen taken back to its key box: CANCELAR, its question answered Yes.
inline void Soltar(QWidget* ventana) {
  auto* p = dynamic_cast<PantallaEdicion*>(ventana);
  UtilTav* barra = Barra(ventana);
  for (int i = 0; p && barra && i < 2 && (p->Modo != ModoEdicion::Ninguno || p->DatosCargados) && barra->HabilitaCancelar();
       ++i)
    Pulsar(barra, "CANCELAR");
}

// A key typed into a box and confirmed, as a user types it.
inline void Teclear(QLineEdit* caja, const QString& texto) {
  QApplication::setActiveWindow(caja->window());
  barrido_catalogo::Confirmar(caja, texto);
}

// The key box of a record's screen (PantallaEdicion), found as a user finds it
// whatever has the focus: the box whose confirmed key starts a record (a key no record
// has: the record's boxes open, its data count as loaded). Null for another window,
// when the screen holds a record, or when no box does. The focus is given back.
inline QLineEdit* Hallar(QWidget* ventana) {
  auto* p = dynamic_cast<PantallaEdicion*>(ventana);
  if (!p || p->Modo != ModoEdicion::Ninguno || p->DatosCargados) return nullptr;
  QList<QLineEdit*> cajas;
  if (auto* foco = qobject_cast<QLineEdit*>(QApplication::focusWidget()); foco && foco->window() == ventana) cajas << foco;
  for (QLineEdit* caja : aperturas::CajasAbiertas(ventana))
    if (!cajas.contains(caja)) cajas << caja;
  QWidget* foco = QApplication::focusWidget();
  QLineEdit* clave = nullptr;
  for (QLineEdit* caja : cajas) {
    Teclear(caja, QStringLiteral("ZQ9"));
    const bool empieza = p->Modo != ModoEdicion::Ninguno || p->DatosCargados;
    Soltar(ventana);
    caja->clear();
    if (empieza) {
      clave = caja;
      break;
    }
  }
  if (foco && foco->window() == ventana) foco->setFocus();
  QApplication::processEvents();
  return clave;
}

// The first record the lookup of the key box `clave` offers, opened as a user opens it:
// the key box focused, CONSULTAR, the lookup's first row taken. True when the screen then
// holds a stored record.
inline bool AbrirPrimero(QWidget* ventana, QLineEdit* clave) {
  auto* p = dynamic_cast<PantallaEdicion*>(ventana);
  UtilTav* barra = Barra(ventana);
  if (!p || !clave || !barra) return false;
  QApplication::setActiveWindow(ventana);
  clave->setFocus();
  QApplication::processEvents();
  if (!barra->HabilitaConsultar()) return false;
  barrido_catalogo::ElegirPrimera();
  Pulsar(barra, "CONSULTAR");
  return p->EsModificacion();
}

}  // namespace caja_clave
