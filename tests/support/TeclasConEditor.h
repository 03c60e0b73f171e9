// Fixture kind: screen
#pragma once
// Every key a window shows, pressed while the cell editor of one of its grids is open:
// the key's command runs, its boxes and dialogs come up as real windows over the window
// and go (VentanaDelante.h), and the keyboard must be back where it was, in the editor
// or in its grid, never in another box of the window, which would take what the user
// types next. A command that leaves the record (its grid emptied, its window closed)
// places the focus as the screen's reset says; the window is prepared again after it.
//
//   QStringList grillas;
//   EXPECT_EQ(FocoFueraDeLaCelda(ventana, preparar, &grillas), QStringList());
#include "support/TeclasMostradas.h"
#include "support/VentanaDelante.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <functional>

namespace teclas_con_editor {

// A box without a frame of its own laid over a grid's cell.
inline bool EditorFlotante(const QWidget* w) {
  auto* caja = qobject_cast<const QLineEdit*>(w);
  return caja && !caja->hasFrame() && !caja->parentWidget()->inherits("QComboBox");
}

// The cell editor the key opens on the grid's current cell, if any: the focus leaves
// the grid for its floating box, or for the grid's own editor.
inline QWidget* AbrirEditor(QAbstractItemView* grilla, const QModelIndex& celda) {
  grilla->setCurrentIndex(celda);
  grilla->setFocus(Qt::OtherFocusReason);
  for (const Qt::Key tecla : {Qt::Key_7, Qt::Key_F2}) {
    QTest::keyClick(grilla, tecla);
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco != grilla && foco->window() == grilla->window() &&
        (EditorFlotante(foco) || grilla->isAncestorOf(foco)))
      return foco;
  }
  return nullptr;
}

inline void CerrarEditor(QWidget* editor) {
  if (editor && editor->isVisible()) QTest::keyClick(editor, Qt::Key_Escape);
}

// The first cell of the grid (of the first rows and columns) whose editor opens.
inline QModelIndex CeldaEditable(QAbstractItemView* grilla) {
  QAbstractItemModel* m = grilla->model();
  if (!m) return {};
  for (int r = 0; r < std::min(m->rowCount(), 12); ++r)
    for (int c = 0; c < std::min(m->columnCount(), 14); ++c) {
      const QModelIndex celda = m->index(r, c);
      if (!(m->flags(celda) & Qt::ItemIsEnabled)) continue;
      if (QWidget* editor = AbrirEditor(grilla, celda)) {
        CerrarEditor(editor);
        return celda;
      }
    }
  return {};
}

// The keys the window shows: its toolbars' function keys, its actions' and shortcuts'
// keys named in its tips, and every other key a tip or caption names.
inline QList<QKeySequence> TeclasMostradasEn(QWidget* ventana) {
  using namespace teclas_mostradas;
  const QString consejos = Consejos(ventana);
  QList<QKeySequence> teclas;
  auto agregar = [&](const QKeySequence& k) {
    const bool mostrada = consejos.contains(k.toString(QKeySequence::NativeText)) ||
                          consejos.contains(k.toString(QKeySequence::PortableText));
    if (mostrada && !teclas.contains(k)) teclas << k;
  };
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    for (const QString& clave : UtilTav::Claves())
      if (QToolButton* b = barra->Boton(clave); b && b->isVisible()) agregar(QKeySequence(UtilTav::TeclaDe(clave)));
  for (QAction* a : ventana->findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts()) agregar(k);
  for (QShortcut* s : ventana->findChildren<QShortcut*>())
    for (const QKeySequence& k : s->keys()) agregar(k);
  for (const TeclaNombrada& n : TeclasDeConsejos(ventana))
    if (!teclas.contains(n.secuencia)) teclas << n.secuencia;
  return teclas;
}

// Runs `probar` on each shown, enabled grid of the window that takes the focus, with
// the first cell whose editor opens; `grillas` receives those grids' names.
inline void CadaGrillaEditable(QWidget* ventana, QStringList* grillas,
                               const std::function<void(QAbstractItemView*, const QModelIndex&)>& probar) {
  for (QAbstractItemView* grilla : ventana->findChildren<QAbstractItemView*>()) {
    if (grilla->window() != ventana || !grilla->isVisible() || !grilla->isEnabled() ||
        grilla->focusPolicy() == Qt::NoFocus)
      continue;
    const QModelIndex celda = CeldaEditable(grilla);
    if (!celda.isValid()) continue;
    if (grillas) *grillas << grilla->objectName();
    probar(grilla, celda);
  }
}

}  // namespace teclas_con_editor

