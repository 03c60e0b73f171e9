#pragma once
// Last stage of the balance rebuild: the twelve balances of a definition's rows of
// [MA_VELM-DETALLE], summed in memory from the run's control rows and written once
// per row.
#include "platform/util/Currency.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <vector>

class CuentasDefinicion;
namespace AlmacenVelmar {
struct FilaSaldos;
}

// A control row as the run keeps it until it writes: the texts it repeats are
// numbers into a table of texts, so a year of them stays small.
struct FilaControl {
  QDateTime Fecha;
  Currency Importe;
  Currency Diferencia;
  std::int32_t Numero = 0;
  std::int32_t Fila = 0;     // the definition row (group and subgroup names)
  std::int32_t Cuenta = 0;   // the account as the line holds it
  std::int32_t TipoReg = 0;
  std::uint8_t Mes = 0;
  std::uint8_t Periodo = 0;  // 0 to 11: the period in course
  bool Debe = false;
  bool ConDiferencia = false;
};

namespace KtVelmRp {

// Periodos: the twelve period texts of the definition's header, trimmed (empty where
// the header has none). Balance n of a row is the sum of its control rows of the
// period text Periodos(n), "D" rows added and the others subtracted; a control row
// lands on the first row of its names and account. Every row of the definition is
// written, so rows without control rows end at 0. Raises on a failed write.
void RecalcularSaldos(const QList<AlmacenVelmar::FilaSaldos>& filas, const CuentasDefinicion& cuentas,
                      const QStringList& Periodos, const std::vector<FilaControl>& controles);

}  // namespace KtVelmRp
