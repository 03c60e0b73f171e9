#pragma once
// While it lives, a command may walk a grid's cells as it likes: when it ends, the
// grid's current cell and selection are the user's again, so that what he types next
// goes on in the cell he stood on. Rows the command inserted or removed elsewhere move
// his cell with them; when the command removed his row, the grid's own choice stands.
//
//   const CeldaDelUsuario quieta(grilla);
//   ...the command...
//
// The grid is not scrolled back: what the command showed stays in view.
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

class CeldaDelUsuario {
 public:
  explicit CeldaDelUsuario(QAbstractItemView* grilla);
  ~CeldaDelUsuario();
  CeldaDelUsuario(const CeldaDelUsuario&) = delete;
  CeldaDelUsuario& operator=(const CeldaDelUsuario&) = delete;

 private:
  QPointer<QAbstractItemView> grilla_;
  QPersistentModelIndex actual_;
  // Its ranges hold persistent indexes, so they follow the rows as the current one does.
  QItemSelection seleccion_;
};
