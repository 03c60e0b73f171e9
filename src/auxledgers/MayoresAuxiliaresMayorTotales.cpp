// The general ledger's totals in another currency, every line divided by its own rate
// first: summed by the engine where it can, from the kept lines where they are, or
// walked by the program; and an account's totals of the period from its kept lines.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

#include "data/ValoresSql.h"

#include <QSet>

using MayorInterno::Convertir;
using ValoresLeidos::Importe;
using ValoresLeidos::TextoColumna;

// The totals of the run's accounts in the currency Moneda: every line divided by
// its own rate first.
void MayoresAuxiliares::CorridaMayor::LeerSumasEnMoneda() {
  // Lines without an amount were counted in the book currency's read.
  QHash<QString, long> sinImportes;
  for (auto it = sumas.cbegin(); it != sumas.cend(); ++it) sinImportes.insert(it.key(), it->sinImporte);
  const QHash<QString, Sumas> enLibro = std::exchange(sumas, {});
  // Every rate is looked up before the lines are walked, so that the walk sends no
  // statement of its own. The lines' values: the accounts' list's, then the
  // period's last day.
  const QString lineas = QStringLiteral(" FROM (") + ListaCuentas() +
                         QStringLiteral(") L INNER JOIN MV_ASIENTOS ON MV_ASIENTOS.CUENTA = L.CUENTA WHERE ") +
                         HastaRecorriendo() + QStringLiteral(" AND [DEBE-HABER] IN ('D', 'H') AND (ESRESUMEN = 0)");
  const QList<Variant> valoresLineas = ValoresListaCuentas() << d2;
  // The rate rows of the run's accounts' lines, in one read of the lines; a line
  // that names none keeps its amount, with nothing to look up.
  QSet<QString> delaLista;
  for (const QString& c : std::as_const(lista)) delaLista.insert(Clave(c));
  QHash<QString, std::pair<Variant, Currency>> tasasLeidas;  // by the identifier as stored
  Recorrer(QStringLiteral("SELECT DISTINCT ID_Cotiz, CUENTA FROM MV_ASIENTOS WHERE ID_Cotiz IS NOT NULL AND ") +
               HastaRecorriendo() + QStringLiteral(" AND [DEBE-HABER] IN ('D', 'H') AND (ESRESUMEN = 0) ") +
               condicion,
           QList<Variant>{d2} + parametrosCondicion, [&](const QList<Variant>& f) {
             if (!delaLista.contains(Clave(Utilidades::NoNuloTexto(f[1])))) return true;
             tasasLeidas.insert(ValoresSql::Texto(f[0]), {f[0], Tasa(f[0])});
             return true;
           });
  if (p.Abandonado()) return;
  if (GuardarTasas(tasasLeidas)) {
    // With the period's lines kept, converted, each account's totals of the period
    // are summed from them; only the lines before the period are read for theirs.
    OrdenarLineas();
    if (p.Abandonado()) return;
    if (lineasOrdenadas) {
      totalesDeLineas = SumasEnMonedaDeUnaVez(enLibro, true);
      if (!totalesDeLineas) Desistir();
    }
    // A refused read of the earlier lines leaves the lines to the program's walk.
    if (totalesDeLineas || (tasasEnTabla && SumasEnMonedaDeUnaVez(enLibro, false))) {
      for (auto it = sumas.begin(); it != sumas.end(); ++it) it->sinImporte = sinImportes.value(it.key());
      return;
    }
  }
  sumas.clear();
  RecorrerSinSentencias(
           QStringLiteral("SELECT L.CUENTA, CASE WHEN FECHA < ? THEN 0 ELSE 1 END, "
                          "CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE 0 END, IMPORTE, ID_Cotiz") +
               lineas,
           Desde(1, valoresLineas), [&](const QList<Variant>& f) {
             p.Paso([&] {
               const Currency convertido = Convertir(Importe(f[3]), Tasa(f[4]));
               Sumas& s = sumas[Clave(Utilidades::NoNuloTexto(f[0]))];
               const bool enPeriodo = f[1].ToLong() != 0;
               if (f[2].ToLong() != 0)
                 (enPeriodo ? s.debePeriodo : s.debeAnterior) += convertido;
               else
                 (enPeriodo ? s.haberPeriodo : s.haberAnterior) += convertido;
             });
             return true;
           });
}

