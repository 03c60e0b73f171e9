#pragma once
// The upper-case key filter as an event filter: installed on a data-entry box, it
// passes every typed character through MayusculaTecla, so the box receives the
// upper-case letter when the configuration asks for upper-case entry.
#include <QObject>

class FiltroMayusculas : public QObject {
  Q_OBJECT
 public:
  explicit FiltroMayusculas(QObject* parent = nullptr) : QObject(parent) {}
  // Installs one filter, owned by the box, on the box.
  static FiltroMayusculas* Instalar(QObject* caja);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
