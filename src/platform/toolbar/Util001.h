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
// "FILTRAR" btnFILTRAR "Filtrar". The bar has no shortcut keys: the screen's own keys
// (arrows, Page Up/Down) belong to its boxes.
#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;

class Util001 : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool StyleBar READ StyleBar WRITE SetStyleBar)
  Q_PROPERTY(bool HabilitaNavegacion READ HabilitaNavegacion WRITE SetHabilitaNavegacion)

 public:
  explicit Util001(QWidget* parent = nullptr);

  static const QStringList& Claves();
  QToolButton* Boton(const QString& clave) const;

  // Buttons usable (true, the default) or not; a disabled bar raises nothing.
  bool HabilitaNavegacion() const { return habilitada_; }
  void SetHabilitaNavegacion(bool on);

  bool StyleBar() const { return flat_; }
  void SetStyleBar(bool flat);

 signals:
  void AccionBarra(const QString& Clave);

 private:
  QList<QToolButton*> botones_;
  bool habilitada_ = true;
  bool flat_ = false;
};
