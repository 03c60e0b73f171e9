/*
 * Saves a view's current index and selection on construction and, on destruction, writes them back
 * only if they differ by then.
 */
#include "platform/ui/CeldaDelUsuario.h"

#include <QAbstractItemView>

CeldaDelUsuario::CeldaDelUsuario(QAbstractItemView* grilla) : grilla_(grilla) {
  if (!grilla || !grilla->selectionModel()) return;
  actual_ = grilla->currentIndex();
  seleccion_ = grilla->selectionModel()->selection();
}

CeldaDelUsuario::~CeldaDelUsuario() {
  if (!grilla_ || !grilla_->selectionModel() || !actual_.isValid()) return;
  QItemSelectionModel* modelo = grilla_->selectionModel();
  // An index belongs to one model: if the view was given another meanwhile, the saved cell means
  // nothing there.
  if (actual_.model() != modelo->model()) return;
  QItemSelection quedan;
  for (const QItemSelectionRange& rango : std::as_const(seleccion_))
    if (rango.isValid()) quedan.append(rango);
  if (modelo->currentIndex() == QModelIndex(actual_) && modelo->selection() == quedan) return;
  // Putting the cell back is no move of the user's: the view stays where the command
  // left it.
  const bool desplaza = grilla_->hasAutoScroll();
  grilla_->setAutoScroll(false);
  // NoUpdate moves the current cell alone; the next call replaces the whole selection.
  modelo->setCurrentIndex(actual_, QItemSelectionModel::NoUpdate);
  modelo->select(quedan, QItemSelectionModel::ClearAndSelect);
  grilla_->setAutoScroll(desplaza);
}
