/*
 * Holds a grid of text cells, rows counted from 1 and fields from 0, in which SetCampo fits each
 * written value to its column's width and adds rows as needed.
 */
#include "interfaces/BufferCajas.h"

#include "platform/util/Utilidades.h"

#include <utility>

BufferCajas::BufferCajas(QVector<int> anchos) : anchos_(std::move(anchos)) {}

void BufferCajas::ExtenderHasta(int fila) {
  while (Fin() < fila) filas_.append(QVector<QString>(anchos_.size()));
}

void BufferCajas::Agregar(const QVector<QString>& valores) {
  const int fila = Fin() + 1;
  ExtenderHasta(fila);
  // Surplus values are dropped; fields without a value stay as empty strings, not fitted to the
  // width.
  for (int c = 0; c < valores.size() && c < Campos(); ++c) SetCampo(fila, c, valores[c]);
}

QString BufferCajas::Campo(int fila, int campo) const {
  if (fila < 1 || fila > Fin() || campo < 0 || campo >= Campos()) return QString();
  return filas_[fila - 1][campo];
}

void BufferCajas::SetCampo(int fila, int campo, const QString& valor) {
  if (fila < 1 || campo < 0 || campo >= Campos()) return;
  // Writing row 5 of a two-row buffer first appends rows 3 to 5.
  ExtenderHasta(fila);
  filas_[fila - 1][campo] = Utilidades::AjustarAncho(valor, anchos_[campo]);
}

bool BufferCajas::Vacio(int fila, int campo) const { return Utilidades::EstaVacio(Campo(fila, campo)); }

void BufferCajas::Insertar(int fila) {
  if (fila < 1) return;
  ExtenderHasta(fila);
  filas_.insert(fila - 1, QVector<QString>(anchos_.size()));
  for (int c = 0; c < Campos(); ++c) SetCampo(fila, c, QString());
}

// The row count stays the same: of three rows, deleting row 2 moves row 3 up and leaves a blank
// row 3.
void BufferCajas::Eliminar(int fila) {
  if (fila < 1 || fila > Fin()) return;
  filas_.remove(fila - 1);
  filas_.append(QVector<QString>(anchos_.size()));
  for (int c = 0; c < Campos(); ++c) SetCampo(Fin(), c, QString());
}
