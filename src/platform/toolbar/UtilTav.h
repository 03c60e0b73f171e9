#pragma once
// The suite's toolbar control (UtilTav): a row of eight buttons across the top of a
// data-entry screen. A pressed button, or its shortcut key handed over through
// ProcesarTecla, raises AccionBarra with the button's key. A disabled button raises
// nothing. Every button is enabled until the screen says otherwise.
//
//   connect(UtilTav1, &UtilTav::AccionBarra, this, &FrmX::UtilTav1_AccionBarra);
//   void FrmX::UtilTav1_AccionBarra(const QString& Clave) { ... }
//
// Buttons, in this order, with their objectName, caption and shortcut key:
//   "NUEVO"     btnNUEVO     "Nuevo"      F2
//   "GRABAR"    btnGRABAR    "Grabar"     F5
//   "CONSULTAR" btnCONSULTAR "Consultar"  F3
//   "BORRAR"    btnBORRAR    "Borrar"     F6
//   "PLANILLA"  btnPLANILLA  "Planilla"   F7
//   "REPORTE"   btnREPORTE   "Reporte"    F8
//   "CANCELAR"  btnCANCELAR  "Cancelar"   F9
//   "CERRAR"    btnCERRAR    "Cerrar"     F10
// The underlined letter of a caption works with Alt as on any button. Through
// ProcesarTecla only plain function keys are shortcuts: the screens hand over every key pressed
// anywhere on them (Escape and the arrows included, which their boxes and grids use),
// and the key code carries no modifier.
#include "platform/toolbar/BarraBotones.h"

#include <QString>
#include <QStringList>

class UtilTav : public BarraBotones {
  Q_OBJECT
  Q_PROPERTY(bool HabilitaNuevo READ HabilitaNuevo WRITE SetHabilitaNuevo)
  Q_PROPERTY(bool HabilitaGrabar READ HabilitaGrabar WRITE SetHabilitaGrabar)
  Q_PROPERTY(bool HabilitaConsultar READ HabilitaConsultar WRITE SetHabilitaConsultar)
  Q_PROPERTY(bool HabilitaBorrar READ HabilitaBorrar WRITE SetHabilitaBorrar)
  Q_PROPERTY(bool HabilitaPlanilla READ HabilitaPlanilla WRITE SetHabilitaPlanilla)
  Q_PROPERTY(bool HabilitaReporte READ HabilitaReporte WRITE SetHabilitaReporte)
  Q_PROPERTY(bool HabilitaCancelar READ HabilitaCancelar WRITE SetHabilitaCancelar)
  Q_PROPERTY(bool HabilitaCerrar READ HabilitaCerrar WRITE SetHabilitaCerrar)

 public:
  explicit UtilTav(QWidget* parent = nullptr);

  // The eight keys in button order.
  static const QStringList& Claves();
  // The shortcut key (Qt key code) of an action key; 0 for an unknown key.
  static int TeclaDe(const QString& clave);

  bool HabilitaNuevo() const { return Habilitado(0); }
  bool HabilitaGrabar() const { return Habilitado(1); }
  bool HabilitaConsultar() const { return Habilitado(2); }
  bool HabilitaBorrar() const { return Habilitado(3); }
  bool HabilitaPlanilla() const { return Habilitado(4); }
  bool HabilitaReporte() const { return Habilitado(5); }
  bool HabilitaCancelar() const { return Habilitado(6); }
  bool HabilitaCerrar() const { return Habilitado(7); }
  void SetHabilitaNuevo(bool on) { Habilitar(0, on); }
  void SetHabilitaGrabar(bool on) { Habilitar(1, on); }
  void SetHabilitaConsultar(bool on) { Habilitar(2, on); }
  void SetHabilitaBorrar(bool on) { Habilitar(3, on); }
  void SetHabilitaPlanilla(bool on) { Habilitar(4, on); }
  void SetHabilitaReporte(bool on) { Habilitar(5, on); }
  void SetHabilitaCancelar(bool on) { Habilitar(6, on); }
  void SetHabilitaCerrar(bool on) { Habilitar(7, on); }

  // Takes a key code the screen saw (Qt key code; the runtime's codes of F2..F10 are
  // taken too). A shortcut of an enabled button raises AccionBarra and returns true;
  // any other key does nothing and returns false.
  bool ProcesarTecla(int keyCode);

  // Boton(clave), StyleBar and the signal AccionBarra(Clave) come from BarraBotones.

 private:
  bool Habilitado(int i) const;
  void Habilitar(int i, bool on);
};
