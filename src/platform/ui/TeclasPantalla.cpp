#include "platform/ui/TeclasPantalla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// Watches the whole application's key presses, keeping those aimed inside its window:
// a filter on the window alone would see a key only after the focused widget had
// already used it.
class Teclas : public QObject {
 public:
  Teclas(QWidget* ventana, std::function<void()> escape, std::function<bool(int)> funcion)
      : QObject(ventana), ventana_(ventana), escape_(std::move(escape)), funcion_(std::move(funcion)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !ventana_) return false;
    auto* destino = static_cast<QWidget*>(watched);
    if (destino->window() != ventana_) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) return funcion_ && funcion_(tecla);
    const bool sinModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!sinModificador) return false;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      if (auto* boton = qobject_cast<QPushButton*>(destino); boton && boton->isEnabled()) {
        boton->click();
        return true;
      }
      return false;
    }
    // Only an Esc that came up to the window unused: an open editor or a drop-down
    // closes first.
    if (tecla == Qt::Key_Escape && destino == ventana_ && escape_) {
      escape_();
      return true;
    }
    return false;
  }

 private:
  QPointer<QWidget> ventana_;
  std::function<void()> escape_;
  std::function<bool(int)> funcion_;
};

}  // namespace

void TeclasPantalla::Instalar(QWidget* ventana, std::function<void()> escape, std::function<bool(int)> teclaFuncion) {
  new Teclas(ventana, std::move(escape), std::move(teclaFuncion));
}
