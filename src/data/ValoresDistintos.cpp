// The ranks of values as the engine's ORDER BY gives them, and an order of rows by them.
#include "data/ValoresDistintos.h"

#include "platform/ado/OrdenTexto.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace {

using Clase = ado::RowView::Stored::Kind;

// Where a storage class stands in an ascending order: nulls, numbers, texts, bytes.
int Puesto(Clase c) {
  // Integer and Real share place 1, so a mixed pair of numbers is not settled by class and goes on
  // to a comparison by value.
  switch (c) {
    case Clase::Null: return 0;
    case Clase::Integer:
    case Clase::Real: return 1;
    case Clase::Text: return 2;
    case Clase::Blob: return 3;
  }
  return 0;
}

int Signo(int c) { return (c > 0) - (c < 0); }

// Compares the common length as unsigned bytes; when that part is equal the shorter text comes
// first, so "ab" stands before "abc" and an empty one before both.
int Bytes(const std::string& a, const std::string& b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return Signo(c);
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

std::uint32_t ValoresDistintos::Id(const ado::RowView& f, int columna) {
  const ado::RowView::Stored s = f.StoredValue(columna);
  // The storage class leads the key, so a text and a blob with the same bytes stay two values.
  // Integer 1 and real 1.0 also get two numbers here; Rangos gives them one shared place later.
  clave_.assign(1, static_cast<char>(s.kind));
  if (s.kind == Clase::Integer)
    clave_.append(reinterpret_cast<const char*>(&s.integer), sizeof s.integer);
  else if (s.kind == Clase::Real)
    clave_.append(reinterpret_cast<const char*>(&s.real), sizeof s.real);
  else
    clave_.append(s.bytes.data(), s.bytes.size());
  // Neighbouring lines often hold the same value: the last one is looked at first.
  if (!valores_.empty() && clave_ == ultima_) return ultimoId_;
  // The size before the append is the index the new entry will have, so a number is at once the
  // map's answer and the position in valores_. Both must grow together, or Valor would return
  // another value.
  auto [it, nuevo] = ids_.try_emplace(clave_, static_cast<std::uint32_t>(valores_.size()));
  if (nuevo) {
    Guardado& g = valores_.emplace_back();
    g.clase = s.kind;
    g.entero = s.integer;
    g.real = s.real;
    g.bytes.assign(s.bytes.data(), s.bytes.size());
    g.valor = f.Value(columna);
  }
  ultima_ = clave_;
  ultimoId_ = it->second;
  return ultimoId_;
}

// Classes with different places are settled by Puesto alone; past that test both sides are of one
// class or are both numbers, which is why the switch looks only at a.clase.
int ValoresDistintos::Comparar(const Guardado& a, const Guardado& b) const {
  const int pa = Puesto(a.clase), pb = Puesto(b.clase);
  if (pa != pb) return pa < pb ? -1 : 1;
  switch (a.clase) {
    case Clase::Null: return 0;
    case Clase::Integer:
    case Clase::Real:
      if (a.clase == Clase::Integer && b.clase == Clase::Integer)
        return a.entero < b.entero ? -1 : (a.entero > b.entero ? 1 : 0);
      if (a.clase == Clase::Real && b.clase == Clase::Real) return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
      // EnteroContraReal takes the whole number first, so the sign is turned when it is on the
      // right: real 2.5 against integer 3 asks for 3 against 2.5, gets 1 and answers -1.
      return a.clase == Clase::Integer ? EnteroContraReal(a.entero, b.real) : -EnteroContraReal(b.entero, a.real);
    case Clase::Text:
      if (orden_ == Orden::Texto) return Signo(ado::CompararTextosUtf8(a.bytes, b.bytes));
      if (orden_ == Orden::Fecha) return Signo(ado::CompararFechasUtf8(a.bytes, b.bytes));
      return Bytes(a.bytes, b.bytes);
    case Clase::Blob: return Bytes(a.bytes, b.bytes);
  }
  return 0;
}

// Sorts the numbers by their values, then walks them and raises the place only where a neighbour
// differs. Values met as 5, 2 and 5.0 have the numbers 0, 1 and 2 and get the places 1, 0 and 1.
std::vector<std::uint32_t> ValoresDistintos::Rangos() const {
  std::vector<std::uint32_t> indices(valores_.size());
  std::iota(indices.begin(), indices.end(), 0u);
  std::sort(indices.begin(), indices.end(),
            [&](std::uint32_t a, std::uint32_t b) { return Comparar(valores_[a], valores_[b]) < 0; });
  std::vector<std::uint32_t> rangos(valores_.size());
  std::uint32_t rango = 0;
  for (std::size_t n = 0; n < indices.size(); ++n) {
    if (n > 0 && Comparar(valores_[indices[n - 1]], valores_[indices[n]]) != 0) ++rango;
    rangos[indices[n]] = rango;
  }
  return rangos;
}

// Numbering starts again from 0, so numbers handed out earlier must not be used afterwards. The
// collation chosen at construction stays.
void ValoresDistintos::clear() {
  valores_.clear();
  ids_.clear();
  ultima_.clear();
  ultimoId_ = 0;
}

std::vector<std::uint32_t> OrdenPorRangos(std::size_t filas, const std::vector<const ValoresDistintos*>& columnas,
                                          const std::function<std::uint32_t(std::size_t c, std::uint32_t fila)>& id) {
  std::vector<std::vector<std::uint32_t>> rangos;
  std::vector<int> anchos;  // the bits each column's places take
  int bits = 0;
  for (const ValoresDistintos* c : columnas) {
    rangos.push_back(c->Rangos());
    const std::uint32_t mayor = rangos.back().empty() ? 0 : *std::max_element(rangos.back().begin(), rangos.back().end());
    anchos.push_back(static_cast<int>(std::bit_width(mayor)));
    // Highest places of 5 and 2 take 3 and 2 bits; a row with places 4 and 1 then packs to 4 * 4 +
    // 1 = 17, which sorts as the pair does.
    bits += anchos.back();
  }
  std::vector<std::uint32_t> orden(filas);
  std::iota(orden.begin(), orden.end(), 0u);
  if (bits <= 64) {
    // The places of a row's values packed into one number, the first column highest.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> claves(filas);
    for (std::uint32_t n = 0; n < filas; ++n) {
      std::uint64_t k = 0;
      for (std::size_t i = 0; i < columnas.size(); ++i)
        // A column of one place takes no bits (a shift by 64 would be undefined).
        if (anchos[i] > 0) k = (k << anchos[i]) | rangos[i][id(i, n)];
      claves[n] = {k, n};
    }
    // The row number is the second half of each pair, so rows with equal keys keep their numbering
    // although std::sort is not stable.
    std::sort(claves.begin(), claves.end());
    for (std::size_t n = 0; n < filas; ++n) orden[n] = claves[n].second;
    return orden;
  }
  // Too many bits for one number: the places are compared column by column, with the same tie rule
  // by row number.
  std::sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      const std::uint32_t ra = rangos[i][id(i, a)], rb = rangos[i][id(i, b)];
      if (ra != rb) return ra < rb;
    }
    return a < b;
  });
  return orden;
}

// A long double holds every 64-bit whole number.
int EnteroContraReal(qint64 entero, double real) {
  const long double x = static_cast<long double>(entero);
  return x < real ? -1 : (x > real ? 1 : 0);
}
