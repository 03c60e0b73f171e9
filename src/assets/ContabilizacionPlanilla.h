#pragma once
// Posting a calculation: the checks before posting and the posting itself, without
// the screen's widgets. The screen hands over the sheet file of its last generation,
// the texts of its parameter boxes and a few of its own steps (the field checks);
// the posting stores the sheets in MV_CALCULO_BIENES, writes the journal entries of
// every account group with new rows, one control row per entry and the voucher
// counter, all in one transaction: they stand together or not at all.
//
//   PantallaGrabar pantalla;
//   pantalla.ValidarCampos = [&] { ...Campo_Valida on every box...; return !HayError; };
//   pantalla.ValidarCuentaREI = [&] { ...Campo_Valida on "CuentaREI"...; return !HayError; };
//   pantalla.LeerCajas = [&] { return CajasAsiento{...the boxes' texts...}; };
//   pantalla.PonerNumero = [&](const QString& n) { txtNumero->setText(n); };
//   if (ContabilizacionPlanilla::Grabar(planilla.ArchivoPlanillas, pantalla, asiento, Grabando, HayError))
//     Inicializa();
//
// Every refusal says why in a message box; a failed posting leaves the database, the
// voucher counter and the "NUMERO" box as they were and says nothing was posted.
#include "assets/GeneracionPlanillas.h"

#include <QString>
#include <cstdint>
#include <functional>

class Lbc_Asiento;

// The texts of the parameter boxes the posting reads (by their data fields).
struct CajasAsiento {
  QString CuentaREI;
  QString TC;
  QString SUCURSAL;
  QString NUMERO;
  QString LETRA;
  QString FECHA;  // "dd/mm/yyyy": the closing date of the fiscal year
};

// What the screen does for the posting sequence.
struct PantallaGrabar {
  // Every parameter box checked, from the lowest index to the highest; false once
  // one is refused (its message shown).
  std::function<bool()> ValidarCampos;
  // The R.E.I. account box checked again; false when refused.
  std::function<bool()> ValidarCuentaREI;
  // The boxes as they are now (the checks may have proposed a new voucher number).
  std::function<CajasAsiento()> LeerCajas;
  // The voucher number after a posting that stands.
  std::function<void(const QString&)> PonerNumero;
  // The sheets the last generation handed out; 0 when not known. A record of a
  // sheet past it marks a damaged file.
  int CantidadPlanillas = 0;
};

// What a posting that stands wrote: its entries and their voucher numbers.
struct Resumen {
  int asientos = 0;
  long long primerAsiento = 0, ultimoAsiento = 0;
  QString primerComprobante, ultimoComprobante;
  // The voucher number the screen proposed, when another posting or reversal had
  // taken it meanwhile and the entries went to the next free numbers instead.
  QString propuestoTomado;
};

namespace ContabilizacionPlanilla {

// The "GRABAR" sequence: the previous fiscal year closed, the boxes checked, the
// user's consent, something left to post, the R.E.I. account when an entry needs it,
// then the posting. Grabando is set once the year check passes; HayError is set by a
// failed posting. True when the posting stands: the screen goes back to idle.
bool Grabar(const QString& ArchivoPlanillas, PantallaGrabar& pantalla, Lbc_Asiento& asiento, bool& Grabando,
            bool& HayError);

// True when entries of the current fiscal year may be posted: the previous year has
// no row or is closed.
bool PuedeRealizarAsientos();

// Mode 1: true when no row of the current year has a coefficient other than 1.
// Mode 2: true when some row is still to be posted. Other modes: false.
bool VerificaCoeficientes(const QString& ArchivoPlanillas, std::int16_t& modo);

// True when some account group will post a valuation adjustment or an adjusted
// depreciation, whose entries need the R.E.I. account.
bool NecesitaCuentaREI(const QString& ArchivoPlanillas);

// Why the posting cannot take that R.E.I. account (a message ending in "No se
// realizó ningún asiento."), or empty when it can: an empty box, or an account the
// rule of every posting refuses (outside the user's chart, retired, blocked, a title).
QString RechazoCuentaREI(const QString& CuentaREI);

// Why the sheet file cannot be posted (a message naming the file), or empty when it
// reads whole: a length that is not a whole number of records, an empty file, a
// record that does not read as one, sheets out of order or past cantidadPlanillas
// (when not 0). A file that cannot be opened raises.
QString ArchivoDefectuoso(const QString& ArchivoPlanillas, int cantidadPlanillas);

// The message of a finished posting: how many entries, their numbers and vouchers.
QString TextoResumen(const Resumen& resumen, const CajasAsiento& cajas);

// The posting. True when it stands; cajas.NUMERO then holds the next voucher number
// and resumen, when given, what was written. The voucher numbers are taken inside
// the posting's transaction: cajas.NUMERO is only a proposal, passed over when
// another workstation has used it meanwhile. False, with nothing written and cajas
// as they were, when a check refused it or the database failed it.
bool GeneraAsientos(const QString& ArchivoPlanillas, CajasAsiento& cajas, Lbc_Asiento& asiento,
                    int cantidadPlanillas = 0, Resumen* resumen = nullptr);

// Receives every progress line of the posting.
void SetObservadorAvance(GeneracionPlanillas::ObservadorAvance observador);

}  // namespace ContabilizacionPlanilla
