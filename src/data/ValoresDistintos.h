#pragma once
// Values a statement reads, ranked as the engine's ORDER BY ranks them, for a run
// that reads a table once in its own order and sorts what it keeps itself: a sort
// by the engine would hold every line in its sorter, or walk an index and look each
// line up.
#include "platform/ado/Connection.h"
#include "platform/util/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// A column's values as the engine holds them, each kept once and numbered in the
// order first met, with the Variant a read gives for it and its place in the
// column's ascending ORDER BY: nulls, then numbers by value, then texts by the
// column's collation, then bytes.
class ValoresDistintos {
 public:
  // How the column's texts compare: the program's text or date collation, or byte by byte.
  enum class Orden : unsigned char { Texto, Fecha, Binario };
  explicit ValoresDistintos(Orden orden) : orden_(orden) {}
  // The number of the row's value in `columna`.
  std::uint32_t Id(const ado::RowView& f, int columna);
  const Variant& Valor(std::uint32_t id) const { return valores_[id].valor; }
  std::size_t size() const { return valores_.size(); }
  // Each value's place in the order, from 0; equal values share theirs.
  std::vector<std::uint32_t> Rangos() const;
  void clear();

 private:
  struct Guardado {
    ado::RowView::Stored::Kind clase;
    qint64 entero = 0;
    double real = 0;
    std::string bytes;
    Variant valor;
  };
  int Comparar(const Guardado& a, const Guardado& b) const;

  Orden orden_;
  std::vector<Guardado> valores_;
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::string clave_, ultima_;  // the value asked for, and the one asked for before
  std::uint32_t ultimoId_ = 0;
};

// A whole number against a floating one as the engine compares them, exactly:
// negative, zero or positive.
int EnteroContraReal(qint64 entero, double real);

// The order of `filas` rows by their values' places in some columns in turn
// (`id(c, fila)`: the number of row `fila`'s value in `columnas[c]`), rows equal in
// all of them as they are numbered.
std::vector<std::uint32_t> OrdenPorRangos(std::size_t filas, const std::vector<const ValoresDistintos*>& columnas,
                                          const std::function<std::uint32_t(std::size_t c, std::uint32_t fila)>& id);
