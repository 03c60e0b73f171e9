// The general ledger's accounts and rates: the accounts of the run with their totals
// in the book currency, and the rates of another currency, looked up by the program
// and kept in a table of the connection where the engine converts the lines itself.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

#include "data/ValoresSql.h"

using ValoresLeidos::Importe;

// The rate of a line: 1 in the book currency, else the rate its row gives.
Currency MayoresAuxiliares::CorridaMayor::Tasa(const Variant& idCotiz) {
  if (!conMoneda) return Currency::FromInt(1);
  const QString id = ValoresSql::Texto(idCotiz).trimmed();
  const auto it = tasas.constFind(id);
  if (it != tasas.constEnd()) return *it;
  const Currency tasa = k.ObtieneCotizacion(Variant(id), Moneda);
  tasas.insert(id, tasa);
  return tasa;
}

// The accounts the run chooses, as a query: those with lines in the period that
// the condition lets through. Its values: the period's ends, then the condition's.
QString MayoresAuxiliares::CorridaMayor::ListaCuentas() const {
  return QStringLiteral("SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE ") + Periodo() +
         QStringLiteral(" AND (ESRESUMEN = 0) ") + condicion;
}

// `veces` copies of the period's first day, then `siguen`.
QList<Variant> MayoresAuxiliares::CorridaMayor::Desde(int veces, const QList<Variant>& siguen) const {
  QList<Variant> v;
  for (int i = 0; i < veces; ++i) v << d1;
  return v + siguen;
}

// The accounts of the run in account order and their totals in the book currency,
// in one grouped read over the journal's account index: those with lines in the
// period (or, before an opening-only run, up to its first day) that the
// condition lets through.
void MayoresAuxiliares::CorridaMayor::LeerCuentas(bool soloApertura) {
  sumas.clear();
  lista.clear();
  lineasDeLista.clear();
  RecorrerSinSentencias(QStringLiteral("SELECT CUENTA, "
                                       "SUM(CASE WHEN FECHA < ? AND [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END), "
                                       "SUM(CASE WHEN FECHA < ? AND [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END), "
                                       "SUM(CASE WHEN FECHA >= ? AND [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END), "
                                       "SUM(CASE WHEN FECHA >= ? AND [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END), "
                                       "SUM(CASE WHEN FECHA >= ? AND IMPORTE IS NULL THEN 1 ELSE 0 END), "
                                       "SUM(CASE WHEN FECHA >= ? THEN 1 ELSE 0 END) "
                                       "FROM MV_ASIENTOS WHERE FECHA <= ? AND (ESRESUMEN = 0) ") +
                            condicion + QStringLiteral(" GROUP BY CUENTA ORDER BY CUENTA"),
                        Desde(6, QList<Variant>{soloApertura ? d1 : d2} + parametrosCondicion),
                        [&](const QList<Variant>& f) {
                          p.Paso([&] {
                            const QString c = Utilidades::NoNuloTexto(f[0]);
                            sumas.insert(Clave(c), {Importe(f[1]), Importe(f[2]), Importe(f[3]), Importe(f[4]),
                                                    static_cast<long>(Utilidades::NoNuloNum(f[5]).ToLong())});
                            const qint64 enPeriodo = Utilidades::NoNuloNum(f[6]).ToLong();
                            if (soloApertura || enPeriodo > 0) {
                              lista << c;
                              lineasDeLista << enPeriodo;
                            }
                          });
                          return true;
                        });
}

// The line's amount in the run's currency, as the statements below read it: the
// engine divides by the rate the program looked up for the line's rate row.
QString MayoresAuxiliares::CorridaMayor::ImporteDeLinea() const {
  return tasasEnTabla ? QStringLiteral("DIVIDIR_IMPORTE_(IMPORTE, COALESCE(TM_TASA, 1))") : QStringLiteral("IMPORTE");
}

// The lines of an account within the period as the movement statement reads them,
// each with its rate where the run converts. The conversion is written where each
// amount is used rather than once in a subquery: a subquery under the running
// balance is not merged into its statement, and handing every column of every
// line through it costs more than dividing a line's amount again.
QString MayoresAuxiliares::CorridaMayor::LineasDeCuenta() const {
  return QStringLiteral(" FROM MV_ASIENTOS") + UnirTasas() + QStringLiteral(" WHERE CUENTA = ? AND ") + Periodo() +
         QStringLiteral(" AND (ESRESUMEN = 0)");
}

QString MayoresAuxiliares::CorridaMayor::UnirTasas() const {
  return tasasEnTabla ? QStringLiteral(" LEFT JOIN ") + TablaTasas() + QStringLiteral(" ON TM_ID = MV_ASIENTOS.ID_Cotiz")
                      : QString();
}

// Puts the rates the program looked up into a table of the connection, where the
// engine has the program's own division. False, with the lines
// left to the program, where a rate is 0: the division by it is reported at the
// line it concerns.
bool MayoresAuxiliares::CorridaMayor::GuardarTasas(const QHash<QString, std::pair<Variant, Currency>>& leidas) {
  tasasEnTabla = false;
  if (!cn.HasProgramFunctions() || MayoresAuxiliares::MayorFilaAFila()) return false;
  for (const auto& t : leidas)
    if (t.second.Raw() == 0) return false;
  try {
    cn.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + TablaTasas() +
               QStringLiteral(" (TM_ID INT PRIMARY KEY, TM_TASA MONEY)"));
    const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
    if (!t) return false;
    bool ok = t->Paso(p, [&] {
      cn.Execute(QStringLiteral("DELETE FROM ") + TablaTasas());
      // Identifiers stored alike (5 and '5') are one row.
      ado::Command insertar(cn, QStringLiteral("INSERT OR IGNORE INTO ") + TablaTasas() +
                                    QStringLiteral(" (TM_ID, TM_TASA) VALUES (?, ?)"));
      for (const auto& tasa : leidas) insertar.Execute({tasa.first, Variant(tasa.second)});
    });
    if (!ok || !t->Confirmar()) return false;
  } catch (...) {
    cn.Errors().Clear();
    return false;
  }
  tasasEnTabla = true;
  return true;
}
