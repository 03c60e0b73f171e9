// The general-ledger work table in its account modes: the ledger with its movement
// rows, the copy-book ledger and the trial balance, written into AUX_MAYORES for
// the user in gUsuarioLogeado.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/CorridaAuxiliar.h"
#include "auxledgers/TitulosCopiadores.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/CacheAmpliada.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Utilidades.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace {

using ValoresLeidos::ComoFecha;
using ValoresLeidos::ComoFechaHora;
using ValoresLeidos::Importe;
using ValoresLeidos::ValorFecha;
using ValoresLeidos::TextoColumna;

// A journal line's side: "D" is a debit whatever its letter case and trailing
// blanks, as the engine compares it in the sums; anything else is a credit.
bool EsDebe(const Variant& lado) {
  return vbrt::RTrim(Utilidades::NoNuloTexto(lado)).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
}

// The program's short date, whatever the machine's locale.
QString FechaCorta(const Variant& v) {
  if (const auto d = ComoFecha(v)) return d->toString(QStringLiteral("dd/MM/yyyy"));
  return Utilidades::NoNuloTexto(v);
}

// A line amount in another currency: the quotient goes straight from double to
// four decimals, an exact half to the even digit.
Currency Convertir(Currency importe, Currency tasa) {
  if (tasa.Raw() == 0) throw VbError(VbErr::DivisionByZero, QStringLiteral("División por cero"));
  return Currency::FromDouble(importe.ToDouble() / tasa.ToDouble());
}

// The columns of one row and their values, bound, never pasted into the text.
struct Fila {
  QStringList columnas;
  QList<Variant> valores;
  void Agregar(const QString& columna, const Variant& valor) {
    columnas << columna;
    valores << valor;
  }
  QString Sentencia() const {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO AUX_MAYORES (") + columnas.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  }
};

// Dates must read as dates before anything is deleted: each is bound, as a day,
// into every statement of the run.
Variant FechaLimite(const QString& fecha) {
  const auto leida = fecha.trimmed().isEmpty() ? std::nullopt : vbrt::ParseDate(fecha.trimmed());
  if (!leida) throw VbError(VbErr::TypeMismatch, QStringLiteral("La fecha \"%1\" no es válida").arg(fecha));
  return Variant(leida->date());
}

// The view of the applications the ledger by application reads.
const QString kVistaAplicaciones = QStringLiteral("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS");

}  // namespace

struct MayoresAuxiliares::CorridaMayor {
  MayoresAuxiliares& k;
  const QString& Fecha_Desde;
  const QString& Fecha_Hasta;
  bool EsMayor;
  QString Moneda;
  bool CtaPorVto;
  bool CtaPorAplicacion;

  ado::Connection& cn = gDB().gCnn;
  // The ledger reads the journal account by account, each account's lines from all
  // over the file, while its rows fill pages of the work table in the same
  // transaction: within the usual page cache the pages written push out those read,
  // and most lines are read from the file again. The run keeps a larger cache, given
  // back as it ends (after its commit: the members go after the destructor's body).
  CacheAmpliada cache{cn};
  // The run is one transaction, from the delete of the user's earlier rows to the
  // mark of its end: another run of the same user and table, at this workstation
  // or another, waits for it to commit and then replaces the whole, so the table
  // never holds two runs' rows, and a mark of completion is committed with the
  // rows it vouches for. A run that does not reach its end, whatever the answer to
  // an error box, is rolled back: the user's earlier table stays as it was, and the
  // user hears that nothing was written. Ignore ends it like Abort, since going on
  // could only build rows that are thrown away.
  std::unique_ptr<Transaccion> corrida;
  ProgresoConstructor progreso;
  bool dejando = false;  // the run is being left without a box of its own
  bool perdida = false;   // the server ended the run's transaction: nothing of it stands
  bool avisada = false;   // the user has heard that nothing of the run was written
  Procedimiento p{ValoresLeidos::RutinaMayor(), [this](const VbError& e, const QString& r) {
                    if (dejando) return static_cast<int>(vb::Abort);
                    return Utilidades::InformarError(e, vb::CajaError, r);
                  }};

  Variant d1, d2;           // the period's ends, bound as dates
  QString condicion;        // " AND CUENTA ..." limiting the accounts
  QList<Variant> parametrosCondicion;
  bool legal = false;
  bool conMoneda = false;   // amounts in the currency Moneda
  QString titulo;
  QHash<QString, Currency> tasas;  // rate of each rate row, read once per run
  // The rates of the run's lines are also in a table of the connection, so that
  // the embedded engine converts every line itself, by the program's own rounding.
  bool tasasEnTabla = false;
  TitulosCopiadores copiadores;

  // Working values of the account in hand.
  QString cuenta;
  QString copiador;
  Currency debe, haber, anterior, periodo, actual, parcial;
  long sinImporte = 0;