// The keys after which the keyboard was not back in the cell ("Ctrl+H desde TxtEdit de
// MSFlexGrid1: foco en txtfields_0 (QLineEdit)"); `grillas` receives the grids whose
// editor was opened.
inline QStringList FocoFueraDeLaCelda(QWidget* ventana, const std::function<void()>& preparar,
                                      QStringList* grillas = nullptr) {
  using namespace teclas_con_editor;
  CajasEnVentana cajas;
  QStringList faltas;
  CadaGrillaEditable(ventana, grillas, [&](QAbstractItemView* grilla, const QModelIndex& celda) {
    for (const QKeySequence& k : TeclasMostradasEn(ventana)) {
      if (!grilla->isVisible() || celda.row() >= grilla->model()->rowCount()) preparar();
      QWidget* editor = AbrirEditor(grilla, grilla->model()->index(celda.row(), celda.column()));
      if (!editor) continue;
      const QString donde = QStringLiteral("%1 desde %2 de %3")
                                .arg(k.toString(QKeySequence::NativeText), editor->objectName(), grilla->objectName());
      const QKeyCombination c = k[0];
      QTest::keyClick(editor, c.key(), c.keyboardModifiers());
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      QApplication::setActiveWindow(ventana);
      QApplication::processEvents();
      // The command left the record: the screen's reset says where the keyboard goes.
      const bool dejo = !ventana->isVisible() || !grilla->isVisible() || !grilla->isEnabled() ||
                        celda.row() >= grilla->model()->rowCount();
      QWidget* foco = QApplication::focusWidget();
      if (!dejo && foco != editor && foco != grilla)
        faltas << donde + QStringLiteral(": foco en ") + (foco ? teclas_mostradas::Nombre(foco) : QStringLiteral("nada"));
      CerrarEditor(editor);
    }
  });
  return faltas;
}

// The cells whose Esc, pressed in their open editor, did not give back the value from
// before the edit ("Esc tras Enter en FgBienes (0,0): '7ZZ9' en vez de '1201'"): once
// right after typing, and once after Enter, when the screen refused the text and kept
// its editor open. `grillas` receives the grids whose editor was opened.
inline QStringList CeldaNoDevueltaPorEsc(QWidget* ventana, const std::function<void()>& preparar,
                                         QStringList* grillas = nullptr) {
  using namespace teclas_con_editor;
  QStringList faltas;
  CadaGrillaEditable(ventana, grillas, [&](QAbstractItemView* grilla, const QModelIndex& celda) {
    for (const bool conEnter : {false, true}) {
      if (!grilla->isVisible() || celda.row() >= grilla->model()->rowCount()) preparar();
      const QModelIndex aqui = grilla->model()->index(celda.row(), celda.column());
      const QString antes = aqui.data().toString();
      QWidget* editor = AbrirEditor(grilla, aqui);
      if (!editor) continue;
      QTest::keyClicks(editor, QStringLiteral("ZZ9"));
      if (conEnter) {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::setActiveWindow(ventana);
        QApplication::processEvents();
        // Taken: the text is the cell's now, and Esc has nothing to give back.
        if (!editor->isVisible()) continue;
      }
      QTest::keyClick(editor, Qt::Key_Escape);
      QApplication::setActiveWindow(ventana);
      QApplication::processEvents();
      const QString donde = QStringLiteral("Esc%1 en %2 (%3,%4)")
                                .arg(conEnter ? QStringLiteral(" tras Enter") : QString(), grilla->objectName())
                                .arg(celda.row())
                                .arg(celda.column());
      if (editor->isVisible()) faltas << donde + QStringLiteral(": el editor sigue abierto");
      const QString despues = grilla->model()->index(celda.row(), celda.column()).data().toString();
      if (despues != antes)
        faltas << donde + QStringLiteral(": '%1' en vez de '%2'").arg(despues, antes);
      CerrarEditor(editor);
    }
  });
  return faltas;
}
