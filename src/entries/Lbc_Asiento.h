#pragma once
// The journal-entry services object: the numbering of journal entries, voucher data and
// the duplicate-voucher check, the registration checks of subledgers and vouchers,
// fiscal-year and period rules, account and asset-register checks and the subledger
// work table. It reads the database through gDB() on its shared connection; every value
// a query compares reaches the database as a bound parameter.
//
// Methods that trap errors hand them, with their own name, to the error dialog:
// 4 retries the failing step, 5 goes on with the next one, anything else leaves the
// method with what it holds at that moment.
#include "platform/ado/Recordset.h"
#include "platform/util/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

class Lbc_Asiento {
 public:
  // Reads the current fiscal year from the configuration key "PERIODO". Throws VbError
  // (13 type mismatch, 6 overflow) when the key is missing or is not a 16-bit number.
  Lbc_Asiento();

  std::int16_t PeriodoActualValor() const { return PeriodoActual; }

  // --- Fiscal years and periods ----------------------------------------------------------
  void UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento);
  // Periodo, when given, receives the year used (PeriodoActual when it was Empty).
  void EjercicioRango(QString& FhDesde, QString& FhHasta, Variant* Periodo = nullptr);
  // --- Entry numbers ---------------------------------------------------------------------
  Variant EliminaCarNroAsiento(const QString& QueAsiento, const Variant& Tipo = Variant(),
                               const Variant& CHar = Variant());
  // --- Subledgers -------------------------------------------------------------------------
  bool ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario);
  bool ValidaSubdiarioTC(const QString& Subdiario, const QString& TC);
  // --- Vouchers ----------------------------------------------------------------------------
  // False when a read failed and was not retried to success (its box was shown): the
  // branch and number it gives are then not the book's.
  bool DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg = QString());
  QString DeterminaLetra(const QString& COND_IVA_CLIEN);
  // Optional outputs may be nullptr (omitted).
  bool ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString letra, QString& mensaje,
                         QString* MesOP = nullptr, QString* NroAsiento = nullptr,
                         const QString& FechaAsto = QString(), const QString& Cuenta = QString(),
                         QString* PeriodoModif = nullptr);
  bool ComprobanteEntrada(const QString& TC);
  bool AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato);
  bool ValidaTCRegistraciones(const QString& Tipo);
  // Proveedor Empty means omitted; lrcsaux, when given, receives the open result.
  bool ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                           const Variant& TipoReg, const QString& NroAsiento, const QString& MesOP,
                           const QString& Periodo, const Variant& Proveedor = Variant(),
                           ado::Recordset* lrcsaux = nullptr);
  bool ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                          const Variant& Proveedor = Variant(), ado::Recordset* lrcsaux = nullptr);
  void FechaValidada(const QString& Campo, QString& mensaje, bool& lhayError);
  // Tipo_Reg / Periodo Empty mean omitted.
  std::int32_t UltimoNumeroAsiento(const Variant& Mes, const Variant& Tipo_Reg = Variant(),
                                   const Variant& Periodo = Variant());
  QString FormatDisplayNroAsiento(const Variant& NroAsiento, const QDateTime& fecha);
  QString FormatNroAsiento(const QString& Nro_Con_Formato);
  QString FMTNroAsiento(const QString& NroAsiento);
  bool ValidaEstadoPeriodoActual(QString& mensaje, Variant* lCierre = nullptr, Variant* lCancelacion = nullptr,
                                 Variant* lNoCreado = nullptr, const QString& Periodo = QString());
  QDateTime FechaHastaUltimoPeriodo();
  bool ValidaRangoFechaEjercicio(QString Fecha_Desde, QString Fecha_Hasta, const Variant& lPeriodo = Variant());
  // QueEjercicio "-1" is replaced by the current year.
  bool EjercicioAnteriorCerrado(QString& QueEjercicio);
  bool EjercicioAnteriorCerrado();
  bool ExistenMovFueraPeriodo(const QString& Periodo, QString NFecha_Desde, QString NFecha_Hasta);

  // --- Accounts and asset register ---------------------------------------------------------
  bool CuentaImputable(QString& Cuenta);
  // EsArchivoLegal Empty means omitted; a blank Fecha_Desde becomes "01/01/1990".
  void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                const Variant& EsArchivoLegal = Variant());
  std::int16_t UltimoDiaMes(const QString& Mes, const QString& Anio);
  std::int16_t CalculoDV(const Variant& Cuenta);
  QString UltimoIDBienDeUso();
  bool ExisteDatosAdicionales(QString& Valor_Buscado, ado::Recordset& LRsTmp);
  QString UltimoIDNovedadBienDeUso(QString& CodigoBien);
  bool ExisteCuentas(QString& Valor_Buscado, Variant* Tipo = nullptr, Variant* NombreLeido = nullptr,
                     Variant* BiendeUso = nullptr, Variant* Ajustable = nullptr);

 private:
  std::int16_t PeriodoActual = 0;
};

// Voucher text form: "0000" branch, "-", "00000000" number, one-character letter.
QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra);

// --- Voucher-number services of the start-up module -------------------------------------
// `agotados`, when given, tells whether every receipt book of the type was found used
// up (the proposal then says so and keeps branch and number as they came). A book
// past its due date on `FechaComprobante` (the voucher's date; a blank or unreadable
// one asks no due date) is passed over, as the save's check passes it over.
void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool& VerificarAsiento, QString& UNegocio,
                             bool* agotados = nullptr, const QString& FechaComprobante = QString());
void Obtener_Nro_Comprobante_Contable(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, QString& FechaComprobante, QString& UNegocio,
                                      bool* agotados = nullptr);
QString TCEquivalente(QString& TC);
bool ExisteAsiento(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& Asiento,
                   QString& Cuenta);

// What a reservation of voucher numbers gives: the first number taken, or why the
// type's receipt books cannot hold the numbers (a Spanish text for the user); the
// caller then writes nothing and undoes what its transaction holds.
struct ComprobantesReservados {
  long long numero = 0;
  QString rechazo;
};

// Inside the caller's transaction: the first of `cantidad` consecutive voucher numbers
// of the type, branch and letter that no journal line holds, neither below `propuesto`
// (what the screen proposed) nor below the type's counter in TA_COMPROBANTES. The
// counter's row stays locked until the transaction ends, so a posting or reversal of
// another workstation waits and then numbers after this one. The numbers, and the
// `siguen` more the same save will take after them, must fit a receipt book of the
// type (V_TA_CPTE, the books of `UNegocio`, of every unit when it has none, in their
// order): only a book of the vouchers' branch, not fallen due by `fecha` (the
// vouchers' date; an invalid one asks no due date), takes them; it has numbers for
// them when the first has not passed its last number, as the proposal judges a book by its
// counter, and holds them when the last is not past it.
// A save that reserves its numbers one call at a time passes in `primero` the first
// number its earlier calls took of the same type and letter: the books are judged from
// there, as they were judged when the save began. A type without books, or whose first
// book is external, is not bounded. Raises on a letter that names no counter column or
// a failing statement.
ComprobantesReservados ReservarComprobantes(const QString& TC, const QString& Sucursal, const QString& Letra,
                                            long long propuesto, int cantidad, const QString& UNegocio,
                                            int siguen = 0, long long primero = 0, const QDate& fecha = QDate());
