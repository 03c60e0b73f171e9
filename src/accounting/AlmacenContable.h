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
#include "platform/ado/AdoTypes.h"
#include "platform/util/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace ado {
class Recordset;
}

namespace AlmacenContable {

enum class Fallo { Lanzar, Caja };

// --- Fiscal years -----------------------------------------------------------------------
// The year stored under that period (compared as stored), on a recordset of the
// caller's: only the fixed-asset posting still reads it so, until it takes LeerEjercicio.
void AbrirEjercicio(ado::Recordset& rs, const Variant& periodo, Fallo fallo = Fallo::Lanzar);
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
// A voucher type's row, every column by name (letter case ignored), as stored. Each
// letter's counters are columns named after it (A_ULTIMO_NRO, A_SUC_DEFAULT), and which
// letters have them depends on the database, so the row keeps whatever columns it has.
class FilaComprobante {
 public:
  // The column's value; a column the row lacks raises as a recordset does (3265).
  Variant Valor(const QString& columna) const;

 private:
  friend std::optional<FilaComprobante> LeerComprobante(const QString& tc, Fallo fallo);
  QHash<QString, Variant> columnas_;
};
// The voucher type of that code (stored right-aligned to four characters); nothing when
// there is none.
std::optional<FilaComprobante> LeerComprobante(const QString& tc, Fallo fallo = Fallo::Lanzar);

// --- Next codes -------------------------------------------------------------------------
// The largest fixed-asset code (Null when there is none).
Variant MayorCodigoBien(Fallo fallo = Fallo::Lanzar);
// The largest change id of that asset (Null when it has none). The asset code is a
// number, checked by the caller.
Variant MayorNovedadBien(const Variant& codigoBien, Fallo fallo = Fallo::Lanzar);

}  // namespace AlmacenContable
