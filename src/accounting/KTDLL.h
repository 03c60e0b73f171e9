#pragma once
// The accounting services object: the configuration table, the rules of the chart of
// accounts (six code levels, check digits, postable and title accounts, ranges per
// subledger and voucher type), fiscal years and operating dates, voucher types,
// letters and numbering, fixed-asset identifiers, and the launchers of a few small
// screens.
//
// Every instance works on the one connection of gDB(). The program-wide instance is
// gContable(), created on first use (creation reads the code levels, so the
// connection must be open by then); a screen may keep a private instance of its own.
//
// Methods that trap errors hand them, with their own name, to the error dialog:
// 4 retries the failing step, 5 goes on with the next one, anything else leaves the
// method, which returns what it holds at that moment.
#include "accounting/AlmacenContable.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class NodosArbol;

namespace ado {
class Connection;
}

class KTDLL {
 public:
  KTDLL();
  ~KTDLL();
  KTDLL(const KTDLL&) = delete;
  KTDLL& operator=(const KTDLL&) = delete;

  // --- Public data --------------------------------------------------------------------
  // Digits of each level of the account code, and their sum.
  std::int16_t D_Capitulo = 0, D_SubCapitulo = 0, D_Rubro = 0, D_SubRubro = 0, D_Cuenta = 0,
               D_SubCuenta = 0;
  std::int16_t D_Total = 0;
  // User whose rows the auxiliary-ledger work tables hold; set by the caller.
  QString gUsuarioLogeado;
  // Cost-centre codes a caller keeps here and passes to the general-ledger builder;
  // a completed cost-centre run empties the list it was given.
  QStringList gCcostos;
  // Cumulative length of the account code at each level; TD_Total = TD_SubCuenta.
  std::int16_t TD_Capitulo = 0, TD_SubCapitulo = 0, TD_Rubro = 0, TD_SubRubro = 0, TD_Cuenta = 0,
               TD_SubCuenta = 0;
  std::int16_t TD_Total = 0;
  QString gDBName;
  QString gServidor;
  QString gUsuario;
  QString gUserPassWord;
  QString gConnString;
  ado::Connection* gCnn = nullptr;

  // --- Connection values and program-wide texts ------------------------------------------
  // Hands the connection values above to gDB() and opens its connection (SQL Server
  // provider); whether it opened is read from gDB().gOpenFlag.
  void OpenADOServer();
  // Write-only properties.
  void SetPeriodoActivo(const Variant& valor);  // the active fiscal year, into gPeriodo
  void SetDbname(const QString& valor);         // gDBName and the listings' database
  void SetUsuario(const QString& valor);        // gUsuario here and in gDB()
  void SetSconect(const QString& valor);        // gCadenaConexion and the listings' connection
  Variant ProductVersion() const;               // gVersion
  void SetProductVersion(const Variant& valor);
  // The utility library's error-log path; a blank one means TVErr.Log in the program's folder.
  Variant ArchivoError() const;
  void SetArchivoError(const Variant& valor);

  // --- Configuration ---------------------------------------------------------------------
  // VALOR of the key (letter case ignored, the key not trimmed); Null reads as "",
  // a missing key as " ", a read given up in the error dialog as "".
  QString Cfg(const QString& Campo);
  // Creates or overwrites the key's row (key and value trimmed).
  void GrabaCfg(const QString& Campo, const Variant& Valor);

  // --- Chart of accounts: code structure and rules -------------------------------------------
  // The trimmed code has the length of one of the six levels (hyphens count).
  bool CuentaValida(const QString& Cuenta) const;
  // Whether the account may be postable; on false Respuesta says why. Hyphens are
  // removed from Codigo.
  bool ValidaImputable(QString& Codigo, QString& Respuesta);
  // Whether the account may be a title account; on false Respuesta may say why.
  bool ValidaTitulo(QString& Codigo, QString& Respuesta);
  // Whether the chart holds accounts below the code. Respuesta: description of the
  // first of them; MensajeError (when given): message naming a level 1-3 code.
  bool ExisteNivelinferior(Variant& Codigo, Variant& Respuesta, Variant* MensajeError = nullptr);
  // Whether the account (trimmed, characters of code 0 removed) may receive entries by
  // the rule every posting follows, or why not; a read given up at its box is out of
  // the chart. Fila, when given, receives the row read (nothing when none was).
  AlmacenContable::Imputacion ImputacionDeCuenta(const QString& Cuenta,
                                                 std::optional<AlmacenContable::FilaCuenta>* Fila = nullptr);
  // The suite's answer for an account row of a range: in the reader's chart, not
  // retired, not a title; a blocked account answers true (ranges are configuration,
  // and a posting asks ImputacionDeCuenta, which refuses it).
  bool CuentaImputable(const QString& Cuenta);
  // Check digit of a code, 0 to 99 (weights 9,7,5,3,1 repeating; the sum divided by
  // ten until it has two digits). VbError 6 when the sum overflows 16 bits.
  std::int16_t CalculoDV(const Variant& Cuenta) const;

