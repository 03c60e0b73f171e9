#pragma once
// What the general ledger's steps share: one run of GeneraAuxiliarMayor, its request
// and the account in hand, so that the accounts and rates, the kept lines, the totals
// and each path that writes the movement rows can live apart.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/TitulosCopiadores.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/CacheAmpliada.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace MayorInterno {

// The program's short date, whatever the machine's locale.
inline QString FechaCorta(const Variant& v) {
  if (const auto d = ValoresLeidos::ComoFecha(v)) return d->toString(QStringLiteral("dd/MM/yyyy"));
  return Utilidades::NoNuloTexto(v);
}

// A line amount in another currency: the quotient goes straight from double to
// four decimals, an exact half to the even digit.
inline Currency Convertir(Currency importe, Currency tasa) {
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

}  // namespace MayorInterno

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

  // The ways an account's movement rows are written: one statement from the kept
  // lines, one whose running balance the program's function sums, one whose running
  // balance the server's window sums, or row by row, the path every other falls back on.
  enum class Camino { LineasOrdenadas, SaldoAcumulado, Ventana, FilaAFila };

  CorridaMayor(MayoresAuxiliares& kt, const QString& desde, const QString& hasta, bool esMayor)
      : k(kt), Fecha_Desde(desde), Fecha_Hasta(hasta), EsMayor(esMayor) {
    p.SetIgnorarTermina(true);
    if (EsMayor) cache.Ampliar();
  }
  ~CorridaMayor();

  // --- Statements ------------------------------------------------------------------

  // Each kind of row has one statement, made ready once per run.
  std::map<QString, std::unique_ptr<ado::Command>> comandos;

  ado::Command& Comando(const QString& sentencia);
  void Escribir(ado::Command& comando, const QList<Variant>& valores);
  bool Escribiendo();
  void Dejar();
  void Escribir(const MayorInterno::Fila& fila) { Escribir(Comando(fila.Sentencia()), fila.valores); }
  void RecorrerSinSentencias(const QString& sql, const QList<Variant>& parametros,
                             const std::function<bool(const QList<Variant>&)>& fila);
  void Recorrer(const QString& sql, const QList<Variant>& parametros,
                const std::function<bool(const QList<Variant>&)>& fila);

  // --- The accounts and the rates (MayoresAuxiliaresMayorCuentas.cpp) -----------------

  Currency Tasa(const Variant& idCotiz);

  // The dates of the lines within the period, both ends included; its values are
  // the period's ends, in this order.
  static QString Periodo() { return QStringLiteral("FECHA >= ? AND FECHA <= ?"); }
  QString ListaCuentas() const;
  QList<Variant> ValoresListaCuentas() const { return QList<Variant>{d1, d2} + parametrosCondicion; }
  QList<Variant> Desde(int veces, const QList<Variant>& siguen) const;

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

  QStringList lista;
  QList<qint64> lineasDeLista;  // the period's lines of each account of the list
  void LeerCuentas(bool soloApertura);

  static QString TablaTasas() { return QStringLiteral("TASAS_MAYOR"); }
  QString ImporteDeLinea() const;
  QString LineasDeCuenta() const;
  QString UnirTasas() const;
  bool GuardarTasas(const QHash<QString, std::pair<Variant, Currency>>& leidas);

  // --- The totals (MayoresAuxiliaresMayorTotales.cpp) --------------------------------

  void LeerSumasEnMoneda();
  QString HastaRecorriendo() const;
  bool SumasEnMonedaDeUnaVez(const QHash<QString, Sumas>& enLibro, bool soloAnteriores);
  void TotalesDeLineas();

  // --- The ledger's order and the row by row path (MayoresAuxiliaresMayorFilas.cpp) ---

  void Cabecera();
  void FilaBalance();

  // The columns a movement row reads, in this order.
  enum Columna {
    cFecha, cImporte, cAsiento, cLado, cCotiz, cDetalle, cTC, cSucursal, cNumero, cLetra, cBancario, cOrden,
    cVendedor, cTipoReg, cVencimiento, cApImporte, cTcoOrigen, cSucursalOrigen, cNumeroOrigen, cLetraOrigen
  };
  QString Orden() const;

  // The same order for the statement that sorts an account's lines itself. The
  // account's index gives them by date, and left to it the embedded engine sorts
  // each date's lines apart, emptying a sorter at every date; with the date kept off
  // the index (the unary plus keeps the column's collation) it sorts them once.
  QString OrdenDeUnaVez() const { return CtaPorVto ? Orden() : QStringLiteral("+") + Orden(); }
  QString SentenciaMovimientos() const;
  void MovimientosFilaAFila();
  static QString SentenciaFila(bool aplicacion);

  // --- The paths of one statement per account (MayoresAuxiliaresMayorUnaVez.cpp) ------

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
  QStringList ValoresDeLinea(const QString& importe) const;
  static QString ColumnasDeMovimiento(const QStringList& linea, const QString& saldo);
  static QString Neto(const QString& importe);
  QString SentenciaConVentana() const;
  QString ColumnasDeLineas() const;
  QString SentenciaConSaldoAcumulado() const;
  static qint64 NuevaSerie();
  ado::Command* deUnaVez = nullptr;
  bool MovimientosDeUnaVez(Camino camino);
  QString UltimaLinea();

  // --- The period's lines kept in the ledger's order (MayoresAuxiliaresMayorLineas.cpp) --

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
  static QStringList ColumnasLinea();
  qint64 primeraLinea = 0, ultimaLinea = 0;  // the kept lines of the account in hand
  void OrdenarLineas();
  void Desistir();
  void DejarLineas();
  QString SentenciaDesdeLineasOrdenadas() const;

  // --- The run and the choice of path (MayoresAuxiliaresMayor.cpp) -------------------

  bool DeUnaVezPosible() const;
  Camino ElegirCamino() const;
  QString SentenciaDeUnaVez(Camino camino) const;
  void Movimientos();
  bool Preparar(const Variant& CuentaDesde, const Variant& CuentaHasta, const QString& lIn);
  bool BorrarFilas();
  static QString Tabla() { return QStringLiteral("AUX_MAYORES"); }
  bool Terminar();
  void Acabar();
  void Avisar();
  void SoloApertura();
  bool Cuenta();
  void Cuentas();
};
