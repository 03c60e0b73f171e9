#pragma once
// The record-navigation bar (Navex001.Util001): first, previous, next, last and
// filter buttons. A pressed button raises AccionBarra with its key. The screen
// switches the whole bar with HabilitaNavegacion and shows or hides it with
// setVisible; StyleBar gives the flat look, as on the toolbar.
//
//   connect(Util0011, &Util001::AccionBarra, this, &Frm::Util0011_AccionBarra);
//
// Buttons, in this order, with their objectName: "PRIMERO" btnPRIMERO "|<",
// "ANTERIOR" btnANTERIOR "<", "SIGUIENTE" btnSIGUIENTE ">", "ULTIMO" btnULTIMO ">|",
// "FILTRAR" btnFILTRAR "Filtrar". Their keys, shown in the buttons' tips, are Alt+Home,
// Alt+Page Up, Alt+Page Down, Alt+End and Alt+F, answered anywhere in the window while
// the bar shows: the plain arrows and Page Up/Down belong to the screen's boxes.
#include "platform/toolbar/BarraBotones.h"

#include <QString>
#include <QStringList>

class Util001 : public BarraBotones {
  Q_OBJECT
  Q_PROPERTY(bool HabilitaNavegacion READ HabilitaNavegacion WRITE SetHabilitaNavegacion)

 public:
  explicit Util001(QWidget* parent = nullptr);

  static const QStringList& Claves();

  // Buttons usable (true, the default) or not; a disabled bar raises nothing.
  bool HabilitaNavegacion() const { return habilitada_; }
  void SetHabilitaNavegacion(bool on);

  // Boton(clave), StyleBar and the signal AccionBarra(Clave) come from BarraBotones.

 protected:
  bool Pulsable(int i) const override;

 private:
  bool habilitada_ = true;
};