  // --- Account checks and ranges ---------------------------------------------------------------
  // MA_CUENTAS holds a row whose column QueCampo equals the trimmed value; the
  // caller's recordset comes back closed.
  bool LeePlanDeCuentas(const QString& Valor_Buscado, ado::Recordset& lRecordset,
                        const QString& QueCampo = QStringLiteral("CODIGO"));
  // The account exists and is not disabled; the given outputs receive TITULO,
  // DESCRIPCION, BIENES and AJUSTE as stored (Null stays Null).
  bool ExisteCuentas(const QString& Valor_Buscado, Variant* Tipo = nullptr, Variant* NombreLeido = nullptr,
                     Variant* BiendeUso = nullptr, Variant* Ajustable = nullptr);
  // The account's existence check both services offer: the account read through the
  // reader's chart, and the outs filled only when `existe` takes what the rule finds in
  // it (otherwise the caller's values stay as they were).
  static bool ExisteCuentaSegun(const QString& Valor_Buscado, bool (*existe)(AlmacenContable::Imputacion),
                                Variant* Tipo, Variant* NombreLeido, Variant* BiendeUso, Variant* Ajustable);
  bool ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp);
  // The code exactly as passed (not trimmed).
  bool ExisteTituloCopiador(const QString& Valor_Buscado, ado::Recordset& LRsTmp);
  // The account lies in the range of a copy-book title other than CodigoTitulo.
  bool ValidaRango(const Variant& Codigo, const Variant& CodigoTitulo);
  bool ValidaRangosDatosAdicionales(const QString& Cuenta);
  // Any journal line of the account, in any year (Ejercicio takes no part).
  bool TieneMovimientosEnMVAsientos(const QString& Cuenta, const Variant& Ejercicio = Variant());
  // The subledger (voucher type) admits the account; DH receives the side of the
  // matching row (not written for a title row without a range, nor on false).
  bool ValidaCuentaRangoSubdiario(const QString& QueSubdiario, const QString& QueCuenta, QString& DH);
  bool ValidaCuentaRangoTC(const QString& QueComprobante, const QString& QueCuenta, QString& DH);

  // --- Chart-of-accounts tree ----------------------------------------------------------------
  // Fills the tree with the active chart under the root "A" "Plan General de
  // Cuentas", each account keyed "A" + its code. With Desde
  // (its value is not looked at) only codes at least as long as the sub-chapter
  // ("Rubro_Imputable" SI) or heading level. An empty chart leaves the tree untouched.
  void ArmarTreeVAutomatico(NodosArbol& TreeV1);
  void ArmarTreeVAutomatico(NodosArbol& TreeV1, const Variant& Desde);

  // --- Fiscal years, operating dates, journal lookups (dates "dd/mm/yyyy") --------------------
  // Between FECHAOPERDESDE and FECHAOPERHASTA, both included. VbError 13 when a date
  // does not convert.
  bool ValidaFechaOperativa(const QString& fecha);
  // First and last day of the fiscal year (gPeriodo when not given); empty texts and
  // a message when the year does not exist.
  void EjercicioRango(QString& FhDesde, QString& FhHasta);
  void EjercicioRango(QString& FhDesde, QString& FhHasta, const Variant& Periodo);
  // 31, 30, 29 or 28; 0 when month and year form no date.
  std::int16_t UltimoDiaMes(const QString& Mes, const QString& Anio);
  // An adjustment entry of the active year: its date, the period it adjusts to, its number.
  void UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento);
  // False when the date falls in a non-reversed summary period of the subledger.
  bool ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario);
  // One column of one journal line, as text ("" when no line or Null).
  QString DatosMvAsientos(const Variant& NroAsiento, const QString& Tipo_Reg, const QString& Periodo,
                          const QString& MesOperativo, const QString& Cuenta, const QString& CampoDevuelto);
  // The summary entry "month-number" of the subledger was reversed (says so in a box).
  bool AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato);
  // "03-0045" -> "345". Tipo 3 or 2: a number; anything else text. CHar: separator ("-").
  Variant EliminaCarNroAsiento(const QString& QueAsiento, const Variant& Tipo = Variant(),
                               const Variant& CHar = Variant());

  // --- Voucher types, letters and numbers -------------------------------------------------------
  // Stores Nro as the last number of the letter of the type (Suc takes no part).
  // False when the number was not stored, whatever the answer to the error box: a
  // caller inside a posting must not go on with a counter left behind.
  bool GrabaUltimoCpte(const QString& TC, const QString& Sistema, const QString& Suc, const QString& Nro,
                       const QString& letra);
  // Default branch ("0000") and last number ("00000000") of a letter of A, B, C, X, E.
  void DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L);
  // "A", "B", "C" or "Z" by the company's CONDIVA and the customer's condition.
  QString DeterminaLetra(const QString& COND_IVA_CLIEN);
  // True when the company does not number the type.
  bool ComprobanteEntrada(const QString& TC);
  bool ValidaSubdiarioTC(const QString& Subdiario, const QString& TC);
  bool ValidaTCRegistraciones(const QString& Tipo);

  // --- Fixed-asset identifiers (next free, as text) ----------------------------------------------
  QString UltimoIDBienDeUso();
  QString UltimoIDNovedadBienDeUso(const QString& CodigoBien);

  // --- Screen launchers ----------------------------------------------------------------------------
  void CargaSplash();
  void RefrescaSplash();
  void DesCargaSplash();
  void CargaAbout();
  void TreeCuentas();
  void LibrosIva(bool Escompras);
  void SubdiariosTC(const QString& Subdiario);
  void VelmarCta(const QString& Cuenta);
  void Depuraciones();
  void CalculoAux(Variant& importe, Variant& Calculo);

  // The screens of later subsystems, installed by them (the launchers above do
  // nothing while a screen is not installed; CalculoAux then leaves its values).
  struct Pantallas {
    // The start-up module's splash (Frm_Splash): shown modeless, repainted while
    // loaded, hidden and unloaded; and its about box (FrmKT_About), shown modeless.
    std::function<void()> CargaSplash;
    std::function<void()> RefrescaSplash;
    std::function<void()> DesCargaSplash;
    std::function<void()> CargaAbout;
    // Shows FrmTreeCuentas modeless, hands its tree "TreeV" to `llenar`, then
    // repaints the screen.
    std::function<void(const std::function<void(NodosArbol&)>& llenar)> TreeCuentas;
    std::function<void(bool Escompras)> LibrosIva;         // Frm_LibrosIva
    std::function<void(const QString& Subdiario)> SubdiariosTC;  // Frm_SubdiariosTC
    std::function<void(const QString& Cuenta)> VelmarCta;   // FrmPdcVelmar.pCuenta
    std::function<void()> Depuraciones;                    // FrmDep
    // Runs FrmAux modal from the two values and copies them back when it hides.
    std::function<void(Variant& importe, Variant& Calculo)> CalculoAux;
  };
  static Pantallas& PantallasInstaladas();
  static void RestablecerPantallas();

  // --- Auxiliary-ledger work tables ------------------------------------------------------------
  // The names these builders have on this object for callers outside the program. The
  // builders are the auxiliary-ledger library's (MayoresAuxiliares), built after this one:
  // it fills Constructores when the program starts (MayoresAuxiliares::Instalar), and each
  // name hands the call over for gUsuarioLogeado. The program's own callers use that object.
  void GeneraAuxiliarMayor(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                           bool EsMayor, bool AgrupaCcostos, QStringList& gCcostos,
                           const Variant& CuentaDesde = Variant(), const Variant& CuentaHasta = Variant(),
                           const Variant& TodosLosCopiadores = Variant(), const Variant& EsArchivoLegal = Variant(),
                           const QString& Moneda = QString(), bool CtaPorVto = false, bool CtaPorAplicacion = false,
                           const QString& lIn = QString());
  void GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado);
  double PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes,
                          bool* Existe = nullptr);
  void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                const Variant& EsArchivoLegal = Variant());

  // The ledger's arguments as the suite passes them, handed over together.
  struct ArgumentosMayor {
    const QString& Ejercicio;
    const QString& Fecha_Desde;
    const QString& Fecha_Hasta;
    bool EsMayor;
    bool AgrupaCcostos;
    const Variant& CuentaDesde;
    const Variant& CuentaHasta;
    const Variant& TodosLosCopiadores;
    const Variant& EsArchivoLegal;
    const QString& Moneda;
    bool CtaPorVto;
    bool CtaPorAplicacion;
    const QString& lIn;
  };
  struct Constructores {
    std::function<void(const KTDLL&, const ArgumentosMayor&, QStringList& gCcostos)> Mayor;
    std::function<void(const KTDLL&, const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado)>
        SaldosMensuales;
    std::function<double(const KTDLL&, const QString& QueCuenta, const QString& Anio, const QString& Mes,
                         bool* Existe)>
        PorcentajeIndice;
    std::function<void(const KTDLL&, QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                       const Variant& EsArchivoLegal)>
        Subdiarios;
  };
  static Constructores& ConstructoresInstalados();

  // The object's work recordset (several methods leave it open).
  ado::Recordset& RecordsetTrabajo() { return LrcsTrabajo; }

 private:
  void LeeDigitosNiveles();
  void LeeLongitudesNiveles();
  void LeeNiveles() { LeeDigitosNiveles(); LeeLongitudesNiveles(); }
  bool RangoCuenta(const QString& tabla, const QString& codigo, const QString& cuenta, QString& DH,
                   bool quitarRaros, const QString& rutina);

  ado::Recordset LrcsConfig;
  ado::Recordset LrcsTrabajo;
};

// The program-wide instance, created on first use.
KTDLL& gContable();
// Drops it; the next use creates a new one. Tests only.
void ResetGlobalContable();
