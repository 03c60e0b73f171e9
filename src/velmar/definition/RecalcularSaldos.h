#pragma once
// Last stages of the balance rebuild: the run's control rows kept until they are
// written, and the twelve balances of a definition's rows of [MA_VELM-DETALLE],
// summed as the rows are worked out and written once per row.
#include "platform/util/Currency.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdint>
#include <functional>
#include <vector>

// A control row as the run keeps it until it writes: the texts it repeats are
// numbers into a table of texts, so a month of them stays small.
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

// The control rows of a run, kept in a temporary file until the run writes them: a
// year of a large journal stays out of memory, and the database is locked for writing
// only for the writes at the end. Dates are kept as the journal gives them (local).
class ControlesPendientes {
 public:
  // Raises VbError when the temporary folder takes no file.
  ControlesPendientes();
  // Adds rows after those kept. Raises VbError on a failed write, keeping none of
  // them, so the same rows may be added again.
  void Agregar(const std::vector<FilaControl>& filas);
  // Hands the rows back in the order added, at most `lote` at a time.
  void Recorrer(std::size_t lote, const std::function<void(const std::vector<FilaControl>&)>& hacer);
  std::size_t Cantidad() const { return cantidad_; }
  // Forgets every row kept, so that a run started again adds its rows from the first.
  void Vaciar() { cantidad_ = 0; }

 private:
  [[noreturn]] void Fallo(long numero) const;

  QTemporaryFile archivo_;
  std::size_t cantidad_ = 0;
};

namespace KtVelmRp {

// What the control rows add to a row's balance n is summed by period in course:
// Sumas[row][p] holds the control rows of period in course p landing on the row ("D"
// rows added, the others subtracted). Periodos: the twelve period texts of the
// definition's header, trimmed (empty where the header has none). Balance n of a row
// is the sum of its periods in course whose text is Periodos(n): a text listed twice
// in the header receives its amounts in both. Every row of the definition is written,
// so rows without control rows end at 0. Raises on a failed write.
void RecalcularSaldos(const QList<AlmacenVelmar::FilaSaldos>& filas, const QStringList& Periodos,
                      const QList<SaldosVelmar>& Sumas);
// The twelve balances of each of `filas` rows that RecalcularSaldos writes.
QList<SaldosVelmar> SaldosDeFilas(qsizetype filas, const QStringList& Periodos, const QList<SaldosVelmar>& Sumas);

}  // namespace KtVelmRp
