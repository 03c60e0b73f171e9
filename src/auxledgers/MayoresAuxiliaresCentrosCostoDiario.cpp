// The journal lines the cost-centre ledger's rows take their texts from, read once
// for the run, a register type at a time.
#include "auxledgers/MayoresAuxiliaresCentrosCostoInterno.h"

#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"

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
    DeTipo leido;
    Leer(cn, ejercicio, tipo, leido);
    // Kept only once read whole: a read that failed is made again on the next try.
    // Moved in: a copy would hold the year's lines twice.
    suyo = tipos_.emplace(tipo, std::move(leido));
  }
  const auto a = suyo->asientos.find({mes, numero});
  if (a == suyo->asientos.end()) return {};
  return {suyo->lineas.data() + a->second.first, a->second.second};
}

// The type's lines of the fiscal year, entry after entry, each entry's in the order
// of its rows, as a read of the entry alone gives them: the journal's entry index
// walks them so; the suite's journal has no column of its own to order them by.
void DiarioDelEjercicio::Leer(ado::Connection& cn, const QString& ejercicio, const QString& tipo, DeTipo& suyo) {
  const QString sql = QStringLiteral(
      "SELECT a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.CUENTA, a.SECUENCIA, a.DETALLE, a.TC, a.SUCURSAL, a.NUMERO, "
      "a.LETRA FROM MV_ASIENTOS a WHERE a.PERIODO = ? AND a.TIPO_REG = ? "
      "ORDER BY a.MES_OPERATIVO, a.[NUMERO ASIENTO]");
  QString cuenta;
  // Lines read one after another mostly repeat a column's text (an entry's voucher,
  // a journal's detail): the last text of each column is named without a look-up.
  struct Ultimo {
    QString texto;
    std::uint32_t id = 0;
    bool hay = false;
    std::uint32_t Id(Textos& textos, const QString& leido) {
      // Equal texts alone are not enough: a null and an empty text are told apart.
      if (!hay || leido.isNull() != texto.isNull() || leido != texto) {
        id = textos.Id(leido);
        texto = leido;
        hay = true;
      }
      return id;
    }
  } columnas[6];
  std::pair<double, double> ultimo;
  std::uint32_t* cuantas = nullptr;  // of the entry being read
  cn.ForEachRowView(sql, {Variant(ejercicio), Variant(tipo)}, [&](const ado::RowView& f) {
    const Variant cuentaLeida = f.Value(2);
    if (cuentaLeida.IsNull()) return;  // an account that is null equals none
    // The entry's keys are whole numbers: one kept as a text equals no number the
    // lines name.
    const Variant mes = f.Value(0), numero = f.Value(1);
    if (mes.IsNull() || numero.IsNull() || mes.Type() == VarType::String || numero.Type() == VarType::String) return;
    const std::pair<double, double> clave(mes.ToDouble(), numero.ToDouble());
    const auto n = static_cast<std::uint32_t>(suyo.lineas.size());
    if (!cuantas || clave != ultimo) {
      auto [a, nuevo] = suyo.asientos.try_emplace(clave, n, 0);
      // Keys of one value come together in the read's order; should another form of
      // the same number come apart from them, its lines are no entry's.
      if (!nuevo) return;
      ultimo = clave;
      cuantas = &a->second.second;
    }
    ++*cuantas;
    cuenta = ValoresSql::Texto(cuentaLeida);
    qsizetype largo = cuenta.size();
    while (largo > 0 && cuenta.at(largo - 1) == QLatin1Char(' ')) --largo;
    if (largo < cuenta.size()) cuenta.truncate(largo);
    LineaDiario& d = suyo.lineas.emplace_back();
    d.cuenta = columnas[5].Id(textos_, cuenta);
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
    d.detalle = columnas[0].Id(textos_, f.Text(4));
    d.tc = columnas[1].Id(textos_, f.Text(5));
    d.sucursal = columnas[2].Id(textos_, f.Text(6));
    d.numero = columnas[3].Id(textos_, f.Text(7));
    d.letra = columnas[4].Id(textos_, f.Text(8));
  });
}

}  // namespace centros_costo
