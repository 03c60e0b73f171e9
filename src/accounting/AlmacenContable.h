#pragma once
// The one place for what every subsystem reads of the accounting tables: fiscal years
// (MV_EJERCICIOS), accounts (MA_CUENTAS), voucher types (TA_COMPROBANTES) and the last
// fixed-asset codes that the next one follows. Each read gives row values, sent on
// gDB()'s connection through its route with every compared value bound.
//
// A read fails the way its caller asks: Lanzar raises the VbError to the caller's own
// error contract; Caja goes through gDB().AbrirRecordset, whose error box
// ("AbrirRecordset") may retry or reconnect, and a read given up there raises the
// closed recordset's error (3704) to the caller's contract, as its next read of the
// recordset would have.
#include "data/FilaLeida.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ado {
class Connection;
}  // namespace ado

namespace AlmacenContable {

enum class Fallo { Lanzar, Caja };

// --- Fiscal years -----------------------------------------------------------------------
// A fiscal year as its readers use it, each column as stored (Null too).
struct FilaEjercicio {
  Variant periodo, descripcion, fechaDesde, fechaHasta, cerrado, cancelacion, cierre;
};
// The year stored under that period (compared as stored); nothing when there is none.
std::optional<FilaEjercicio> LeerEjercicio(const Variant& periodo, Fallo fallo = Fallo::Lanzar);
// The year whose period, read as a whole number, is the one given; nothing when none is.
std::optional<FilaEjercicio> LeerEjercicioNumero(qlonglong periodo, Fallo fallo = Fallo::Lanzar);
// Every year, in period order.
QList<FilaEjercicio> LeerEjercicios(Fallo fallo = Fallo::Lanzar);
// Every year whose period is below that one, in period order.
QList<FilaEjercicio> LeerEjerciciosAnteriores(const Variant& periodo);
// Every year closed or with its closing entry made, in the engine's order; a read given
// up at its box gives none (fails as Caja).
QList<FilaEjercicio> LeerEjerciciosCerrados();

// --- Accounts ---------------------------------------------------------------------------
// Whether a mark read from an account is 0, as SQL compares it (a Null is not).
bool EsCero(const Variant& marca);
// What the checks of a typed account read of its row, each column as stored (Null too).
// The three marks decide whether the account takes entries: only ImputacionDe reads
// them (a source scan holds every other reader to a listed reason).
struct FilaCuenta {
  Variant marcaTitulo, descripcion, bienes, ajuste, marcaBaja, marcaBloqueo;
};
// The account of that code (the code trimmed), whatever its state; nothing when no row
// has it. A read given up at its box raises the closed recordset's error.
std::optional<FilaCuenta> LeerCuenta(const QString& codigo, Fallo fallo = Fallo::Lanzar);
// Whether an account may receive entries, or why not: the one rule every posting
// asks. An account the reader's chart does not show (a hidden one included) is out of
// the chart; a retired or blocked mark other than 0 (a Null too, as SQL compares it)
// refuses it, as does a title mark.
enum class Imputacion { Imputable, FueraDelPlan, DadaDeBaja, Bloqueada, Titulo };
Imputacion ImputacionDe(const std::optional<FilaCuenta>& cuenta);
// The same rule blind to the blocked mark: what a row that names the account in a
// subledger's or voucher type's ranges is (a blocked title is still a title there).
Imputacion ImputacionSinBloqueo(const std::optional<FilaCuenta>& cuenta);
// The rule applied to the account of that code (trimmed), read through the reader's chart.
Imputacion ImputacionDeCodigo(const QString& codigo, Fallo fallo = Fallo::Lanzar);
// Why the rule refuses an account, as the words that follow the account in a message
// ("está bloqueada"); no text for an account that takes entries.
QString MotivoImputacion(Imputacion imputacion);
// The description of the account of that code (both sides trimmed), as gDB().DatosTabla
// gives it (no text when no row has it or the read failed, its box shown).
Variant DescripcionCuenta(const QString& codigo);
// An account's code and description, both trimmed.
struct CuentaNombrada {
  QString codigo, descripcion;
};
// The accounts that take entries and are not retired, in code order or the engine's.
QList<CuentaNombrada> LeerCuentasImputables(Fallo fallo = Fallo::Lanzar, bool enOrdenDeCodigo = false);
// The account typed as its code or as its optional code (compared as typed): looked
// for first by the column porOpcional names, then by the other, porOpcional telling
// which found it. Gives the account's code as stored; nothing when neither has it or
// the read was given up at its box.
std::optional<QString> BuscarCuentaOOpcional(const QString& tipeado, bool& porOpcional);
// Whether an account has that code (both sides trimmed), whatever its state, as
// gDB().ExisteEnTabla says (a failed read shows its box and is not there; `fallo`,
// when given, tells it from an account not there).
bool ExisteCuenta(const QString& codigo, bool* fallo = nullptr);
// Whether an account holds the value (trimmed) in that column, compared as stored. The
// column is a name the caller checked, never typed SQL. Fails as Caja.
bool ExisteCuentaPor(const QString& columna, const QString& valor);
// The description of the first account, in the engine's order, below that code (its code
// begins with it and is longer); nothing when there is none. Fails as Caja.
std::optional<Variant> DescripcionDeSubcuenta(const QString& codigo);
// A column of the account of that code (both sides trimmed), as gDB().DatosTabla gives
// it: no text when no row has it; a failed read shows its box and gives no text.
Variant DatoCuenta(const QString& codigo, const QString& columna);
// A column of the account of that code (both sides trimmed), read on the caller's
// connection (inside its save) and raising; only accounts not retired when vigente.
// Nothing when no such account is there.
std::optional<Variant> LeerColumnaDeCuenta(ado::Connection& cn, const QString& columna, const QString& codigo,
                                           bool vigente = false);
// An account that is not a title, with its value of one column.
struct CuentaConDato {
  QString codigo, descripcion;  // trimmed
  Variant dato;
};
// Every account that is not a title (retired ones too), in code order, with its value of
// that column (box: none).
QList<CuentaConDato> LeerCuentasConDato(const QString& columna);
// The codes of every account of the chart as stored, hidden ones included, on the
// caller's connection: only for choosing the rows a write over the whole chart touches,
// as one UPDATE over the table would, never for showing.
QStringList CodigosDeTodasLasCuentas(ado::Connection& cn);
// An account that carries fixed assets, with its depreciation accounts (all trimmed).
// A depreciation account the reader's chart hides comes apart, in its ...Oculta field,
// and its shown field is empty: it is kept by a save and never shown.
struct CuentaDeBienes {
  QString codigo, deprecAcumulada, deprecEjercicio;
  QString acumuladaOculta = QString(), ejercicioOculta = QString();
};
// Every account the reader's chart shows that carries fixed assets, in the engine's
// order. Fails as Caja.
QList<CuentaDeBienes> LeerCuentasDeBienes();
// The description (trimmed) of every account the reader sees, by its trimmed code.
QHash<QString, QString> DescripcionesDeCuentas();

// --- Statements the lookups and listings run over the chart -------------------------------
// The accounts that take entries and are not retired, code and description, in code order.
QString ConsultaCuentasImputables();
// The accounts that take entries, are not retired and do (or do not) carry fixed assets.
QString ConsultaCuentasDeBienes(bool deBienes);
// The accounts of the purchases or the sales VAT book, for its listing.
QString PlanillaCuentasLibroIva(bool compras);
// The code, description and check digit of the accounts that condition selects (the
// caller's SQL, its values already written as literals), for a listing.
QString PlanillaCuentasDonde(const QString& condicion);

// --- Voucher types ----------------------------------------------------------------------
// A voucher type's row, every column by name. Each letter's counters are columns named
// after it (A_ULTIMO_NRO, A_SUC_DEFAULT), and which letters have them depends on the
// database, so the row keeps whatever columns it has.
using FilaComprobante = FilaLeida;
// The voucher type of that code (stored right-aligned to four characters; compared with
// both sides trimmed when recortado); nothing when there is none.
std::optional<FilaComprobante> LeerComprobante(const QString& tc, Fallo fallo = Fallo::Lanzar, bool recortado = false);

// A voucher type's code and description as stored (a null as empty text).
struct ComprobanteNombrado {
  QString codigo, descripcion;
};
// Every voucher type, in code order; a read given up at its box gives none (fails as Caja).
QList<ComprobanteNombrado> LeerComprobantes();
// A column of the voucher type of that code (both sides trimmed) that the condition, when
// given, also selects, as gDB().DatosTabla gives it (no text when none has it; a failed
// read shows its box).
Variant DatoComprobante(const QString& codigo, const QString& columna, const QString& condicion = QString());
// Whether a voucher type has that code, both sides trimmed (raises).
bool ExisteComprobante(const QString& codigo);
// The voucher types' codes and descriptions, for a lookup's grid.
QString ConsultaComprobantes();

// --- Configuration ----------------------------------------------------------------------
// The value stored under that key (compared as given); nothing when no row has it.
std::optional<Variant> LeerConfiguracion(const QString& clave);

// --- Next codes -------------------------------------------------------------------------
// The largest fixed-asset code (Null when there is none).
Variant MayorCodigoBien(Fallo fallo = Fallo::Lanzar);
// The largest change id of that asset (Null when it has none). The asset code is a
// number, checked by the caller.
Variant MayorNovedadBien(const Variant& codigoBien, Fallo fallo = Fallo::Lanzar);

}  // namespace AlmacenContable
