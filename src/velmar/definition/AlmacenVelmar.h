#pragma once
// The one place that reads and writes a Velmar definition: its header ([MA_VELMAR]),
// groups ([MA_VELM-GRUPO]), subgroup and account rows with their twelve balances
// ([MA_VELM-DETALLE]) and principal accounts (MA_VELM_CTAS_PRINCIPALES). The editor,
// the copy, the placement dialog, the balance rebuild and the projection go through
// it; nothing else writes those four tables.
//
// Every write of several rows runs under one Transaccion on gDB().gCnn with the
// caller's Procedimiento (its routine name and error box): Retry runs the failed
// statement again; any other answer undoes the whole write, and the call gives false.
// The caller then tells the user nothing was saved (Transaccion::AvisarNadaGrabado).
//
// Reads raise VbError on failure; the callers run them under their own contract.
#include "platform/util/Currency.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class Procedimiento;

using SaldosVelmar = std::array<Currency, 12>;

struct CuentaVelmar {
  QString Codigo;
  SaldosVelmar Saldos{};
};

struct SubgrupoVelmar {
  QString Nombre;        // as stored: number, " - ", name
  SaldosVelmar Saldos{};  // of the subgroup row itself
  QList<CuentaVelmar> Cuentas;
};

struct GrupoVelmar {
  QString Nombre;  // as stored: number, " - ", name and perhaps the sign
  QList<SubgrupoVelmar> Subgrupos;
};

// A row of an account the user could not see when the definition was loaded: never
// shown, put back by his save under its group and subgroup as they then stand.
struct FilaOcultaVelmar {
  QString Grupo;     // as stored
  QString Subgrupo;  // as stored
  QString Cuenta;
  SaldosVelmar Saldos{};
};

// What the user's rights hid of a definition when it was loaded.
struct OcultasCargadas {
  QList<FilaOcultaVelmar> Detalle;
  QStringList Principales;  // account codes
  bool Vacia() const { return Detalle.isEmpty() && Principales.isEmpty(); }
};

struct DefinicionVelmar {
  QString Codigo;
  QString Nombre;
  QStringList Periodos;  // twelve texts, empty after the last month in use
  bool Modificado = false;
  QList<GrupoVelmar> Grupos;
  QStringList Principales;  // account codes
  // The rows the load left out, read under the rights of that moment: the save keeps
  // these and no others unseen, whatever the rights are when it runs. Nothing for a
  // definition that was not loaded (a new one): the save then keeps unseen the rows
  // hidden when it runs, but an account the definition holds in the same place.
  std::optional<OcultasCargadas> Ocultas;
};

