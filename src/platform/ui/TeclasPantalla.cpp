#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/SeleccionAlEnfocar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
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
    const QEvent::Type tipo = event->type();
    if ((tipo != QEvent::KeyPress && tipo != QEvent::FocusIn) || !watched->isWidgetType() || !ventana_) return false;
    auto* destino = static_cast<QWidget*>(watched);
    if (destino->window() != ventana_) return false;
    if (tipo == QEvent::FocusIn) {
      SeleccionAlEnfocar::AlEnfocar(destino, static_cast<QFocusEvent*>(event)->reason());
      return false;
    }
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    const bool sinModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) return sinModificador && funcion_ && funcion_(tecla);
    if (!sinModificador) return false;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      // A picture button (a tool button in the Tab order) as well as a push button.
      QAbstractButton* boton = qobject_cast<QPushButton*>(destino);
      if (!boton) boton = qobject_cast<QToolButton*>(destino);
      if (boton && boton->isEnabled()) {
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

void TeclasPantalla::Atajo(QAction* accion, const QKeySequence& tecla) {
  accion->setShortcut(tecla);
  accion->setShortcutContext(Qt::WindowShortcut);
  const QString texto = QString(accion->text()).remove(QLatin1Char('&'));
  accion->setToolTip(QStringLiteral("%1 (%2)").arg(texto, tecla.toString(QKeySequence::NativeText)));
}
