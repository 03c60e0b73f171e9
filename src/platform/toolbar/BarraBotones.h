#pragma once
// What the suite's two button bars share (the toolbar UtilTav and the record-navigation
// bar Util001): a row of tool buttons, each named by its action key, that raises
// AccionBarra with the key of a pressed button, never for a disabled one, and the
// flat look of StyleBar.
//
// Each button's objectName is "btn" followed by its key ("btnGRABAR"), so a test finds
// it with findChild<QToolButton*>("btnGRABAR"). The buttons never take the focus: the
// screen's boxes keep it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeySequence;
class QToolButton;

class BarraBotones : public QWidget {
  Q_OBJECT
  // Also settable by name (setProperty("StyleBar", ...)), as the screen set-up does.
  Q_PROPERTY(bool StyleBar READ StyleBar WRITE SetStyleBar)

 public:
  // The button of a key (letter case and blanks ignored), or nullptr.
  QToolButton* Boton(const QString& clave) const;

  // Flat look: buttons without a frame until the pointer is over them.
  bool StyleBar() const { return flat_; }
  void SetStyleBar(bool flat);

 signals:
  // A button (or its shortcut) was pressed: Clave is its key.
  void AccionBarra(const QString& Clave);

 protected:
  BarraBotones(const QString& nombre, QWidget* parent);

  // The keys of a table of button definitions (each with a `clave`), in its order.
  template <typename Def, qsizetype N>
  static QStringList ClavesDe(const Def (&defs)[N]) {
    QStringList claves;
    for (const Def& d : defs) claves << QLatin1String(d.clave);
    return claves;
  }

  // Adds the next button, connected to Pulsar; the bar's subclass decorates it.
  QToolButton* AgregarBoton(const QString& clave, const QString& titulo);
  // Closes the row once every button is in.
  void TerminarFila();

  const QList<QToolButton*>& Botones() const { return botones_; }
  // Gives button i a key answered wherever the focus is in the bar's window while the
  // bar shows, and adds it to the button's tip ("Primero (Alt+Inicio)").
  void AsignarTecla(int i, const QKeySequence& tecla);
  // Raises AccionBarra for button i when it can be pressed; true when it was raised.
  bool Pulsar(int i);
  // Whether button i can be pressed now: enabled, by default.
  virtual bool Pulsable(int i) const;

 private:
  QList<QToolButton*> botones_;
  QStringList claves_;
  bool flat_ = false;
};
