#include "velmar/definition/RecalcularSaldos.h"

#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/AsignarAsiento.h"

namespace KtVelmRp {

void RecalcularSaldos(const QList<AlmacenVelmar::FilaSaldos>& filas, const CuentasDefinicion& cuentas,
                      const QStringList& Periodos, const std::vector<FilaControl>& controles) {
  // The balances each period in course lands on: a text listed twice in the header
  // receives its amounts in both.
  QList<QList<int>> destinos(12);
  for (int p = 0; p < 12 && p < Periodos.size(); ++p)
    for (int n = 0; n < 12 && n < Periodos.size(); ++n)
      if (!Periodos[p].isEmpty() && Periodos[n].compare(Periodos[p], Qt::CaseInsensitive) == 0) destinos[p] << n;

  QList<SaldosVelmar> saldos(filas.size());
  for (const FilaControl& c : controles) {
    const Currency firmado = c.Debe ? c.Importe : -c.Importe;
    SaldosVelmar& s = saldos[cuentas.Destino(c.Fila)];
    for (int n : destinos.value(c.Periodo)) s[n] += firmado;
  }
  AlmacenVelmar::EscribirSaldos(filas, saldos);
}

}  // namespace KtVelmRp
