// The journal lines the cost-centre ledger's rows take their texts from, read once
// for the run, a register type at a time.
#include "auxledgers/MayoresAuxiliaresCentrosCostoInterno.h"

#include "data/ValoresDistintos.h"
#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"

#include <algorithm>
#include <string>

namespace centros_costo {

std::uint32_t Textos::Id(const QString& texto) {
  if (texto.isNull()) return 0;
  const auto it = ids_.constFind(texto);
  if (it != ids_.constEnd()) return *it;
  const auto id = static_cast<std::uint32_t>(textos_.size());
  textos_.append(texto);
  ids_.insert(texto, id);
  return id;
}

void Textos::clear() {
  textos_ = {QString()};
  ids_.clear();
}

void DiarioDelEjercicio::clear() {
  tipos_.clear();
  textos_.clear();
}

DiarioDelEjercicio::Asiento DiarioDelEjercicio::Buscar(ado::Connection& cn, const QString& ejercicio,
                                                       const QString& tipo, double mes, double numero) {
  auto suyo = tipos_.find(tipo);
  if (suyo == tipos_.end()) {
    auto leido = std::make_unique<DeTipo>();
    Leer(cn, ejercicio, tipo, *leido);
    // Kept only once read whole: a read that failed is made again on the next try.
    // Held where it was made: the entries handed out point at its lines.
    suyo = tipos_.emplace(tipo, std::move(leido)).first;
  }
  const DeTipo& d = *suyo->second;
  const auto a = d.asientos.find({mes, numero});
  if (a == d.asientos.end()) return {};
  return {&d.lineas, a->second.first, a->second.second};
}

namespace {

using Guardado = ado::RowView::Stored;

// An entry's month or number as stored: a whole or a floating number (text and
// null ones name no entry).
struct Numero {
  union {
    qint64 entero;
    double real;
  };
  bool esEntero = true;
  static Numero De(const Guardado& g) {
    Numero n;
    n.esEntero = g.kind == Guardado::Kind::Integer;
    if (n.esEntero)
      n.entero = g.integer;
    else
      n.real = g.real;
    return n;
  }
  // As the engine compares them: by value, exactly.
  int Comparar(const Numero& o) const {
    if (esEntero && o.esEntero) return entero < o.entero ? -1 : (entero > o.entero ? 1 : 0);
    if (!esEntero && !o.esEntero) return real < o.real ? -1 : (real > o.real ? 1 : 0);
    return esEntero ? EnteroContraReal(entero, o.real) : -EnteroContraReal(o.entero, real);
  }
};

// A line's month and number as stored, kept where they differ from its entry's
// first line's (numbers past a double's exact whole numbers that meet as doubles).
struct Exacta {
  Numero mes, numero;
  int Comparar(const Exacta& o) const {
    const int c = mes.Comparar(o.mes);
    return c != 0 ? c : numero.Comparar(o.numero);
  }
};

// The text of a column through the number it is kept by: lines read one after
// another mostly repeat a column's text (an entry's voucher, a journal's detail),
// so the last stored text of each column is named without a look-up.
struct Ultimo {
  std::string bytes;
  std::uint32_t id = 0;
  bool hay = false;  // the last value was a text, its bytes kept
  template <class Texto>
  std::uint32_t Id(Textos& textos, const ado::RowView& f, int columna, Texto texto) {
    const Guardado g = f.StoredValue(columna);
    const bool comoTexto = g.kind == Guardado::Kind::Text;
    if (hay && comoTexto && bytes == g.bytes) return id;
    id = textos.Id(texto(f.Text(columna)));
    hay = comoTexto;
    if (comoTexto) bytes.assign(g.bytes.data(), g.bytes.size());
    return id;
  }
};

// The same for a column of few texts met in any order (the accounts): each stored
// text is looked up by its bytes, without a text made for it.
struct Conocidos {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids;
  template <class Texto>
  std::uint32_t Id(Textos& textos, const ado::RowView& f, int columna, Texto texto) {
    const Guardado g = f.StoredValue(columna);
    if (g.kind != Guardado::Kind::Text) return textos.Id(texto(f.Text(columna)));
    if (const auto it = ids.find(g.bytes); it != ids.end()) return it->second;
    const std::uint32_t id = textos.Id(texto(f.Text(columna)));
    ids.emplace(std::string(g.bytes), id);
    return id;
  }
};

QString SinBlancosFinales(QString t) {
  qsizetype largo = t.size();
  while (largo > 0 && t.at(largo - 1) == QLatin1Char(' ')) --largo;
  if (largo < t.size()) t.truncate(largo);
  return t;
}

// What a read of a type's lines learns of its entries, besides the lines.
struct Lectura {
  struct Entrada {
    Exacta primera;
    std::uint32_t lineas = 0;
    bool mezclada = false;  // some line's month or number differs from the first's as stored
  };
  std::vector<Entrada> entradas;
  std::vector<std::uint32_t> entradaDe;                 // of each line read
  std::unordered_map<std::uint32_t, Exacta> distintas;  // by line read
};

// Each entry's lines together, entries in the order first met: where the table
// holds them so already (as written, an entry's lines follow each other) nothing
// moves; otherwise each line goes to its place, swapped along its cycle. `asientos`
// takes each entry's first line and count in place of its number.
template <class Asientos>
void Juntar(Lectura& r, EnBloques<LineaDiario>& lineas, Asientos& asientos) {
  std::vector<std::uint32_t> inicio(r.entradas.size());
  for (std::uint32_t e = 0, desde = 0; e < r.entradas.size(); ++e) {
    inicio[e] = desde;
    desde += r.entradas[e].lineas;
  }
  const bool juntas = std::is_sorted(r.entradaDe.begin(), r.entradaDe.end());
  std::vector<std::uint32_t>& destino = r.entradaDe;  // where each line read goes
  {
    std::vector<std::uint32_t> siguiente = inicio;
    for (std::uint32_t& e : destino) e = siguiente[e]++;
  }
  if (!r.distintas.empty()) {
    std::unordered_map<std::uint32_t, Exacta> movidas;
    for (const auto& [n, x] : r.distintas) movidas.emplace(destino[n], x);
    r.distintas.swap(movidas);
  }
  if (!juntas)
    for (std::uint32_t n = 0; n < destino.size(); ++n)
      while (destino[n] != n) {
        std::swap(lineas[n], lineas[destino[n]]);
        std::swap(destino[n], destino[destino[n]]);
      }
  std::vector<std::uint32_t>().swap(r.entradaDe);
  for (auto& [clave, lugar] : asientos) {
    const std::uint32_t e = lugar.first;
    const Lectura::Entrada& x = r.entradas[e];
    lugar = {inicio[e], x.lineas};
    if (!x.mezclada) continue;
    // The index gives an entry's lines by month and number as stored, then as written.
    std::vector<std::pair<Exacta, LineaDiario>> suyas;
    for (std::uint32_t n = inicio[e]; n < inicio[e] + x.lineas; ++n) {
      const auto d = r.distintas.find(n);
      suyas.emplace_back(d == r.distintas.end() ? x.primera : d->second, lineas[n]);
    }
    std::stable_sort(suyas.begin(), suyas.end(),
                     [](const auto& a, const auto& b) { return a.first.Comparar(b.first) < 0; });
    for (std::uint32_t k = 0; k < x.lineas; ++k) lineas[inicio[e] + k] = suyas[k].second;
  }
}

}  // namespace

// The type's lines of the fiscal year, each entry's together, in the order a read of
// the entry alone by the journal's entry index gives them: by month and number as
// stored, then as written. The suite's journal has no column of its own to order
// them by. On the embedded engine the lines are read in the table's own order (the
// unary plus keeps the year and the type off the entry index, and keeps their
// collation) and gathered by entry here: the run reads most of the year's journal,
// and walking the index would look each line up in the table.
void DiarioDelEjercicio::Leer(ado::Connection& cn, const QString& ejercicio, const QString& tipo, DeTipo& suyo) {
  const QString columnas = QStringLiteral(
      "SELECT a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.CUENTA, a.SECUENCIA, a.DETALLE, a.TC, a.SUCURSAL, a.NUMERO, "
      "a.LETRA FROM MV_ASIENTOS a WHERE ");
  const QString sql = cn.HasProgramFunctions()
                          ? columnas + QStringLiteral("+a.PERIODO = ? AND +a.TIPO_REG = ?")
                          : columnas + QStringLiteral("a.PERIODO = ? AND a.TIPO_REG = ? "
                                                      "ORDER BY a.MES_OPERATIVO, a.[NUMERO ASIENTO]");
  Ultimo columnas_[5];
  Conocidos cuentas;
  Lectura r;
  auto& entradas = r.entradas;
  std::pair<double, double> ultima;
  std::uint32_t actual = 0;
  // Each entry's number among those read while the lines are read; its first line
  // and how many it has once they are gathered.
  auto& numeros = suyo.asientos;
  cn.ForEachRowView(sql, {Variant(ejercicio), Variant(tipo)}, [&](const ado::RowView& f) {
    if (f.StoredValue(2).kind == Guardado::Kind::Null) return;  // an account that is null equals none
    // The entry's keys are whole numbers: one kept as a text equals no number the
    // lines name.
    const Variant mes = f.Value(0), numero = f.Value(1);
    if (mes.IsNull() || numero.IsNull() || mes.Type() == VarType::String || numero.Type() == VarType::String) return;
    const std::pair<double, double> clave(mes.ToDouble(), numero.ToDouble());
    const Exacta exacta{Numero::De(f.StoredValue(0)), Numero::De(f.StoredValue(1))};
    if (entradas.empty() || clave != ultima) {
      auto [it, nueva] = numeros.try_emplace(clave, static_cast<std::uint32_t>(entradas.size()), 0u);
      if (nueva) entradas.push_back({exacta, 0, false});
      ultima = clave;
      actual = it->second.first;
    }
    Lectura::Entrada& e = entradas[actual];
    ++e.lineas;
    const auto n = static_cast<std::uint32_t>(suyo.lineas.size());
    if (e.primera.Comparar(exacta) != 0) {
      e.mezclada = true;
      r.distintas.emplace(n, exacta);
    }
    r.entradaDe.push_back(actual);
    LineaDiario& d = suyo.lineas.Nuevo();
    d.cuenta = cuentas.Id(textos_, f, 2, [](QString t) { return SinBlancosFinales(std::move(t)); });
    const Variant secuencia = f.Value(3);
    if (secuencia.IsNull() || secuencia.IsEmpty()) {
      d.rangoSecuencia = 0;
    } else if (secuencia.Type() == VarType::String) {
      d.rangoSecuencia = 2;
      d.secuenciaTexto = textos_.Id(secuencia.ToString());
    } else {
      d.rangoSecuencia = 1;
      d.secuencia = secuencia.ToDouble();
    }
    const auto igual = [](QString t) { return t; };
    d.detalle = columnas_[0].Id(textos_, f, 4, igual);
    d.tc = columnas_[1].Id(textos_, f, 5, igual);
    d.sucursal = columnas_[2].Id(textos_, f, 6, igual);
    d.numero = columnas_[3].Id(textos_, f, 7, igual);
    d.letra = columnas_[4].Id(textos_, f, 8, igual);
  });
  Juntar(r, suyo.lineas, numeros);
}

}  // namespace centros_costo