// The currency totals summed by the engine, each line converted by its own rate
// and the converted amounts added exactly, for every account the condition lets
// through (those outside the run's list are never asked for); false, with nothing
// kept, where a line cannot be converted: the program's walk then reports it.
// A line without a rate keeps its amount, so the totals are those of the book
// currency (`enLibro`, the same lines read through the account index) with what
// converting changes on the lines that name a rate: only those are read, in the
// journal's own order (the rate row is not in the account index, and walking that
// index would fetch every line from another page), each with its amount both
// converted and as it stands, summed exactly and told apart in the program.
// The reads in another currency take nearly every line of the journal: the
// embedded engine walks its table faster than it looks each line up from the date
// index, so there the date is kept off the index (the unary plus keeps the
// column's collation). The period's last day is bound.
QString MayoresAuxiliares::CorridaMayor::HastaRecorriendo() const {
  return cn.HasProgramFunctions() ? QStringLiteral("+FECHA <= ?") : QStringLiteral("FECHA <= ?");
}

// `soloAnteriores`: only the lines before the period are read (through the date
// index: the period's totals come from elsewhere).
bool MayoresAuxiliares::CorridaMayor::SumasEnMonedaDeUnaVez(const QHash<QString, Sumas>& enLibro, bool soloAnteriores) {
  QStringList columnas;
  for (const char* cuando : {"FECHA < ? AND [DEBE-HABER] = 'D'", "FECHA < ? AND [DEBE-HABER] <> 'D'",
                             "FECHA >= ? AND [DEBE-HABER] = 'D'", "FECHA >= ? AND [DEBE-HABER] <> 'D'"})
    for (const QString& importe : {ImporteDeLinea(), QStringLiteral("IMPORTE")})
      columnas << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(QString::fromLatin1(cuando), importe);
  // Each column compares with the period's first day; then its last day, then the condition.
  const QString sql = QStringLiteral("SELECT CUENTA, ") + columnas.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM MV_ASIENTOS INNER JOIN ") + TablaTasas() +
                      QStringLiteral(" ON TM_ID = MV_ASIENTOS.ID_Cotiz WHERE ") +
                      (soloAnteriores ? QStringLiteral("FECHA < ?") : HastaRecorriendo()) +
                      QStringLiteral(" AND [DEBE-HABER] IN ('D', 'H') AND (ESRESUMEN = 0) ") +
                      condicion + QStringLiteral(" GROUP BY +CUENTA");
  sumas = enLibro;
  try {
    cn.ForEachRow(sql,
                  Desde(static_cast<int>(columnas.size()),
                        QList<Variant>{soloAnteriores ? d1 : d2} + parametrosCondicion),
                  [&](const QList<Variant>& f) {
      Sumas& s = sumas[Clave(Utilidades::NoNuloTexto(f[0]))];
      Currency* totales[] = {&s.debeAnterior, &s.haberAnterior, &s.debePeriodo, &s.haberPeriodo};
      for (int i = 0; i < 4; ++i) *totales[i] += Importe(f[1 + 2 * i]) - Importe(f[2 + 2 * i]);
    });
  } catch (...) {
    cn.Errors().Clear();
    tasasEnTabla = false;
    sumas.clear();
    return false;
  }
  return true;
}

// The account's debits and credits within the period, from its kept lines.
void MayoresAuxiliares::CorridaMayor::TotalesDeLineas() {
  debe = haber = Currency();
  RecorrerSinSentencias(QStringLiteral("SELECT SUM(CASE WHEN LADO = 1 THEN TOTAL ELSE 0 END), "
                                       "SUM(CASE WHEN LADO = 2 THEN TOTAL ELSE 0 END) FROM ") +
                            TablaLineas() + QStringLiteral(" WHERE rowid BETWEEN ? AND ? AND CUENTA = ?"),
                        {Variant(primeraLinea), Variant(ultimaLinea), TextoColumna(cuenta.trimmed())},
                        [&](const QList<Variant>& f) {
                          debe = Importe(f[0]);
                          haber = Importe(f[1]);
                          return false;
                        });
}