  CorridaMayor(MayoresAuxiliares& kt, const QString& desde, const QString& hasta, bool esMayor)
      : k(kt), Fecha_Desde(desde), Fecha_Hasta(hasta), EsMayor(esMayor) {
    p.SetIgnorarTermina(true);
    if (EsMayor) cache.Ampliar();
  }
  // Every way out (the end, a confirmed cancel, an error box answered to leave)
  // ends the run's transaction; one that did not commit says so.
  ~CorridaMayor() {
    try {
      Acabar();
    } catch (...) {
      // Reported nowhere else: the run is already on its way out of an error shown.
      ErrorIgnorado(Q_FUNC_INFO);
    }
  }

  // --- Statements ------------------------------------------------------------------

  // Each kind of row has one statement, made ready once per run.
  std::map<QString, std::unique_ptr<ado::Command>> comandos;

  ado::Command& Comando(const QString& sentencia) {
    auto& comando = comandos[sentencia];
    if (!comando) comando = std::make_unique<ado::Command>(cn, sentencia);
    return *comando;
  }
  void Escribir(ado::Command& comando, const QList<Variant>& valores) {
    if (!Escribiendo()) return;
    p.Paso([&] { comando.Execute(valores); });
  }

  // Whether rows may still be written: the run was not left, and its transaction
  // still stands. A server that ended the transaction (some errors end a server's
  // transaction) took every row before with it: the run ends, nothing of it kept.
  bool Escribiendo() {
    if (p.Abandonado()) return false;
    if (corrida && cn.TransactionLevel() > 0) return true;
    perdida = true;
    Dejar();
    return false;
  }

  // Ends the run here: every later step is skipped, as after an error box answered
  // to leave.
  void Dejar() {
    dejando = true;
    p.Paso([] { throw VbError(VbErr::Internal, QString()); });
    dejando = false;
  }
  void Escribir(const Fila& fila) { Escribir(Comando(fila.Sentencia()), fila.valores); }

  // --- Totals ----------------------------------------------------------------------

  // The rate of a line: 1 in the book currency, else the rate its row gives.
  Currency Tasa(const Variant& idCotiz) {
    if (!conMoneda) return Currency::FromInt(1);
    const QString id = ValoresSql::Texto(idCotiz).trimmed();
    const auto it = tasas.constFind(id);
    if (it != tasas.constEnd()) return *it;
    const Currency tasa = k.ObtieneCotizacion(Variant(id), Moneda);
    tasas.insert(id, tasa);
    return tasa;
  }

  // The dates of the lines within the period, both ends included; its values are
  // the period's ends, in this order.
  static QString Periodo() { return QStringLiteral("FECHA >= ? AND FECHA <= ?"); }

  // The accounts the run chooses, as a query: those with lines in the period that
  // the condition lets through. Its values: the period's ends, then the condition's.
  QString ListaCuentas() const {
    return QStringLiteral("SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE ") + Periodo() +
           QStringLiteral(" AND (ESRESUMEN = 0) ") + condicion;
  }
  QList<Variant> ValoresListaCuentas() const { return QList<Variant>{d1, d2} + parametrosCondicion; }
  // `veces` copies of the period's first day, then `siguen`.
  QList<Variant> Desde(int veces, const QList<Variant>& siguen) const {
    QList<Variant> v;
    for (int i = 0; i < veces; ++i) v << d1;
    return v + siguen;
  }

  // Debits and credits of an account before the period and within it.
  struct Sumas {
    Currency debeAnterior, haberAnterior, debePeriodo, haberPeriodo;
    long sinImporte = 0;  // lines of the period without an amount
  };
  QHash<QString, Sumas> sumas;  // by Clave of the account

  // The key of an account as the engine compares codes: letter case and trailing
  // blanks do not count, so the list of accounts and the totals agree on it.
  static QString Clave(const QString& cuenta) {
    qsizetype n = cuenta.size();
    while (n > 0 && cuenta.at(n - 1) == QLatin1Char(' ')) --n;
    return cuenta.left(n).toCaseFolded();
  }

  // Reads a statement's rows one at a time under the error contract; `fila`
  // answers false to end the read. A read retried after an error goes on past the
  // rows already handed over. `fila` must not send statements: a server connection
  // has one result open at a time (Recorrer is the form for a caller that writes).
  struct FinLectura {};
  void RecorrerSinSentencias(const QString& sql, const QList<Variant>& parametros,
                             const std::function<bool(const QList<Variant>&)>& fila) {
    qint64 entregadas = 0;
    p.Paso([&] {
      qint64 leidas = 0;
      try {
        cn.ForEachRow(sql, parametros, [&](const QList<Variant>& f) {
          if (leidas++ < entregadas) return;
          ++entregadas;
          bool seguir = true;
          p.Paso([&] { seguir = fila(f); });
          if (!seguir || p.Abandonado()) throw FinLectura{};
        });
      } catch (const FinLectura&) {
      }
    });
  }

  // As RecorrerSinSentencias, for a `fila` that writes or looks values up: the rows
  // are read whole first (one account's lines at the most), then handed over.
  void Recorrer(const QString& sql, const QList<Variant>& parametros,
                const std::function<bool(const QList<Variant>&)>& fila) {
    QList<QList<Variant>> filas;
    RecorrerSinSentencias(sql, parametros, [&](const QList<Variant>& f) {
      filas << f;
      return true;
    });
    if (p.Abandonado()) return;
    for (const QList<Variant>& f : std::as_const(filas)) {
      bool seguir = true;
      p.Paso([&] { seguir = fila(f); });
      if (!seguir || p.Abandonado()) return;
    }
  }

