#pragma once
// The auxiliary ledgers: the work tables reports outside the program print from
// (AUX_MAYORES, AUX_SALDOSMENSUALES, AUX_SUBDIARIOS), each holding the rows of one
// user, computed from the journal on the one connection of gDB().
//
// An instance builds for the user the accounting object names in gUsuarioLogeado
// when the instance is made; it is made for one call or a few, as
// `MayoresAuxiliares(gContable()).GeneraAuxiliarMayor(...)`.
//
// Methods that trap errors hand them, with their own name, to the error dialog:
// 4 retries the failing step, 5 goes on with the next one, anything else leaves the
// method, which returns what it holds at that moment. A work table's run is written
// as one unit: inside it, 5 at a failed statement leaves like any other answer.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

class KTDLL;
class Procedimiento;

class MayoresAuxiliares {
 public:
  explicit MayoresAuxiliares(const KTDLL& contable);
  MayoresAuxiliares(const MayoresAuxiliares&) = delete;
  MayoresAuxiliares& operator=(const MayoresAuxiliares&) = delete;

  // The user whose rows the work tables hold, under the name it has on the
  // accounting object.
  const QString gUsuarioLogeado;

  // Hands the accounting object the builders its suite names call (KTDLL::GeneraAuxiliarMayor
  // and the others), once at start-up.
  static void Instalar();

  // What one run of GeneraAuxiliarMayor builds, and over what. Dates are
  // "dd/mm/yyyy", both included. EsMayor asks for the ledger with its movements
  // (false: the trial balance); TodosLosCopiadores for the copy-book ledger;
  // AgrupaCcostos for the cost-centre ledger. A Moneda above 1 converts every amount
  // with the rate row each line names. lIn, when not blank, is an account condition
  // ("IN ('2','10')", "LIKE '11%'", ...) in place of the range.
  struct PedidoMayor {
    PedidoMayor(QString ejercicio, QString desde, QString hasta, bool esMayor = true, bool agrupaCcostos = false)
        : Ejercicio(std::move(ejercicio)),
          Fecha_Desde(std::move(desde)),
          Fecha_Hasta(std::move(hasta)),
          EsMayor(esMayor),
          AgrupaCcostos(agrupaCcostos) {}
    QString Ejercicio;
    QString Fecha_Desde;
    QString Fecha_Hasta;
    bool EsMayor = true;
    bool AgrupaCcostos = false;
    Variant CuentaDesde;
    Variant CuentaHasta;
    Variant TodosLosCopiadores;
    Variant EsArchivoLegal;
    QString Moneda;
    bool CtaPorVto = false;
    bool CtaPorAplicacion = false;
    QString lIn;
  };
  // Fills AUX_MAYORES with the rows of gUsuarioLogeado, after deleting that user's
  // earlier rows. A completed cost-centre run empties the list of centres it was
  // given. Errors go to the error dialog as "GeneraAuxiliarMayor"; whatever the
  // answer, a run that does not reach its end writes nothing (the earlier rows
  // stay) and says so.
  void GeneraAuxiliarMayor(const PedidoMayor& pedido, QStringList& gCcostos);
  // For tests: the ledger writes every movement row by itself, as it does where one
  // statement cannot write an account's rows, so both ways can be compared.
  static bool& MayorFilaAFila();
  // For tests: from how many lines in the period the ledger reads them once, sorted,
  // instead of account by account through the account index, so that a small
  // journal can take that way too.
  static qint64& MayorLineasParaOrdenar();

  // Rebuilds the AUX_SALDOSMENSUALES rows of gUsuarioLogeado for the adjustable
  // accounts (neither fixed assets nor their accumulated depreciation): an opening
  // row of the active fiscal year, or a zero row, then one row per month of the
  // range ("mm/yyyy", both included). Ajustado restates each month's net to the
  // closing month of the active fiscal year. The rows are written as one unit; a
  // stop (missing index, error) leaves none. Errors go to the error dialog as
  // "GeneraAuxiliarSaldosMensuales".
  void GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado);
  // The inflation index of an adjustable account for a year and month (texts of
  // whole numbers), from the series its INDICE names; 0 when there is none. Existe,
  // when given, tells whether a value was found (an index stored as 0 is found).
  double PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes,
                          bool* Existe = nullptr);
  // Fills AUX_SUBDIARIOS with the rows of gUsuarioLogeado for the subledger TipoSub,
  // as Lbc_Asiento's method of the same name does for the session's user.
  void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                const Variant& EsArchivoLegal = Variant());

  // Whether the last run of the work table Tabla (AUX_MAYORES, AUX_SALDOSMENSUALES)
  // for gUsuarioLogeado reached its end. A run this program cut short leaves the
  // earlier table and its mark; a mark left begun is said so in a box and answers
  // false: nothing is to be printed from it. A table never built for the user
  // answers true.
  bool AuxiliarCompleto(const QString& Tabla);

 private:
  friend class PruebasAuxiliares;  // the lookups below have tests of their own
  struct CorridaMayor;             // one run of GeneraAuxiliarMayor
  struct CorridaCentros;           // one run of MayorCentrosDeCosto

  // The rate of the rate row IdCotizacion for currency Moneda (column MONEDA<n>),
  // four decimals; 1 when the identifier is empty, "0" or names no row.
  Currency ObtieneCotizacion(const Variant& IdCotizacion, const QString& Moneda);
  // The code of the first copy-book title (by CODIGO) whose range holds the account;
  // "ÿÿÿÿ" (four characters of code 255) when none does.
  QString Obtiene_Copiador(const QString& Cuenta);
  // The cost-centre branch of GeneraAuxiliarMayor; false when it was left through
  // the error dialog.
  bool MayorCentrosDeCosto(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                           bool EsMayor, QStringList& gCcostos, const Variant& CuentaDesde,
                           const Variant& CuentaHasta, bool EsLegal);
  // Debits minus credits of a cost centre's account: Tipo "ANTERIOR" before
  // FechaDesde (the previous fiscal year whole, then this year's earlier lines),
  // "PERIODO" (or none) from FechaDesde to FechaHasta; 0 for any other mode. Errors
  // go to the error dialog as "ObtieneSaldos".
  Currency ObtieneSaldos(const QString& CCosto, const QString& Ejercicio, const QString& FechaDesde,
                         const QString& FechaHasta, const QString& Cuenta, const Variant& Tipo = Variant());
  // The sums ObtieneSaldos reads from, every account of some cost centres at once.
  struct SaldosCcosto;
  std::shared_ptr<SaldosCcosto> saldosCcosto_;
  // Reads them for the centres given (trimmed) under `p`; null when the read failed.
  std::shared_ptr<SaldosCcosto> LeerSaldosCcosto(Procedimiento& p, const QStringList& centros,
                                                 const QString& ejercicio, const QString& FechaDesde,
                                                 const QString& FechaHasta);
};
