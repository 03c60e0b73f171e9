#pragma once
// The rows behind a paged grid of boxes: numbered from 1, each a set of fixed-width
// text fields. A field holds its text cut to the width and blank-filled; a field that
// nothing has written since its row was made is unfilled (a null text). Either way
// Utilidades::EstaVacio tells an empty field.
#include <QString>
#include <QVector>

class BufferCajas {
 public:
  explicit BufferCajas(QVector<int> anchos);

  // The highest row number; 0 without rows.
  int Fin() const { return static_cast<int>(filas_.size()); }
  int Campos() const { return static_cast<int>(anchos_.size()); }
  void Vaciar() { filas_.clear(); }

  // Adds unfilled rows up to `fila`; nothing when the buffer already reaches it.
  void ExtenderHasta(int fila);
  // A new last row holding these texts.
  void Agregar(const QVector<QString>& valores);

  // The field as stored (blank-filled), null when unfilled or outside the buffer.
  QString Campo(int fila, int campo) const;
  // Stores the text cut to the field's width and blank-filled; the buffer grows to
  // the row first.
  void SetCampo(int fila, int campo, const QString& valor);
  bool Vacio(int fila, int campo) const;

  // A blank row at `fila`, the rows from it on moving one place down. A row past the
  // end is reached with blank rows first, so it never addresses a missing row.
  void Insertar(int fila);
  // The rows after `fila` move up one place; the last place is left blank and the
  // buffer keeps its length.
  void Eliminar(int fila);

 private:
  QVector<int> anchos_;
  QVector<QVector<QString>> filas_;
};