  // The accounts of the run in account order and their totals in the book currency,
  // in one grouped read over the journal's account index: those with lines in the
  // period (or, before an opening-only run, up to its first day) that the
  // condition lets through.
  QStringList lista;
  QList<qint64> lineasDeLista;  // the period's lines of each account of the list
  void LeerCuentas(bool soloApertura) {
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

  // The totals of the run's accounts in the currency Moneda: every line divided by
  // its own rate first.
  void LeerSumasEnMoneda() {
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

  static QString TablaTasas() { return QStringLiteral("TASAS_MAYOR"); }

  // The line's amount in the run's currency, as the statements below read it: the
  // engine divides by the rate the program looked up for the line's rate row.
  QString ImporteDeLinea() const {
    return tasasEnTabla ? QStringLiteral("DIVIDIR_IMPORTE_(IMPORTE, COALESCE(TM_TASA, 1))") : QStringLiteral("IMPORTE");
  }
  // The lines of an account within the period as the movement statement reads them,
  // each with its rate where the run converts. The conversion is written where each
  // amount is used rather than once in a subquery: a subquery under the running
  // balance is not merged into its statement, and handing every column of every
  // line through it costs more than dividing a line's amount again.
  QString LineasDeCuenta() const {
    return QStringLiteral(" FROM MV_ASIENTOS") + UnirTasas() + QStringLiteral(" WHERE CUENTA = ? AND ") + Periodo() +
           QStringLiteral(" AND (ESRESUMEN = 0)");
  }
  QString UnirTasas() const {
    return tasasEnTabla ? QStringLiteral(" LEFT JOIN ") + TablaTasas() + QStringLiteral(" ON TM_ID = MV_ASIENTOS.ID_Cotiz")
                        : QString();
  }

  // Puts the rates the program looked up into a table of the connection, where the
  // engine has the program's own division. False, with the lines
  // left to the program, where a rate is 0: the division by it is reported at the
  // line it concerns.
  bool GuardarTasas(const QHash<QString, std::pair<Variant, Currency>>& leidas) {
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
  QString HastaRecorriendo() const {
    return cn.HasProgramFunctions() ? QStringLiteral("+FECHA <= ?") : QStringLiteral("FECHA <= ?");
  }

  // `soloAnteriores`: only the lines before the period are read (through the date
  // index: the period's totals come from elsewhere).
  bool SumasEnMonedaDeUnaVez(const QHash<QString, Sumas>& enLibro, bool soloAnteriores) {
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

  // --- Rows --------------------------------------------------------------------------

  void Cabecera() {
    Fila f;
    f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
    f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
    f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
    f.Agregar(QStringLiteral("TituloCopiador"), TextoColumna(copiador));
    Escribir(f);
  }

  void FilaBalance() {
    Fila f;
    f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
    f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
    f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
    f.Agregar(QStringLiteral("[Importe-Debe]"), debe);
    f.Agregar(QStringLiteral("[Importe-Haber]"), haber);
    f.Agregar(QStringLiteral("Saldo_Actual"), actual);
    Escribir(f);
  }

  // The columns a movement row reads, in this order.
  enum Columna {
    cFecha, cImporte, cAsiento, cLado, cCotiz, cDetalle, cTC, cSucursal, cNumero, cLetra, cBancario, cOrden,
    cVendedor, cTipoReg, cVencimiento, cApImporte, cTcoOrigen, cSucursalOrigen, cNumeroOrigen, cLetraOrigen
  };

  // The order of an account's movement rows. Lines alike in every column of the
  // voucher follow the journal's line identity (the account is the same), which
  // tells every line apart on every engine: the running balance is the same on
  // every run.
  QString Orden() const {
    return (CtaPorVto ? QStringLiteral("VENCIMIENTO, ") : QString()) +
           QStringLiteral("FECHA, TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                          "SECUENCIA");
  }

  // The same order for the statement that sorts an account's lines itself. The
  // account's index gives them by date, and left to it the embedded engine sorts
  // each date's lines apart, emptying a sorter at every date; with the date kept off
  // the index (the unary plus keeps the column's collation) it sorts them once.
  QString OrdenDeUnaVez() const { return CtaPorVto ? Orden() : QStringLiteral("+") + Orden(); }

  QString SentenciaMovimientos() const {
    QString columnas;
    for (const char* c : {"FECHA", "IMPORTE", "[NUMERO ASIENTO]", "[DEBE-HABER]", "ID_Cotiz", "Detalle", "TC",
                          "SUCURSAL", "NUMERO", "LETRA", "NroComprobanteBancario", "OrdenDeCompra", "IdVendedor",
                          "TIPO_REG", "Vencimiento"})
      columnas += (columnas.isEmpty() ? QStringLiteral("MV_ASIENTOS.") : QStringLiteral(", MV_ASIENTOS.")) +
                  QString::fromLatin1(c);
    if (CtaPorVto)
      return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
             Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + Orden();
    if (CtaPorAplicacion) {
      return QStringLiteral("SELECT %2, %1.IMPORTE AS AP_IMPORTE, %1.TCO_ORIGEN, %1.SUCURSAL_ORIGEN, "
                            "%1.NUMERO_ORIGEN, %1.LETRA_ORIGEN FROM MV_ASIENTOS INNER JOIN "
                            "MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO LEFT OUTER JOIN %1 "
                            "ON MV_ASIENTOS.Letra = %1.Letra AND MV_ASIENTOS.NUMERO = %1.NUMERO "
                            "AND MV_ASIENTOS.SUCURSAL = %1.SUCURSAL AND MV_ASIENTOS.TC = %1.TC "
                            "AND MV_ASIENTOS.Cuenta = %1.Cuenta WHERE MV_ASIENTOS.CUENTA = ? AND "
                            "MV_ASIENTOS.FECHA >= ? AND MV_ASIENTOS.FECHA <= ? AND (MV_ASIENTOS.ESRESUMEN = 0) "
                            "ORDER BY MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                            "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, MV_ASIENTOS.PERIODO, MV_ASIENTOS.MES_OPERATIVO, "
                            "MV_ASIENTOS.[NUMERO ASIENTO], MV_ASIENTOS.TIPO_REG, MV_ASIENTOS.SECUENCIA, %1.TCO_ORIGEN, "
                            "%1.SUCURSAL_ORIGEN, %1.NUMERO_ORIGEN, %1.LETRA_ORIGEN")
          .arg(kVistaAplicaciones, columnas);
    }
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
           Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + Orden();
  }

  // Whether the account's movement rows can be written by one statement: not where
  // each line is converted by its own rate and the engine cannot do it as the
  // program rounds, nor from the application view, nor when a line has no amount
  // (an error the row by row path reports).
  bool DeUnaVezPosible() const {
    return (!conMoneda || tasasEnTabla) && !(CtaPorAplicacion && !CtaPorVto) && sinImporte == 0 &&
           !MayoresAuxiliares::MayorFilaAFila();
  }

  // The statement that writes an account's movement rows as the row by row path
  // does, the running balance summed by the database in the rows' own order.
  // Where the engine runs the program's functions, the lines come ordered from a
  // subquery (its LIMIT keeps the engine from dropping or moving its ORDER BY) and
  // the running balance is added up as they come, exactly: a window function would
  // first copy every column of every line aside, which costs more than the rest of
  // the statement. Elsewhere the server's own window sums them.
  bool SaldoDelPrograma() const { return cn.HasProgramFunctions(); }
  // The values of a movement row that come from its journal line alone, in the order
  // of the row's columns; `importe` is the line's amount in the run's currency.
  enum DeLinea {
    lAsiento, lFecha, lDetalle, lTC, lSucursal, lNumero, lLetra, lBancario, lOrden, lVendedor, lDebe, lHaber,
    lTipoReg, lVencimiento, lConVto
  };
  QStringList ValoresDeLinea(const QString& importe) const {
    // Blanks taken off both ends: the embedded engine does it in one call (each call
    // copies the text), a server as its dialects know it.
    const auto recortado = [this](const char* valor) {
      return (SaldoDelPrograma() ? QStringLiteral("TRIM(%1)") : QStringLiteral("LTRIM(RTRIM(%1))"))
          .arg(QString::fromLatin1(valor));
    };
    return {QStringLiteral("COALESCE([NUMERO ASIENTO], 0)"),
            QStringLiteral("FECHA"),
            QStringLiteral("CASE WHEN %1 = '' THEN '  ' ELSE REPLACE(%2, '''', '') END")
                .arg(recortado("COALESCE(Detalle, '')"), recortado("Detalle")),
            QStringLiteral("COALESCE(TC, '')"),
            QStringLiteral("COALESCE(SUCURSAL, '')"),
            QStringLiteral("COALESCE(NUMERO, '')"),
            QStringLiteral("COALESCE(LETRA, '')"),
            recortado("COALESCE(NroComprobanteBancario, '')"),
            recortado("COALESCE(OrdenDeCompra, '')"),
            QStringLiteral("COALESCE(IdVendedor, '')"),
            QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN %1 ELSE 0 END").arg(importe),
            QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN 0 ELSE %1 END").arg(importe),
            recortado("COALESCE(TIPO_REG, '')"),
            CtaPorVto ? QStringLiteral("COALESCE(Vencimiento, FECHA)") : QStringLiteral("Vencimiento"),
            QStringLiteral("CASE WHEN Vencimiento IS NULL THEN 'N' ELSE 'S' END")};
  }
  // The columns of a movement row, from SELECT to the flag of its due date: `linea`
  // holds the values of its journal line (as ValoresDeLinea gives them), `saldo` is
  // the running balance; the account, the user, the title and the account's totals
  // are bound.
  static QString ColumnasDeMovimiento(const QStringList& linea, const QString& saldo) {
    return QStringLiteral(" SELECT ?, ?, ") + linea.mid(lAsiento, lVendedor - lAsiento + 1).join(QStringLiteral(", ")) +
           QStringLiteral(", ?, ") + linea[lDebe] + QStringLiteral(", ") + linea[lHaber] + QStringLiteral(", ") + saldo +
           QStringLiteral(", ?, ?, ") + linea.mid(lTipoReg).join(QStringLiteral(", ")) + QStringLiteral(" ");
  }
  static QString Neto(const QString& importe) {
    return QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN %1 ELSE -%1 END").arg(importe);
  }

  QString SentenciaDeUnaVez() const {
    if (lineasOrdenadas) return SentenciaDesdeLineasOrdenadas();
    if (SaldoDelPrograma()) return SentenciaConSaldoAcumulado();
    const QString importe = ImporteDeLinea();
    const QString saldo =
        QStringLiteral("ROUND(? + SUM(%1) OVER (ORDER BY %2 ROWS UNBOUNDED PRECEDING), 4)").arg(Neto(importe), Orden());
    return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
           ColumnasDeMovimiento(ValoresDeLinea(importe), saldo) + LineasDeCuenta() + QStringLiteral(" ORDER BY ") +
           Orden();
  }

  // The columns of the journal a movement row is made from, each line's amount in the
  // run's currency as IMPORTE_LINEA.
  QString ColumnasDeLineas() const {
    return QStringLiteral("[NUMERO ASIENTO], FECHA, Detalle, TC, SUCURSAL, NUMERO, LETRA, NroComprobanteBancario, "
                          "OrdenDeCompra, IdVendedor, [DEBE-HABER], %1 AS IMPORTE_LINEA, TIPO_REG, Vencimiento")
        .arg(ImporteDeLinea());
  }

  QString SentenciaConSaldoAcumulado() const {
    return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
           ColumnasDeMovimiento(ValoresDeLinea(QStringLiteral("IMPORTE_LINEA")),
                                QStringLiteral("SALDO_ACUMULADO_(?, ?, %1)").arg(Neto(QStringLiteral("IMPORTE_LINEA")))) +
           QStringLiteral("FROM (SELECT %1%2 ORDER BY %3 LIMIT -1 OFFSET 0) LINEAS")
               .arg(ColumnasDeLineas(), LineasDeCuenta(), OrdenDeUnaVez());
  }

  // --- The period's lines in the ledger's order --------------------------------------

  // Read account by account through the account index, a large journal's lines are
  // fetched from all over the file once per account: past the page cache almost every
  // line is read from the file again. Where the engine runs the program's functions,
  // the run instead reads the period's lines once, in the journal's own order, sorts
  // them by account and the order of the rows, and keeps the values each movement row
  // takes from its line in a table of the connection, numbered in that order: an
  // account's lines are then the numbers its count of lines spans, side by side. Where
  // that read fails or does not keep every line of the count, nothing is kept and the
  // accounts read the journal as before.
  bool lineasOrdenadas = false;
  bool totalesDeLineas = false;  // the period's totals in the currency come from the kept lines
  static QString TablaLineas() { return QStringLiteral("LINEAS_MAYOR"); }
  static constexpr int kValoresDeLinea = lConVto + 1;
  static QStringList ColumnasLinea() {
    QStringList columnas;
    for (int i = 0; i < kValoresDeLinea; ++i) columnas << QStringLiteral("L%1").arg(i);
    return columnas;
  }
  qint64 primeraLinea = 0, ultimaLinea = 0;  // the kept lines of the account in hand

  void OrdenarLineas() {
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
  void Desistir() {
    DejarLineas();
    cache.Ampliar();
  }

  // The kept lines go as the accounts end; a table that cannot be dropped goes with
  // the connection.
  void DejarLineas() {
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
  QString SentenciaDesdeLineasOrdenadas() const {
    return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
           ColumnasDeMovimiento(ColumnasLinea(), QStringLiteral("SALDO_ACUMULADO_(?, ?, NETO)")) +
           QStringLiteral("FROM (SELECT * FROM ") + TablaLineas() +
           QStringLiteral(" WHERE rowid BETWEEN ? AND ? AND CUENTA = ? ORDER BY rowid LIMIT -1 OFFSET 0) LINEAS");
  }

  // Each run of the statement sums from its own start.
  static qint64 NuevaSerie() {
    static qint64 serie = 0;
    return ++serie;
  }

  ado::Command* deUnaVez = nullptr;

  // The account's movement rows in one statement; false, with nothing written, when
  // the database refused it: the row by row path then reports the refusal at the
  // row it concerns.
  bool MovimientosDeUnaVez() {
    // The statement is the same for every account of the run: made once.
    if (!deUnaVez) deUnaVez = &Comando(SentenciaDeUnaVez());
    ado::Command& insertar = *deUnaVez;
    long filas = 0;
    if (!Escribiendo()) return true;
    try {
      QList<Variant> valores{TextoColumna(cuenta), TextoColumna(k.gUsuarioLogeado), TextoColumna(copiador)};
      if (SaldoDelPrograma()) valores << Variant(NuevaSerie());
      valores << Variant(anterior) << Variant(actual) << Variant(periodo);
      if (lineasOrdenadas)
        valores << Variant(primeraLinea) << Variant(ultimaLinea) << TextoColumna(cuenta.trimmed());
      else
        valores << TextoColumna(cuenta.trimmed()) << d1 << d2;
      insertar.Execute(valores, &filas);
    } catch (...) {
      cn.Errors().Clear();
      // Refused: the row by row path reports it, unless the run itself is gone.
      return !Escribiendo();
    }
    if (filas > 0)
      progreso.AvanzarEspaciado([&](QString& l1, QString& l2, QString& l4) {
        l1 = titulo;
        l2 = cuenta;
        l4 = UltimaLinea();
      });
    return true;
  }

  // The fourth progress text of the account's last movement row.
  QString UltimaLinea() {
    QString orden;
    for (const QString& columna : Orden().split(QStringLiteral(", ")))
      orden += (orden.isEmpty() ? QString() : QStringLiteral(", ")) + columna + QStringLiteral(" DESC");
    QString texto;
    RecorrerSinSentencias(QStringLiteral("SELECT FECHA, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
                              Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + orden,
                          {TextoColumna(cuenta.trimmed()), d1, d2}, [&](const QList<Variant>& f) {
                            texto = FechaCorta(f[0]) + QStringLiteral("       -          ") +
                                    Utilidades::NoNuloTexto(f[1]);
                            return false;
                          });
    return texto;
  }

  // One movement row per journal line of the account within the period, with the
  // running balance.
  void Movimientos() {
    parcial = anterior;
    if (DeUnaVezPosible() && MovimientosDeUnaVez()) return;
    const bool aplicacion = CtaPorAplicacion && !CtaPorVto;
    ado::Command& insertar = Comando(SentenciaFila(aplicacion));
    const Variant cuentaFila = TextoColumna(cuenta);
    const Variant usuario = TextoColumna(k.gUsuarioLogeado);
    const Variant titulo = TextoColumna(copiador);
    Currency importe;
    Recorrer(SentenciaMovimientos(), {TextoColumna(cuenta.trimmed()), d1, d2}, [&](const QList<Variant>& f) {
      const Variant& fecha = f[cFecha];
      p.Paso([&] {
        // A line without an amount is an error, not a zero.
        if (f[cImporte].IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        importe = Importe(f[cImporte]);
        if (aplicacion && !f[cApImporte].IsNull()) importe = Importe(f[cApImporte]);
      });
      progreso.AvanzarEspaciado([&](QString& l1, QString& l2, QString& l4) {
        l1 = this->titulo;
        l2 = cuenta;
        l4 = FechaCorta(fecha) + QStringLiteral("       -          ") + Utilidades::NoNuloTexto(f[cAsiento]);
      });
      const bool esDebe = EsDebe(f[cLado]);
      Currency convertido;
      p.Paso([&] {
        convertido = Convertir(importe, Tasa(f[cCotiz]));
        parcial += esDebe ? convertido : -convertido;
      });
      QString detalle = vbrt::Trim(Utilidades::NoNuloTexto(f[cDetalle]));
      detalle = detalle.isEmpty() ? QStringLiteral("  ") : detalle.remove(QLatin1Char('\''));
      const std::optional<QDateTime> fechaLinea = ComoFechaHora(fecha);
      const std::optional<QDateTime> fechaVto = ComoFechaHora(f[cVencimiento]);
      Variant vencimiento = Variant::Null();
      if (fechaVto)
        vencimiento = ValorFecha(*fechaVto);
      else if (CtaPorVto && fechaLinea)
        vencimiento = ValorFecha(*fechaLinea);
      auto texto = [&](Columna c) { return TextoColumna(Utilidades::NoNuloTexto(f[c])); };
      auto recortado = [&](Columna c) { return TextoColumna(vbrt::Trim(Utilidades::NoNuloTexto(f[c]))); };
      QList<Variant> v{
          cuentaFila,
          usuario,
          Utilidades::NoNuloNum(f[cAsiento]),
          fechaLinea ? ValorFecha(*fechaLinea) : Variant::Null(),
          TextoColumna(detalle),
          texto(cTC),
          texto(cSucursal),
          texto(cNumero),
          texto(cLetra),
          recortado(cBancario),
          recortado(cOrden),
          texto(cVendedor),
          titulo,
          Variant(esDebe ? convertido : Currency()),
          Variant(esDebe ? Currency() : convertido),
          Variant(parcial),
          Variant(actual),
          Variant(periodo),
          recortado(cTipoReg),
          vencimiento,
          Variant(fechaVto ? QStringLiteral("S") : QStringLiteral("N")),
      };
      if (aplicacion) {
        // A line without an application keeps its own voucher.
        const bool propio = f[cTcoOrigen].IsNull() || f[cTcoOrigen].ToString().isEmpty();
        v << f[propio ? cTC : cTcoOrigen] << f[propio ? cSucursal : cSucursalOrigen]
          << f[propio ? cNumero : cNumeroOrigen] << f[propio ? cLetra : cLetraOrigen];
      }
      Escribir(insertar, v);
      return true;
    });
  }

  // The one statement of every movement row of a view: a column a row leaves unset
  // gets NULL, the table's default.
  static QString SentenciaFila(bool aplicacion) {
    Fila f;
    for (const char* c :
         {"CUENTA", "Usuario", "[NUMERO ASIENTO]", "Fecha", "Detalle", "TC", "SUCURSAL", "NUMERO", "Letra",
          "NroComprobanteBancario", "OrdenDeCompra", "IdVendedor", "TituloCopiador", "[Importe-Debe]",
          "[Importe-Haber]", "SALDO_PARCIAL", "Saldo_Actual", "Saldo_Periodo", "Tipo_Reg", "vencimiento", "ConVto"})
      f.Agregar(QString::fromLatin1(c), Variant());
    if (aplicacion)
      for (const char* c : {"AP_TCO", "AP_SUCURSAL", "AP_NUMERO", "AP_LETRA"}) f.Agregar(QString::fromLatin1(c), Variant());
    return f.Sentencia();
  }

  // --- The run -------------------------------------------------------------------------

  // Checks what the caller gave; false (after the error box) when the run cannot start.
  bool Preparar(const Variant& CuentaDesde, const Variant& CuentaHasta, const QString& lIn) {
    const bool ok = p.Paso([&] {
      d1 = FechaLimite(Fecha_Desde);
      d2 = FechaLimite(Fecha_Hasta);
      condicion.clear();
      parametrosCondicion.clear();
      if (!lIn.trimmed().isEmpty()) {
        if (!CondicionCuentas::Leer(lIn, condicion, parametrosCondicion))
          throw VbError(VbErr::InvalidProcedureCall,
                        QStringLiteral("La condición de cuentas \"%1\" no es válida").arg(lIn));
        return;
      }
      CondicionCuentas::Rango(QStringLiteral("CUENTA"), ValoresSql::Texto(CuentaDesde).trimmed(),
                              ValoresSql::Texto(CuentaHasta).trimmed(), condicion, parametrosCondicion);
    });
    return ok && !p.HuboError();
  }

  // Opens the run's transaction through the busy-aware guard (another run holding
  // the table is waited for, and past the engine's wait the user hears that the
  // database is busy), then the user's earlier rows go and the run is marked begun.
  // A refused delete ends the run, the earlier rows kept, whatever the answer but a
  // retry that went through: rows appended to the old ones would show every account
  // twice.
  bool BorrarFilas() {
    corrida = Transaccion::Abrir(cn, p);
    if (!corrida) return false;
    if (corrida->Paso(p, [&] {
          cn.Execute(QStringLiteral("DELETE AUX_MAYORES WHERE USUARIO = ?"), {TextoColumna(k.gUsuarioLogeado.trimmed())});
          CorridaAuxiliar::Empezar(cn, Tabla(), k.gUsuarioLogeado);
        }))
      return true;
    corrida.reset();  // rolled back
    return false;
  }

  static QString Tabla() { return QStringLiteral("AUX_MAYORES"); }

  // The run reached its end (a confirmed cancel included): the mark of its end is
  // written and committed with its rows. A run left at an error box, or whose
  // transaction the server ended, is rolled back whole. False when nothing of the
  // run stands.
  bool Terminar() {
    if (!corrida) return !perdida;
    const std::unique_ptr<Transaccion> t = std::move(corrida);
    if (p.Abandonado() || perdida || cn.TransactionLevel() == 0) {
      t->Deshacer();
      return false;
    }
    // The mark goes through the guard: refused, it fails the run, and the commit
    // then rolls everything back.
    t->Paso(p, [&] { CorridaAuxiliar::Terminar(cn, Tabla(), k.gUsuarioLogeado); });
    return t->Confirmar() && !perdida;
  }

  // Ends the run, however it got here: what did not commit is rolled back, the
  // progress window goes, and the user hears once that nothing was written.
  void Acabar() {
    const bool tenia = corrida != nullptr;
    if (Terminar() || !tenia || avisada) return;
    Avisar();
  }
  void Avisar() {
    avisada = true;
    progreso.Cerrar();
    Transaccion::AvisarNadaGrabado(titulo);
  }

  // No account moves in the period: the balances up to its first day, without a
  // progress window.
  void SoloApertura() {
    LeerCuentas(true);
    for (const QString& c : std::as_const(lista)) {
      if (p.Abandonado()) return;
      cuenta = c;
      const Sumas s = sumas.value(Clave(cuenta));
      anterior = s.debeAnterior - s.haberAnterior;
      if (EsMayor) {
        Fila f;
        f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
        f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
        f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
        f.Agregar(QStringLiteral("Saldo_Actual"), anterior);
        f.Agregar(QStringLiteral("TituloCopiador"), TextoColumna(QString()));
        Escribir(f);
      }
    }
  }

  // The account's debits and credits within the period, from its kept lines.
  void TotalesDeLineas() {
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

  // One account of the account run; false when the user ended the run.
  bool Cuenta() {
    copiador = copiadores.Titulo(cuenta);
    debe = haber = anterior = parcial = periodo = Currency();
    progreso.Avanzar(legal ? QStringLiteral("Procesando") : titulo, cuenta);
    if (progreso.Cancelado()) {
      if (progreso.Abandonar([&] { progreso.Avanzar(legal ? QStringLiteral("Procesando Cuenta") : titulo, cuenta); }))
        return false;
    }
    const Sumas s = sumas.value(Clave(cuenta));
    anterior = s.debeAnterior - s.haberAnterior;
    sinImporte = s.sinImporte;
    if (EsMayor) Cabecera();
    debe = s.debePeriodo;
    haber = s.haberPeriodo;
    if (totalesDeLineas) TotalesDeLineas();
    periodo = debe - haber;
    actual = anterior + periodo;
    if (!EsMayor)
      FilaBalance();
    else
      Movimientos();
    return true;
  }

  void Cuentas() {
    progreso.Abrir(titulo, !(EsMayor && legal));
    {
      // Its errors keep the name of the lookup they stand for.
      // Titles that could not be read (an error not retried to success) would give
      // every row a wrong one: the run ends there, unmarked.
      bool sinTitulos = false;
      Procedimiento busqueda(QStringLiteral("Obtiene_Copiador"), [&sinTitulos](const VbError& e, const QString& r) {
        const int respuesta = Utilidades::InformarError(e, vb::CajaError, r);
        if (respuesta != vb::Retry) sinTitulos = true;
        return respuesta;
      });
      copiadores.Leer(busqueda);
      if (sinTitulos) {
        Dejar();
        return;
      }
    }
    if (conMoneda)
      LeerSumasEnMoneda();  // it sorts the period's lines where it can
    else
      OrdenarLineas();
    if (p.Abandonado()) return;
    ultimaLinea = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
      if (p.Abandonado()) break;
      cuenta = lista[i];
      primeraLinea = ultimaLinea + 1;
      ultimaLinea += lineasDeLista[i];
      if (!Cuenta()) break;
    }
    if (lineasOrdenadas) DejarLineas();
  }
};

bool& MayoresAuxiliares::MayorFilaAFila() {
  static bool filaAFila = false;
  static const bool unido = EstadoPrograma::Unir([] { filaAFila = false; });
  (void)unido;
  return filaAFila;
}

qint64& MayoresAuxiliares::MayorLineasParaOrdenar() {
  // Below this many lines in the period, an account's lines stay in the enlarged page
  // cache from one account to the next, and the sort would cost more than it saves.
  static constexpr qint64 kLineas = 250000;
  static qint64 lineas = kLineas;
  static const bool unido = EstadoPrograma::Unir([] { lineas = kLineas; });
  (void)unido;
  return lineas;
}

void MayoresAuxiliares::GeneraAuxiliarMayor(const PedidoMayor& pedido, QStringList& gCcostos) {
  CorridaMayor r(*this, pedido.Fecha_Desde, pedido.Fecha_Hasta, pedido.EsMayor);
  r.Moneda = pedido.Moneda;
  r.CtaPorVto = pedido.CtaPorVto;
  r.CtaPorAplicacion = pedido.CtaPorAplicacion;
  if (pedido.AgrupaCcostos)
    r.titulo = QStringLiteral("Generando el Reporte");
  else if (pedido.EsMayor)
    r.titulo = ValoresSql::Verdad(pedido.TodosLosCopiadores) ? QStringLiteral("Generando Reporte Copiadores")
                                                 : QStringLiteral("Generando Reporte de Cuentas");
  else
    r.titulo = QStringLiteral("Generando Balance de Sumas y Saldos");
  // Every way out of here (the end, a confirmed cancel, an error box answered to
  // leave) ends the run's transaction and closes the progress window and the busy
  // pointer: r and its members see to it as r goes, and a run that wrote nothing
  // says so.
  if (!r.Preparar(pedido.CuentaDesde, pedido.CuentaHasta, pedido.lIn)) return;
  if (!r.BorrarFilas()) {
    // The earlier rows stand: the delete was refused, or the database stayed busy.
    r.Avisar();
    return;
  }
  r.legal = ValoresSql::Verdad(pedido.EsArchivoLegal);
  if (pedido.AgrupaCcostos) {
    // The cost-centre ledger writes its rows and the mark of its end in the run's
    // transaction; a run of it that failed has said so, and undoes the whole.
    const bool hecho =
        MayorCentrosDeCosto(pedido.Ejercicio, pedido.Fecha_Desde, pedido.Fecha_Hasta, pedido.EsMayor, gCcostos, pedido.CuentaDesde,
                            pedido.CuentaHasta, r.legal);
    const std::unique_ptr<Transaccion> t = std::move(r.corrida);
    if (!t->Confirmar() && hecho) r.Avisar();
    return;
  }
  r.LeerCuentas(false);
  if (r.p.Abandonado()) return;
  if (r.lista.isEmpty()) {
    r.SoloApertura();
    r.Acabar();
    return;
  }
  // A currency number of " 1" is 1, as the runtime's Val reads it.
  r.conMoneda = vbrt::Val(pedido.Moneda) > 1;
  r.Cuentas();
  r.Acabar();
}
