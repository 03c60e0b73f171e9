#include "platform/ui/SeleccionAlEnfocar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QItemSelectionModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

const char* const kCursor = "velmarCursorAlEnfocar";

// Forgets the caret a screen placed in its box once the box shows another text, the
// user acts in it or leaves it (by Tab, a click, a command that moves the focus on); a
// window that only steps behind a message box and back keeps it.
class CursorFijado : public QObject {
 public:
  explicit CursorFijado(QLineEdit* caja) : QObject(caja) {
    setObjectName(QLatin1String(kCursor));
    caja->installEventFilter(this);
    connect(caja, &QLineEdit::textChanged, this, [caja] { caja->setProperty(kCursor, QVariant()); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
      watched->setProperty(kCursor, QVariant());
    } else if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
      if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
        watched->setProperty(kCursor, QVariant());
    }
    return false;
  }
};

// Hands the keyboard from a grid's cell editor back to the grid when the editor closes.
// Qt would give it to the next box of the Tab order, or, when the window comes back
// from a dialog that held the keyboard meanwhile, to the window's first box.
class EditorVinculado : public QObject {
 public:
  EditorVinculado(QWidget* editor, QWidget* grilla) : QObject(editor), grilla_(grilla) {
    editor->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || !grilla_) return false;
    auto* editor = static_cast<QWidget*>(watched);
    // Closed itself (not hidden with its window), while the window's focus widget,
    // whether or not the window holds the keyboard now.
    if (editor->isHidden() && editor->window()->focusWidget() == editor && grilla_->isEnabled() &&
        grilla_->isVisible())
      grilla_->setFocus(Qt::OtherFocusReason);
    return false;
  }

 private:
  QPointer<QWidget> grilla_;
};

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

const char* const kEnfocada = "velmarListaEnfocada";

// A list reached by Tab (or by its access key), or one that takes the focus as its
// window opens, with nothing picked in it shows its current line picked, the first one
// when it has none: the line that Enter or the screen's command will act on is the one
// the user sees, and the first arrow moves from it instead of onto it. Once the list
// has held the focus, only Tab picks again: a list the screen or the user left without
// a pick keeps it so when its window comes back from a message box. Either way the
// current line is brought into view: a grid may have been left on a cell far from what
// it shows.
void ResaltarActual(QAbstractItemView* lista, Qt::FocusReason motivo) {
  const bool primera = !lista->property(kEnfocada).toBool();
  lista->setProperty(kEnfocada, true);
  const bool porTab =
      motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::ShortcutFocusReason;
  if (!porTab && !primera) return;
  QItemSelectionModel* seleccion = lista->selectionModel();
  if (!seleccion || !lista->model() || lista->selectionMode() == QAbstractItemView::NoSelection) return;
  if (seleccion->hasSelection()) {
    // Only when reached by Tab: a grid that first takes the focus from its own cell
    // editor is where the user left it, and scrolling it would move his cell again.
    if (porTab && lista->currentIndex().isValid()) lista->scrollTo(lista->currentIndex());
    return;
  }
  QModelIndex actual = lista->currentIndex();
  if (!actual.isValid()) actual = lista->model()->index(0, 0, lista->rootIndex());
  if (!actual.isValid() || !(lista->model()->flags(actual) & Qt::ItemIsSelectable)) return;
  const auto filas = lista->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                 : QItemSelectionModel::NoUpdate;
  seleccion->setCurrentIndex(actual, QItemSelectionModel::ClearAndSelect | filas);
  lista->scrollTo(actual);
}

}  // namespace

void SeleccionAlEnfocar::Instalar(QWidget* ventana) { new Seleccion(ventana); }

void SeleccionAlEnfocar::AlEnfocar(QWidget* destino, Qt::FocusReason motivo) {
  if (motivo == Qt::MouseFocusReason || motivo == Qt::PopupFocusReason) {
    // A list the user clicked into has had its first focus.
    if (qobject_cast<QAbstractItemView*>(destino)) destino->setProperty(kEnfocada, true);
    return;
  }
  // Before the box's own handling, which keeps a selection it finds.
  if (QLineEdit* caja = CajaDe(destino)) {
    if (const QVariant cursor = caja->property(kCursor); cursor.isValid()) caja->setCursorPosition(cursor.toInt());
    else if (!caja->isReadOnly() && !caja->text().isEmpty() && caja->hasFrame()) caja->selectAll();
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(destino); s && !s->isReadOnly()) {
    s->selectAll();
  } else if (auto* lista = qobject_cast<QAbstractItemView*>(destino)) {
    ResaltarActual(lista, motivo);
  }
}

void SeleccionAlEnfocar::EnfocarConCursor(QLineEdit* caja, int posicion) {
  if (!caja->findChild<CursorFijado*>(QLatin1String(kCursor), Qt::FindDirectChildrenOnly)) new CursorFijado(caja);
  caja->setProperty(kCursor, posicion);
  caja->setFocus(Qt::OtherFocusReason);
  caja->setCursorPosition(posicion);
}

void SeleccionAlEnfocar::EditorDeGrilla(QWidget* editor, QWidget* grilla) { new EditorVinculado(editor, grilla); }
