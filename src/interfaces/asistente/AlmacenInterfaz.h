#pragma once
// What the voucher-import wizard reads and writes of a definition: its header row (in
// the wizard's table) and its four detail lists (file structure, voucher-type and
// account equivalences, conditions), each row keyed by the definition's name. Every
// statement goes through gDB()'s route with its values bound and raises to the caller's
// contract; names of tables and columns are the wizard's own, never typed.
#include "data/FilaLeida.h"
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AlmacenInterfaz {

// The header row of the definition of that name (compared trimmed); nothing when none is.
std::optional<FilaLeida> LeerDefinicion(const QString& tabla, const QString& nombre);
// The texts of those columns (a null as empty text) of every row of a detail list of the
// definition, in the order of that column (none: as the engine returns them). A list
// whose rows name an account in `cuenta` gives only the rows of accounts the user's
// chart shows (CuentasOcultas::CuentaVisible): the others stay as stored on every write.
QList<QStringList> LeerDetalle(const QString& tabla, const QStringList& columnas, const QString& orden,
                               const QString& nombre, const QString& cuenta = QString());
// The Secuencia of every row of that list of the definition whose account (in `cuenta`)
// the user's chart hides, in order.
QList<int> SecuenciasOcultas(const QString& tabla, const QString& cuenta, const QString& nombre);
// How many rows of that list of the definition name an account the user's chart hides;
// only the count is read.
long long FilasOcultas(const QString& tabla, const QString& cuenta, const QString& nombre);

// The description (a null as empty text, trimmed) of the subledger of that code
// (compared trimmed); nothing when there is none.
std::optional<QString> DescripcionSubdiario(const QString& codigo);

// The statements of the screen's listing and lookups: every stored header in name
// order, the stored names, the subledgers' codes and descriptions.
QString PlanillaDefiniciones();
QString ConsultaNombres();
QString ConsultaSubdiarios();

// Deletes the rows of one detail list of the definition; of a list whose rows name an
// account in `cuenta`, only those of accounts the user's chart shows.
void BorrarDetalle(const QString& tabla, const QString& nombre, const QString& cuenta = QString());
// Deletes the definition's header row.
void BorrarDefinicion(const QString& tabla, const QString& nombre);
// Adds a row of those columns, one value each.
void Agregar(const QString& tabla, const QStringList& columnas, const QList<Variant>& valores);

}  // namespace AlmacenInterfaz
