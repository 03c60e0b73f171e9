#include "platform/ui/SeleccionAlEnfocar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

QLineEdit* CajaDe(QObject* objeto) {
  if (auto* e = qobject_cast<QLineEdit*>(objeto)) return e;
  if (auto* c = qobject_cast<QComboBox*>(objeto); c && c->isEditable()) return c->lineEdit();
  return nullptr;
}

// On the whole application, as a box that hands its focus on (a combo to its edit
// line) gets the focus event itself; only the window's widgets count.
class Seleccion : public QObject {
 public:
  explicit Seleccion(QWidget* ventana) : QObject(ventana), ventana_(ventana) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType() || !ventana_) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != ventana_) return false;
    SeleccionAlEnfocar::AlEnfocar(w, static_cast<QFocusEvent*>(event)->reason());
    return false;
  }

 private:
  QPointer<QWidget> ventana_;
};

}  // namespace

void SeleccionAlEnfocar::Instalar(QWidget* ventana) { new Seleccion(ventana); }

void SeleccionAlEnfocar::AlEnfocar(QWidget* destino, Qt::FocusReason motivo) {
  if (motivo == Qt::MouseFocusReason || motivo == Qt::PopupFocusReason) return;
  // Before the box's own handling, which keeps a selection it finds.
  if (QLineEdit* caja = CajaDe(destino)) {
    if (!caja->isReadOnly() && !caja->text().isEmpty() && caja->hasFrame()) caja->selectAll();
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(destino); s && !s->isReadOnly()) {
    s->selectAll();
  }
}
