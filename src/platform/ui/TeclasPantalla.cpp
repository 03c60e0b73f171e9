#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/SeleccionAlEnfocar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace {

// A list (not a grid) that holds the focus with nothing picked shows only a faint
// mark on its current line: the first arrow picks that line rather than leave it, so
// that a list of one line can be picked as well.
bool ElegirActual(QWidget* destino) {
  auto* lista = qobject_cast<QAbstractItemView*>(destino);
  if (!lista || qobject_cast<QTableView*>(lista) || lista->selectionMode() == QAbstractItemView::NoSelection) return false;
  QItemSelectionModel* seleccion = lista->selectionModel();
  const QModelIndex actual = lista->currentIndex();
  if (!seleccion || seleccion->hasSelection() || !actual.isValid()) return false;
  const auto filas = lista->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                 : QItemSelectionModel::NoUpdate;
  seleccion->select(actual, QItemSelectionModel::ClearAndSelect | filas);
  return true;
}

// Whether the window answers the key through a shortcut of its own that can fire now:
// an action or a shortcut object of the window, enabled, on a widget that shows.
bool EsAtajoDeVentana(QWidget* ventana, const QKeySequence& tecla) {
  auto activo = [ventana](QWidget* w) { return w && w->window() == ventana && w->isVisible() && w->isEnabled(); };
  for (QShortcut* s : ventana->findChildren<QShortcut*>()) {
    if (!s->isEnabled() || s->context() == Qt::WidgetShortcut || !s->keys().contains(tecla)) continue;
    if (activo(qobject_cast<QWidget*>(s->parent()))) return true;
  }
  for (QAction* a : ventana->findChildren<QAction*>()) {
    if (!a->isEnabled() || !a->isVisible() || a->shortcutContext() == Qt::WidgetShortcut ||
        !a->shortcuts().contains(tecla))
      continue;
    for (QObject* o : a->associatedObjects())
      if (activo(qobject_cast<QWidget*>(o))) return true;
  }
  return false;
}

// A box claims some keys with Ctrl for its own editing before any shortcut sees them (on
// X11, Ctrl+E moves to the end of the line and Ctrl+H deletes backwards): a key the
// window shows as its own wins over that claim, wherever the focus is. A key that types
// a character stays with the box.
bool EsTeclaDeVentana(QWidget* ventana, QKeyEvent* k) {
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  const bool escribe = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                       (k->key() < Qt::Key_Escape || !k->text().isEmpty());
  if (escribe || k->key() == Qt::Key_unknown) return false;
  return EsAtajoDeVentana(ventana, QKeySequence(QKeyCombination(mods, Qt::Key(k->key()))));
}

// Ctrl+Tab and Ctrl+PgDn turn a tab control's page forward, Ctrl+Shift+Tab and Ctrl+PgUp
// back, as the tab control itself does (round the ends, over disabled pages), also when
// the focus is in one of the page's lists or grids, which would take them for moving
// their own line: a keyboard user must reach every page.
bool PasarPagina(QWidget* destino, const QKeyEvent* k) {
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  const int tecla = k->key();
  int paso = 0;
  if (mods == Qt::ControlModifier && (tecla == Qt::Key_Tab || tecla == Qt::Key_PageDown)) paso = 1;
  else if (mods == Qt::ControlModifier && tecla == Qt::Key_PageUp) paso = -1;
  else if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (tecla == Qt::Key_Backtab || tecla == Qt::Key_Tab))
    paso = -1;
  if (paso == 0) return false;
  QTabWidget* paginas = nullptr;
  for (QWidget* w = destino; w && !paginas; w = w->isWindow() ? nullptr : w->parentWidget())
    paginas = qobject_cast<QTabWidget*>(w);
  if (!paginas || paginas->count() < 2) return false;
  int pagina = paginas->currentIndex();
  for (int vuelta = 0; vuelta < paginas->count(); ++vuelta) {
    pagina = (pagina + paso + paginas->count()) % paginas->count();
    if (!paginas->isTabEnabled(pagina) || !paginas->isTabVisible(pagina)) continue;
    if (pagina == paginas->currentIndex()) return true;
    paginas->setCurrentIndex(pagina);
    // A page that put the focus on its first box keeps it; otherwise the tabs take it.
    if (!paginas->isAncestorOf(QApplication::focusWidget())) paginas->setFocus(Qt::TabFocusReason);
    return true;
  }
  return true;
}

// Alt with a letter that no control of the window marks (a button's letter is taken
// by its shortcut before the key gets here) would reach the focused box as the bare
// letter, in lower case: a user who meant a button, or the answer of a question that
// is not open, would find it typed into his data. Nothing is typed. AltGr, which
// types characters, is not Alt (on Windows it comes with Ctrl).
bool AltSinControl(const QKeyEvent* k) {
  const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  return mods == Qt::AltModifier && !k->text().isEmpty() && k->text().at(0).isPrint();
}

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
    if ((tipo != QEvent::KeyPress && tipo != QEvent::FocusIn && tipo != QEvent::ShortcutOverride) ||
        !watched->isWidgetType() || !ventana_)
      return false;
    auto* destino = static_cast<QWidget*>(watched);
    if (destino->window() != ventana_) return false;
    if (tipo == QEvent::ShortcutOverride) {
      // Left unclaimed on its way up to the window, the key goes to the shortcut.
      if (!EsTeclaDeVentana(ventana_, static_cast<QKeyEvent*>(event))) return false;
      event->ignore();
      return true;
    }
    if (tipo == QEvent::FocusIn) {
      SeleccionAlEnfocar::AlEnfocar(destino, static_cast<QFocusEvent*>(event)->reason());
      return false;
    }
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    const bool sinModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (tecla == Qt::Key_F10 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier)
      return TeclasPantalla::AbrirMenu(destino);
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) return sinModificador && funcion_ && funcion_(tecla);
    if (AltSinControl(k)) return true;
    if (PasarPagina(destino, k)) return true;
    if (!sinModificador) return false;
    if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && ElegirActual(destino)) return true;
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

bool TeclasPantalla::AbrirMenu(QWidget* control) {
  // Only a menu the screen gave the control: a control that draws its own on a right
  // click answers the key itself.
  if (!control || (control->contextMenuPolicy() != Qt::CustomContextMenu &&
                   control->contextMenuPolicy() != Qt::ActionsContextMenu))
    return false;
  // Where the menu key opens it: over the current line of a list, at the cursor of a box.
  const QPoint punto = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent evento(QContextMenuEvent::Keyboard, punto, control->mapToGlobal(punto));
  QApplication::sendEvent(control, &evento);
  return true;
}

void TeclasPantalla::Atajo(QAction* accion, const QKeySequence& tecla) {
  accion->setShortcut(tecla);
  accion->setShortcutContext(Qt::WindowShortcut);
  const QString texto = QString(accion->text()).remove(QLatin1Char('&'));
  accion->setToolTip(QStringLiteral("%1 (%2)").arg(texto, tecla.toString(QKeySequence::NativeText)));
}
