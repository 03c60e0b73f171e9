#pragma once
// Where a saved projection's record (RegistroProyeccion.h) lies in the rows of
// MA_VELM_PROYECTADO, the one place that knows it: the save cuts the record into pieces
// for these cells, the load gathers them back and shows none of them.
//
// The cells a record may take, (grid row, COLUMNA number), in the order its pieces go:
// - past "Total" in every row, where the load never looks;
// - the heading's label cell (row 0, COLUMNA1);
// - the blank layout rows, under the heading (row 1), under the opening balance (row 3)
//   and before the closing one (the last row but one), in the grid's columns;
// skipping a cell that holds anything of the grid, and only columns the table has.
// The pieces fill, without a gap, the cells wide enough to take one: a lost piece
// leaves none. The older mark (#DERECHOS:) sat in the heading row, past "Total" or in
// the label cell.
#include "velmar/projection/RegistroProyeccion.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ado {
class Recordset;
}

namespace CeldasRegistro {

// How many COLUMNAn columns the table has: COLUMNA1 on, without a gap.
int ColumnasDeLaTabla(ado::Recordset& rs);
// The name of COLUMNAk.
QString Columna(int k);

// The cells, in order, of a grid of `filas` rows and `columnas` columns in a table of
// `campos` COLUMNA columns.
QList<QPair<int, int>> Lugares(int filas, int columnas, int campos);

// Where the save puts the record: (grid row, COLUMNA number) and the piece, each cut to
// its column's width as `rs` (the table, opened empty) defines it; `ocupada` tells a
// grid cell (row, grid column) that holds something. Nothing when it does not fit.
std::optional<QHash<QPair<int, int>, QString>> AlGrabar(ado::Recordset& rs, int filas, int columnas,
                                                        const std::function<bool(int, int)>& ocupada,
                                                        const DerechosProyeccion::Registro& registro);

// A saved projection's record as its rows hold it, gathered row by row.
class Leido {
 public:
  Leido(ado::Recordset& rs, int filas, int columnas);
  // The current row of rs, grid row `fila`.
  void Fila(ado::Recordset& rs, int fila);
  // The record's text, empty when its pieces do not make one.
  QString Texto() const;
  // The pieces from the first up to the first gap, joined: where the head of a record
  // that lost a piece is still read.
  QString Comienzo() const;
  // Whether any piece was found: rows saved with a record.
  bool ConTrozos() const { return !trozos_.isEmpty(); }
  const QString& MarcaAnterior() const { return marcaAnterior_; }

 private:
  int columnas_;
  QHash<int, QList<QPair<int, int>>> porFila_;
  QList<int> anchos_;
  QStringList valores_;
  QMap<int, QString> trozos_;
  QString marcaAnterior_;
};

// Whether a stored cell's text is a piece of a record or an older mark: never shown.
bool EsDelRegistro(const QString& valor);

}  // namespace CeldasRegistro
