// The general ledger's period lines read once, sorted by account and the order of
// the rows, and kept in a table of the connection; the statement that writes an
// account's movement rows from them.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

#include "platform/util/ErroresIgnorados.h"

#include <numeric>

QStringList MayoresAuxiliares::CorridaMayor::ColumnasLinea() {
  QStringList columnas;
  for (int i = 0; i < kValoresDeLinea; ++i) columnas << QStringLiteral("L%1").arg(i);
  return columnas;
}

void MayoresAuxiliares::CorridaMayor::OrdenarLineas() {
  lineasOrdenadas = false;
  const qint64 lineasDelPeriodo = std::accumulate(lineasDeLista.cbegin(), lineasDeLista.cend(), qint64{0});
  if (!EsMayor || !SaldoDelPrograma() || (conMoneda && !tasasEnTabla) || (CtaPorAplicacion && !CtaPorVto) ||
      MayoresAuxiliares::MayorFilaAFila() || lineasDelPeriodo < MayoresAuxiliares::MayorLineasParaOrdenar() ||
      !Escribiendo())
    return;
  const QString columnas = ColumnasLinea().join(QStringLiteral(", "));
  // The accounts will not read the journal: the larger cache has no more use, and
  // the engine's sorter holds as much in memory as the cache would.
  cache.Devolver();
  const QString importe = ImporteDeLinea();
  long guardadas = 0;
  try {
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + TablaLineas());
    // No declared types: every value is kept as the line's statement gave it. A new
    // table numbers its rows from 1 in the order they are written.
    cn.Execute(QStringLiteral("CREATE TEMP TABLE ") + TablaLineas() + QStringLiteral(" (CUENTA COLLATE TEXTO, ") +
               columnas + QStringLiteral(", NETO, LADO, TOTAL)"));
    // The unary plus keeps the account off its index (and keeps its collation): the
    // lines are read in the journal's order and sorted once, by the engine's sorter
    // (a LIMIT would have it keep them in a tree instead).
    // Each line's side and amount as the totals take them: debits and credits
    // apart, others in neither; an amount converted only where the line names a
    // rate row.
    cn.Execute(QStringLiteral("INSERT INTO ") + TablaLineas() + QStringLiteral(" (CUENTA, ") + columnas +
                   QStringLiteral(", NETO, LADO, TOTAL) SELECT CUENTA, ") +
                   ValoresDeLinea(importe).join(QStringLiteral(", ")) + QStringLiteral(", ") + Neto(importe) +
                   QStringLiteral(", CASE WHEN [DEBE-HABER] = 'D' THEN 1 WHEN [DEBE-HABER] = 'H' THEN 2 ELSE 0 END, ") +
                   (tasasEnTabla ? QStringLiteral("CASE WHEN TM_ID IS NULL THEN IMPORTE ELSE %1 END").arg(importe)
                                 : QStringLiteral("IMPORTE")) +
                   QStringLiteral(" FROM MV_ASIENTOS") + UnirTasas() +
                   QStringLiteral(" WHERE ") + Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ") + condicion +
                   QStringLiteral(" ORDER BY +CUENTA, ") + Orden(),
               QList<Variant>{d1, d2} + parametrosCondicion, &guardadas);
  } catch (...) {
    cn.Errors().Clear();
    guardadas = -1;
  }
  if (guardadas != lineasDelPeriodo) {
    Desistir();
    return;
  }
  lineasOrdenadas = true;
}

// The accounts read the journal after all, through the larger cache.
void MayoresAuxiliares::CorridaMayor::Desistir() {
  DejarLineas();
  cache.Ampliar();
}

// The kept lines go as the accounts end; a table that cannot be dropped goes with
// the connection.
void MayoresAuxiliares::CorridaMayor::DejarLineas() {
  lineasOrdenadas = false;
  totalesDeLineas = false;
  try {
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + TablaLineas());
  } catch (...) {
    cn.Errors().Clear();
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

// An account's movement rows from its kept lines, in their order; the account is
// compared too, so that no other account's line is ever written under it.
QString MayoresAuxiliares::CorridaMayor::SentenciaDesdeLineasOrdenadas() const {
  return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
         ColumnasDeMovimiento(ColumnasLinea(), QStringLiteral("SALDO_ACUMULADO_(?, ?, NETO)")) +
         QStringLiteral("FROM (SELECT * FROM ") + TablaLineas() +
         QStringLiteral(" WHERE rowid BETWEEN ? AND ? AND CUENTA = ? ORDER BY rowid LIMIT -1 OFFSET 0) LINEAS");
}
