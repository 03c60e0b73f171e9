// Fixture kind: screen
#pragma once
// Every key a window shows, pressed while the user stands on a cell of one of its
// grids: the key's command runs (its boxes and dialogs come up over the window and go,
// VentanaDelante.h), and the grid's current cell and selection must be the user's
// again afterwards, so that what he types next lands where he stood. Tried twice per
// cell: with the cell only chosen, and with an amount being typed into it when the
// grid opens an editor there. An input box is answered with a name not used before,
// so that a command that asks for one (a new group) does its work; every other box
// gets its default button.
//
// The commands that end the record (a new one, the record abandoned or deleted, the
// window closed) are not pressed: the caller names their toolbar keys.
//
//   QStringList grillas;
//   EXPECT_EQ(CeldaMovidaPorTecla(ventana, {"NUEVO", "CERRAR"}, &grillas), QStringList());
#include "support/TeclasConEditor.h"
#include "support/VentanaDelante.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace celda_tras_cada_tecla {

inline QString Celda(const QModelIndex& i) {
  return i.isValid() ? QStringLiteral("(%1,%2)").arg(i.row()).arg(i.column()) : QStringLiteral("ninguna");
}

// The selected cells, in order, however the selection was made up of ranges.
inline QString Seleccion(const QItemSelectionModel* s) {
  QModelIndexList celdas = s->selectedIndexes();
  std::sort(celdas.begin(), celdas.end());
  QStringList textos;
  for (const QModelIndex& i : celdas) textos << Celda(i);
  return textos.join(QLatin1Char(' '));
}

// Where the user stands: the cell, and beside it the next cell too where the grid lets
// him select a block, so that a command that leaves a block as one cell is seen.
inline void Elegir(QAbstractItemView* grilla, const QModelIndex& celda) {
  grilla->setFocus(Qt::OtherFocusReason);
  grilla->setCurrentIndex(celda);
  const auto modo = grilla->selectionMode();
  const QModelIndex vecina = celda.siblingAtColumn(celda.column() + 1);
  if ((modo == QAbstractItemView::ContiguousSelection || modo == QAbstractItemView::ExtendedSelection) &&
      vecina.isValid() && (vecina.flags() & Qt::ItemIsSelectable))
    grilla->selectionModel()->select(QItemSelection(celda, vecina), QItemSelectionModel::Select);
}

// The cells tried on a grid: the first one its editor opens on, and the first cells of
// its first rows, where a grid's row commands (its groups') act.
inline QList<QPersistentModelIndex> Celdas(QTableView* grilla) {
  QList<QPersistentModelIndex> celdas;
  const QModelIndex editable = teclas_con_editor::CeldaEditable(grilla);
  if (editable.isValid()) celdas << editable;
  QAbstractItemModel* m = grilla->model();
  for (int r = 0; r < std::min(m->rowCount(), 10); ++r) {
    const QModelIndex i = m->index(r, 0);
    if (!grilla->isRowHidden(r) && (i.flags() & Qt::ItemIsSelectable) && !celdas.contains(i)) celdas << i;
  }
  return celdas;
}

}  // namespace celda_tras_cada_tecla

// The keys after which a grid's cell or selection was not the user's ("Ctrl+E desde
// MSFlexGrid1 (7,1), escribiendo: celda (20,0)"); `dejanElRegistro` holds the toolbar
// keys (UtilTav) that end the record, not pressed; `grillas` receives the grids tried.
inline QStringList CeldaMovidaPorTecla(QWidget* ventana, const QStringList& dejanElRegistro,
                                       QStringList* grillas = nullptr) {
  using namespace celda_tras_cada_tecla;
  CajasEnVentana cajas;
  QStringList faltas;
  QList<QKeySequence> teclas = teclas_con_editor::TeclasMostradasEn(ventana);
  for (const QString& clave : dejanElRegistro) teclas.removeAll(QKeySequence(UtilTav::TeclaDe(clave)));
  int nombres = 0;
  for (QTableView* grilla : ventana->findChildren<QTableView*>()) {
    if (grilla->window() != ventana || !grilla->isVisible() || !grilla->isEnabled() ||
        grilla->focusPolicy() == Qt::NoFocus || !grilla->model() || grilla->model()->rowCount() == 0)
      continue;
    if (grillas) *grillas << grilla->objectName();
    // The user's cell follows its row as commands insert or remove others.
    for (const QPersistentModelIndex& celda : Celdas(grilla)) {
      for (const bool escribiendo : {false, true}) {
        for (const QKeySequence& k : teclas) {
          if (!celda.isValid()) break;  // a command took the user's row away
          Elegir(grilla, celda);
          if (grilla->currentIndex() != QModelIndex(celda)) break;  // no cell the user can stand on
          QWidget* donde = grilla;
          if (escribiendo) {
            donde = teclas_con_editor::AbrirEditor(grilla, celda);
            if (!donde) break;
          }
          const QString antes = Seleccion(grilla->selectionModel());
          cajas.inputs.enqueue(QStringLiteral("BARRIDO %1").arg(++nombres));
          const QKeyCombination c = k[0];
          QTest::keyClick(donde, c.key(), c.keyboardModifiers());
          cajas.inputs.clear();
          if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
          QApplication::setActiveWindow(ventana);
          QApplication::processEvents();
          const QString caso = QStringLiteral("%1 desde %2 %3%4")
                                   .arg(k.toString(QKeySequence::NativeText), grilla->objectName(), Celda(celda),
                                        escribiendo ? QStringLiteral(", escribiendo") : QString());
          if (grilla->currentIndex() != QModelIndex(celda))
            faltas << caso + QStringLiteral(": celda ") + Celda(grilla->currentIndex());
          else if (Seleccion(grilla->selectionModel()) != antes)
            faltas << caso + QStringLiteral(": selección ") + Seleccion(grilla->selectionModel()) +
                          QStringLiteral(" en lugar de ") + antes;
          QWidget* foco = QApplication::focusWidget();
          if (foco && foco != grilla && (teclas_con_editor::EditorFlotante(foco) || grilla->isAncestorOf(foco)))
            teclas_con_editor::CerrarEditor(foco);
        }
      }
    }
  }
  return faltas;
}
