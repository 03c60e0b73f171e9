#pragma once
// The one place for what every subsystem reads of the accounting tables: fiscal years
// (MV_EJERCICIOS), accounts (MA_CUENTAS), voucher types (TA_COMPROBANTES) and the last
// fixed-asset codes that the next one follows. Each read opens the caller's recordset
// on gDB()'s connection, through its route, with every compared value bound.
//
// A read fails the way its caller asks: Lanzar raises the VbError to the caller's own
// error contract; Caja goes through gDB().AbrirRecordset, whose error box
// ("AbrirRecordset") may retry or reconnect, and leaves the recordset closed when given up.
#include "platform/ado/AdoTypes.h"
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace ado {
class Recordset;
}

namespace AlmacenContable {

enum class Fallo { Lanzar, Caja };

// --- Fiscal years -----------------------------------------------------------------------
// The year stored under that period (compared as stored).
void AbrirEjercicio(ado::Recordset& rs, const Variant& periodo, Fallo fallo = Fallo::Lanzar);
// The year whose period, read as a whole number, is the one given.
void AbrirEjercicioNumero(ado::Recordset& rs, qlonglong periodo, Fallo fallo = Fallo::Lanzar);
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
// Every year, in period order, on a recordset of the caller's (which may edit it).
void AbrirEjercicios(ado::Recordset& rs, Fallo fallo = Fallo::Lanzar,
                     ado::CursorType cursor = ado::adOpenForwardOnly, ado::LockType bloqueo = ado::adLockReadOnly);

// --- Accounts ---------------------------------------------------------------------------
// What the checks of a typed account read of its row, each column as stored (Null too).
struct FilaCuenta {
  Variant titulo, descripcion, bienes, ajuste, dadaDeBaja, bloqueo;
};
// The account of that code (the code trimmed), whatever its state; nothing when no row
// has it. A read given up at its box raises the closed recordset's error.
std::optional<FilaCuenta> LeerCuenta(const QString& codigo, Fallo fallo = Fallo::Lanzar);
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

// --- Voucher types ----------------------------------------------------------------------
// The voucher type's row; its code is stored right-aligned to four characters.
void AbrirComprobante(ado::Recordset& rs, const QString& tc, Fallo fallo = Fallo::Lanzar,
                      ado::CursorType cursor = ado::adOpenForwardOnly, ado::LockType bloqueo = ado::adLockReadOnly);

// --- Next codes -------------------------------------------------------------------------
// One row: the largest fixed-asset code, column ELCODIGO (Null when there is none).
void AbrirUltimoBien(ado::Recordset& rs, Fallo fallo = Fallo::Lanzar);
// One row: the largest change id of that asset, column ELID. The asset code is a
// number, checked by the caller.
void AbrirUltimaNovedadBien(ado::Recordset& rs, const Variant& codigoBien, Fallo fallo = Fallo::Lanzar);

}  // namespace AlmacenContable
