// The cost-centre lines of a run, held by the numbers of their values and put in
// the ledger's order here: the engine then reads the table once, in its own order,
// where a read sorted by the engine would walk an index and look each line up.
#include "auxledgers/MayoresAuxiliaresCentrosCostoInterno.h"

namespace centros_costo {

LineasCentros::LineasCentros() {
  using O = ValoresDistintos::Orden;
  // The collations of the table's columns: codes and texts by the program's text
  // order, the date by its date order, the numbers' columns (and any text one of
  // them holds) byte by byte.
  const O orden[LineaLeida::kColumnas] = {O::Texto,   O::Texto,   O::Fecha, O::Binario, O::Binario,
                                          O::Texto,   O::Binario, O::Texto, O::Binario, O::Texto};
  for (O o : orden) columnas_.emplace_back(o);
}

const LineaLeida& LineasCentros::Agregar(const ado::RowView& f) {
  LineaLeida& l = lineas_.Nuevo();
  for (int c = 0; c < LineaLeida::kColumnas; ++c) l.valor[c] = columnas_[static_cast<std::size_t>(c)].Id(f, c);
  return l;
}

void LineasCentros::Ordenar() {
  // The columns compared, in turn; the fiscal year last, the order read after it.
  static constexpr int kOrden[] = {LineaLeida::kCcosto,  LineaLeida::kCuenta,    LineaLeida::kFecha,
                                   LineaLeida::kAsiento, LineaLeida::kSecuencia, LineaLeida::kMes,
                                   LineaLeida::kTipo,    LineaLeida::kPeriodo};
  std::vector<const ValoresDistintos*> columnas;
  for (int c : kOrden) columnas.push_back(&Columna(c));
  orden_ = OrdenPorRangos(lineas_.size(), columnas,
                          [&](std::size_t c, std::uint32_t n) { return lineas_[n].valor[kOrden[c]]; });
}

void LineasCentros::clear() {
  for (ValoresDistintos& c : columnas_) c.clear();
  lineas_.clear();
  orden_.clear();
}

}  // namespace centros_costo
