/*
 * Keeps grid rows as a vector of text vectors, turning row numbers from 1 into indexes from 0.
 * Texts are written through SetCampo, which grows the buffer and fits each one to its column,
 * while a read outside the rows gives a null text.
 */
#include "interfaces/BufferFilas.h"

#include "platform/util/Utilidades.h"

#include <utility>

BufferFilas::BufferFilas(QVector<int> anchos) : anchos_(std::move(anchos)) {}

void BufferFilas::ExtenderHasta(int fila) {
  while (Fin() < fila) filas_.append(QVector<QString>(anchos_.size()));
}

void BufferFilas::Agregar(const QVector<QString>& valores) {
  const int fila = Fin() + 1;
  ExtenderHasta(fila);
  // Texts beyond the last column are dropped; columns without a text stay unfilled.
  for (int c = 0; c < valores.size() && c < Campos(); ++c) SetCampo(fila, c, valores[c]);
}

QString BufferFilas::Campo(int fila, int campo) const {
  if (fila < 1 || fila > Fin() || campo < 0 || campo >= Campos()) return QString();
  return filas_[fila - 1][campo];
}

void BufferFilas::SetCampo(int fila, int campo, const QString& valor) {
  if (fila < 1 || campo < 0 || campo >= Campos()) return;
  ExtenderHasta(fila);
  filas_[fila - 1][campo] = Utilidades::AjustarAncho(valor, anchos_[campo]);
}

bool BufferFilas::Vacio(int fila, int campo) const { return Utilidades::EstaVacio(Campo(fila, campo)); }

void BufferFilas::Insertar(int fila) {
  if (fila < 1) return;
  ExtenderHasta(fila);
  // Extending first makes the index valid: with 2 rows, Insertar(5) grows to 5 and ends with 6.
  filas_.insert(fila - 1, QVector<QString>(anchos_.size()));
  for (int c = 0; c < Campos(); ++c) SetCampo(fila, c, QString());
}

void BufferFilas::Eliminar(int fila) {
  if (fila < 1 || fila > Fin()) return;
  filas_.remove(fila - 1);
  filas_.append(QVector<QString>(anchos_.size()));
  for (int c = 0; c < Campos(); ++c) SetCampo(Fin(), c, QString());
}
