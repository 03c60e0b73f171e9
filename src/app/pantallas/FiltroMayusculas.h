#pragma once
// The upper-case key filter as an event filter: installed on a data-entry box, it
// passes every typed character through MayusculaTecla, so the box receives the
// upper-case letter when the configuration asks for upper-case entry. On a text box
// it also refuses control characters (a NUL, an escape) that a paste or a drop would
// bring in: the box keeps the text it had, and one message says why.
#include <QObject>
#include <QString>

class QLineEdit;

class FiltroMayusculas : public QObject {
  Q_OBJECT
 public:
  explicit FiltroMayusculas(QObject* parent = nullptr) : QObject(parent) {}
  // Installs one filter, owned by the box, on the box.
  static FiltroMayusculas* Instalar(QObject* caja);

  // Whether the text holds a control character.
  static bool TieneControl(const QString& texto);
  // The message of a refused control character.
  static QString TextoControl();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rechazar(QLineEdit* caja, const QString& editado);

  QString aceptado_;  // the box's last text without control characters
};
