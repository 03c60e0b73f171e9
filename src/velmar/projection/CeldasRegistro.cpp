/*
 * Spreads a record's text over cells of the saved projection rows that the grid leaves free, and
 * joins it again on reading. Saving and reading walk the same ordered list of places, so the same
 * row, column and field counts must keep giving the same list. A reader is built first, then fed
 * its rows, and only then asked for the text.
 */
#include "velmar/projection/CeldasRegistro.h"

#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <algorithm>

namespace CeldasRegistro {

namespace {

// A column's width as the table defines it.
int Ancho(ado::Recordset& rs, int k) {
  return static_cast<int>(std::clamp<long>(rs.Fields().Item(Columna(k)).DefinedSize(), 0, 4000));
}

QString Valor(ado::Recordset& rs, int k) { return vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(Columna(k)))); }

}  // namespace

QString Columna(int k) { return QStringLiteral("COLUMNA%1").arg(k); }

// Counts up from COLUMNA1 and stops at the first number missing, so a column after a gap in the
// numbering is not counted.
int ColumnasDeLaTabla(ado::Recordset& rs) {
  int k = 0;
  while (rs.Fields().Contains(Columna(k + 1))) ++k;
  return k;
}

// The order is part of the stored format: spare columns row by row, then the first header cell,
// then rows 1, 3 and the last but one. With 6 rows, 3 columns and 5 fields that is 12 + 1 + 9 = 22
// places.
QList<QPair<int, int>> Lugares(int filas, int columnas, int campos) {
  QList<QPair<int, int>> lugares;
  for (int r = 0; r < filas; ++r)
    for (int k = columnas + 1; k <= campos; ++k) lugares.append({r, k});
  if (filas > 0 && columnas > 0 && campos > 0) lugares.append({0, 1});
  QList<int> enBlanco;
  for (int r : {1, 3, filas - 2})
    if (r > 0 && r < filas && !enBlanco.contains(r)) enBlanco << r;
  for (int r : enBlanco)
    for (int k = 1; k <= std::min(columnas, campos); ++k) lugares.append({r, k});
  return lugares;
}

std::optional<QHash<QPair<int, int>, QString>> AlGrabar(ado::Recordset& rs, int filas, int columnas,
                                                        const std::function<bool(int, int)>& ocupada,
                                                        const DerechosProyeccion::Registro& registro) {
  QList<QPair<int, int>> lugares;
  QList<int> anchos;
  for (const auto& l : Lugares(filas, columnas, ColumnasDeLaTabla(rs))) {
    // Table columns count from 1 and the grid's from 0, hence the minus one; spare columns lie
    // outside the grid and are not asked about.
    if (l.second <= columnas && ocupada(l.first, l.second - 1)) continue;
    lugares << l;
    anchos << Ancho(rs, l.second);
  }
  const QString texto = DerechosProyeccion::Texto(registro);
  const std::optional<QStringList> trozos = DerechosProyeccion::Trozos(texto, anchos);
  if (texto.isEmpty() || !trozos) return std::nullopt;
  QHash<QPair<int, int>, QString> celdas;
  // Piece i belongs to place i, because places and widths were filtered together.
  for (int i = 0; i < trozos->size(); ++i)
    if (!trozos->at(i).isEmpty()) celdas.insert(lugares.at(i), trozos->at(i));
  return celdas;
}

Leido::Leido(ado::Recordset& rs, int filas, int columnas) : columnas_(columnas) {
  const QList<QPair<int, int>> lugares = Lugares(filas, columnas, ColumnasDeLaTabla(rs));
  for (int i = 0; i < lugares.size(); ++i) {
    porFila_[lugares[i].first].append({lugares[i].second, i});
    anchos_ << Ancho(rs, lugares[i].second);
    valores_ << QString();
  }
}

void Leido::Fila(ado::Recordset& rs, int fila) {
  for (const auto& [k, orden] : porFila_.value(fila)) {
    const QString valor = Valor(rs, k);
    valores_[orden] = valor;
    // Keyed by place, so the pieces come out in writing order whatever order the rows are read in.
    if (DerechosProyeccion::EsTrozo(valor)) trozos_.insert(orden, valor);
  }
  if (fila == 0)
    for (int k : {columnas_ + 1, 1}) {
      if (!rs.Fields().Contains(Columna(k))) continue;
      const QString valor = Valor(rs, k);
      if (!DerechosProyeccion::EsMarcaAnterior(valor)) continue;
      marcaAnterior_ = valor;
      break;
    }
}

namespace {

// The pieces that fill, without a gap, the first of the cells that could take one:
// `hastaElHueco` keeps those before a gap, otherwise a gap leaves none.
QStringList Seguidos(const QMap<int, QString>& trozos, const QList<int>& anchos, const QStringList& valores,
                     bool hastaElHueco) {
  if (trozos.isEmpty()) return {};
  const int minimo = DerechosProyeccion::AnchoMinimo(trozos.first());
  QStringList seguidos;
  int esperado = 0;
  for (auto t = trozos.constBegin(); t != trozos.constEnd(); ++t) {
    // The next cell that could have taken a piece must hold this one.
    while (esperado < t.key() && (anchos[esperado] < minimo || !valores[esperado].isEmpty())) ++esperado;
    if (esperado != t.key()) return hastaElHueco ? seguidos : QStringList();
    seguidos << t.value();
    ++esperado;
  }
  return seguidos;
}

}  // namespace

QString Leido::Texto() const { return DerechosProyeccion::Unir(Seguidos(trozos_, anchos_, valores_, false)); }

QString Leido::Comienzo() const { return DerechosProyeccion::Unir(Seguidos(trozos_, anchos_, valores_, true)); }

bool EsDelRegistro(const QString& valor) {
  return DerechosProyeccion::EsTrozo(valor) || DerechosProyeccion::EsMarcaAnterior(valor);
}

}  // namespace CeldasRegistro