namespace AlmacenVelmar {

// How many characters each value may hold: the narrowest of the columns that store
// it (the control rows of the rebuild included), read from the tables.
struct Largos {
  int codigo = 0;
  int nombre = 0;
  int periodo = 0;
  int grupo = 0;
  int subgrupo = 0;
  int cuenta = 0;
};
Largos LargosColumnas();

// The refusal of a value too long for its column, naming the field.
QString TextoExcedido(const QString& campo, int largo);
// The first value of the definition that does not fit its column, as TextoExcedido
// words it; empty when everything fits.
QString Excedido(const DefinicionVelmar& d);

// The code of a stored name: its text without the two-digit number that the save
// writes over its first two characters.
QString SinNumero(const QString& nombre);

// --- Reading ------------------------------------------------------------------------------
bool Existe(const QString& codigo);
// The whole definition; nothing when the header is missing. Groups come in name
// order, their subgroups in name order, the accounts of a subgroup in code order.
std::optional<DefinicionVelmar> Cargar(const QString& codigo);
// Every header, (code, name) in code order, both trimmed.
QList<QPair<QString, QString>> Cabeceras();
// The headers' codes and names, for a lookup's grid; in code order when asked.
QString ConsultaCabeceras(bool enOrdenDeCodigo);
// Every header, for the listing.
QString PlanillaCabeceras();
// The stored group names of a definition (trimmed), in name order.
QStringList Grupos(const QString& codigo);
// The distinct subgroup names (trimmed) of one group, in name order.
QStringList Subgrupos(const QString& codigo, const QString& grupo);
// Cargar and CuentasPrincipales read only the accounts the user's chart shows
// (CuentasOcultas::CuentaVisible); the other rows stay as they are on every write.
QStringList CuentasPrincipales(const QString& codigo);
// Whether the definition holds an account the user cannot see.
bool TieneOcultas(const QString& codigo);
// Where the accounts the user cannot see stand in the definition: the (group,
// subgroup) of each that a subgroup holds, and the codes of all of them, principal
// accounts included (all trimmed). For deciding what a figure may show him; never
// to be shown.
struct OcultasVelmar {
  QList<QPair<QString, QString>> subgrupos;
  QStringList cuentas;
  bool principales = false;
};
OcultasVelmar DondeOcultas(const QString& codigo);
// Whether d drops the group or subgroup of an account the user cannot see (those
// hidden at d's load, when it was loaded): a save of d would have nowhere to keep it.
bool OcultasSinLugar(const DefinicionVelmar& d);
// The twelve period texts of the header (trimmed), or nothing without a header.
std::optional<QStringList> Periodos(const QString& codigo);
// The MODIFICADO mark; false without a header.
bool Modificado(const QString& codigo);

// --- Writing ------------------------------------------------------------------------------
// Replaces every row of the definition by d, keeping the rows of accounts the user
// could not see at d's load (d.Ocultas) under their group and subgroup (false when d
// drops one of those): each account d holds is written once, as d holds it, and each
// hidden one once, even where his rights changed since the load. Groups and subgroups renumbered by
// position, one subgroup row per subgroup before its accounts. The balances of the
// rows that stay are kept (matched on the whole account code, or on the names for a
// subgroup row); only a rebuild changes them. esModificacion marks MODIFICADO.
// `avance` runs once per account row.
bool Grabar(const DefinicionVelmar& d, bool esModificacion, Procedimiento& p,
            const std::function<void()>& avance = {});
// Deletes the definition's rows from the four tables; false, writing nothing, when it
// holds an account the user cannot see.
bool Borrar(const QString& codigo, Procedimiento& p);
// Copies the structure of `origen` under `nuevo`: header named "Copia de " and the
// source name (cut to the name column), groups, rows with zero balances, principal
// accounts. With `periodos` the header takes them instead of the source's values.
// A definition already holding `nuevo` is replaced in the same transaction, unless it
// holds an account the user cannot see (false). Every row is copied, those of accounts
// he cannot see included; `avance` receives each row's progress text, which names none
// of those.
bool Copiar(const QString& origen, const QString& nuevo, const std::optional<QStringList>& periodos, Procedimiento& p,
            const std::function<void(const QString&)>& avance = {});
// Clears the MODIFICADO mark, as a write of its own, when the database lets it at
// once (Transaccion::EscribirSiEstaLibre: no box for a connection that may only read
// nor for another workstation holding the database). False when the mark stays: the
// next load tells the user again.
bool QuitarModificado(const QString& codigo, Procedimiento& p);

// --- Placing one account ----------------------------------------------------------------------
bool EsPrincipal(const QString& codigo, const QString& cuenta);
// The group and subgroup of the account's first row in the definition.
std::optional<QPair<QString, QString>> Ubicacion(const QString& codigo, const QString& cuenta);
// Moves the account's first row to the group and subgroup (keeping its balances), or
// adds a row when the definition has none. A blank account is refused, and so is one
// the user's chart hides (false, nothing written).
bool Ubicar(const QString& codigo, const QString& grupo, const QString& subgrupo, const QString& cuenta,
            Procedimiento& p);

// --- The balance rebuild -------------------------------------------------------------------------
// One row of [MA_VELM-DETALLE] as the rebuild reads it: names and account as stored.
struct FilaSaldos {
  long long Id = 0;
  QString Grupo;
  QString Subgrupo;
  QString Cuenta;
  bool NombreNulo = false;  // the group or the subgroup name is null
};
// What the rebuild reads of a definition, once: the twelve period texts (trimmed;
// nothing without a header), the principal accounts (trimmed) and every detail row
// in ID order.
struct DefinicionSaldos {
  std::optional<QStringList> Periodos;
  QStringList Principales;
  QList<FilaSaldos> Filas;
};
DefinicionSaldos LeerParaSaldos(const QString& codigo);
// Sets the twelve balances of each detail row, one statement per row, prepared
// once. `saldos` holds one entry per row of `filas`.
void EscribirSaldos(const QList<FilaSaldos>& filas, const QList<SaldosVelmar>& saldos);

// Row by row, as the rebuild did before it read the definition once:
// The group and subgroup of every row holding the account (whole code, trimmed), in
// the order the rows were written.
QList<QPair<QString, QString>> FilasDeCuenta(const QString& codigo, const QString& cuenta);
// Adds the amounts to the balances of the first row of that group, subgroup and
// account; false when there is no such row.
bool SumarSaldos(const QString& codigo, const QString& grupo, const QString& subgrupo, const QString& cuenta,
                 const SaldosVelmar& importes);

}  // namespace AlmacenVelmar
