// One account of a definition: where it stands, placing it in a group, and the rows
// and balances the balance rebuild reads and writes.
#include "velmar/definition/AlmacenVelmar.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/definition/AlmacenVelmarInterno.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace AlmacenVelmar {

using namespace interno;

// --- Placing one account -------------------------------------------------------------------------------

bool EsPrincipal(const QString& codigo, const QString& cuenta) {
  // Surrounding blanks are dropped from the stored columns and from the arguments, so padded codes
  // still match. One row is enough for a yes.
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES "
                                 "WHERE RTRIM(LTRIM(CODIGO_VELM)) = ? AND RTRIM(LTRIM(CUENTA)) = ?"),
          &Cn(), {Variant(codigo.trimmed()), Variant(cuenta.trimmed())});
  return !rs.Eof();
}

// Gives the group and subgroup of the account's first row by ID, or nothing when it has no row. A
// null name in any of its rows raises an error from FilasDeCuenta, even when the first row is
// complete.
std::optional<QPair<QString, QString>> Ubicacion(const QString& codigo, const QString& cuenta) {
  const auto filas = FilasDeCuenta(codigo, cuenta);
  if (filas.isEmpty()) return std::nullopt;
  return QPair<QString, QString>(filas.first().first.trimmed(), filas.first().second.trimmed());
}

// Moves the account's first row by ID to the given group and subgroup, or adds a row when there is
// none. Further rows of the same account are left alone.
bool Ubicar(const QString& codigo, const QString& grupo, const QString& subgrupo, const QString& cuenta,
            Procedimiento& p) {
  // A blank account would select the subgroup rows, whose account is blank.
  if (cuenta.trimmed().isEmpty()) return false;
  const std::unique_ptr<Transaccion> t = Comenzar(p);
  if (!t) return false;
  bool oculta = false;
  if (!t->Paso(p, [&] { oculta = CuentasOcultas::CuentaOculta(Cn(), cuenta); })) return t->Confirmar();
  // An account the user's chart hides is refused: its rows stay where they are.
  if (oculta) return false;
  // The step's result is not tested because Confirmar follows in either case and gives the
  // outcome.
  t->Paso(p, [&] {
    ado::Recordset detalle;
    // The order by ID makes the row changed here the same one Ubicacion reports, so the user is
    // asked about the row that moves.
    detalle.Open(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE RTRIM(LTRIM(CODIGO_VELM)) = ? AND "
                                "RTRIM(LTRIM(CUENTA)) = ? ORDER BY ID"),
                 &Cn(), {Variant(codigo.trimmed()), Variant(cuenta.trimmed())}, ado::adOpenDynamic,
                 ado::adLockOptimistic);
    // New and existing rows share the assignments below. They touch four columns, so a moved row
    // keeps its balances.
    if (detalle.Eof()) detalle.AddNew();
    detalle(QStringLiteral("Codigo_Velm")) = Variant(codigo.trimmed());
    detalle(QStringLiteral("Nombre_Grupo")) = Variant(grupo.trimmed());
    detalle(QStringLiteral("Nombre_SubGrupo")) = Variant(subgrupo.trimmed());
    detalle(QStringLiteral("Cuenta")) = Variant(cuenta.trimmed());
    try {
      detalle.Update();
    } catch (...) {
      // A failed Update can leave the edit pending, and ADO does not close a recordset cleanly in
      // that state. The edit is dropped first, then the same error goes on to the step.
      if (detalle.EditMode() != ado::adEditNone) detalle.CancelUpdate();
      throw;
    }
  });
  return t->Confirmar();
}

// --- The balance rebuild ----------------------------------------------------------------------------------

QList<QPair<QString, QString>> FilasDeCuenta(const QString& codigo, const QString& cuenta) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO FROM [MA_VELM-DETALLE] "
                                 "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(CUENTA)) = ? ORDER BY ID"),
          &Cn(), {Variant(codigo.trimmed()), Variant(cuenta.trimmed())});
  QList<QPair<QString, QString>> filas;
  for (; !rs.Eof(); rs.MoveNext()) {
    const Variant g = rs.Value(QStringLiteral("NOMBRE_GRUPO"));
    const Variant s = rs.Value(QStringLiteral("NOMBRE_SUBGRUPO"));
    // A null name stops the read here, while a blank one passes. LeerParaSaldos marks such rows
    // instead of raising.
    if (g.IsNull() || s.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
    filas.append({g.ToString(), s.ToString()});
  }
  return filas;
}

// Collects the periods, the principal accounts and the detail rows, which include the subgroup
// rows with a blank account. The rows stay in ID order because the allocation refers to them by
// their place in this list.
DefinicionSaldos LeerParaSaldos(const QString& Codigo) {
  const QString codigo = Codigo.trimmed();
  DefinicionSaldos d;
  d.Periodos = Periodos(codigo);
  d.Principales = CuentasPrincipales(codigo);
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT ID, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] "
                                 "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? ORDER BY ID"),
          &Cn(), {Variant(codigo)});
  for (; !rs.Eof(); rs.MoveNext()) {
    const Variant g = rs.Value(QStringLiteral("NOMBRE_GRUPO"));
    const Variant s = rs.Value(QStringLiteral("NOMBRE_SUBGRUPO"));
    // The last value marks a row with a null group or subgroup. AsignarAsiento raises the error
    // when a journal line matches such a row, so an unmatched one does not stop the rebuild.
    d.Filas.append({rs.Value(QStringLiteral("ID")).ToLong(), Utilidades::NoNuloTexto(g), Utilidades::NoNuloTexto(s),
                    Texto(rs, QStringLiteral("CUENTA")), g.IsNull() || s.IsNull()});
  }
  return d;
}

// Replaces the twelve balances of each row given. The lists run in parallel: `saldos.at(i)`
// belongs to `filas[i]`, so `saldos` must be at least as long.
void EscribirSaldos(const QList<FilaSaldos>& filas, const QList<SaldosVelmar>& saldos) {
  QStringList columnas;
  for (int n = 1; n <= 12; ++n) columnas << Columna(n) + QStringLiteral(" = ?");
  std::vector<QList<Variant>> valores;
  valores.reserve(filas.size());
  for (int i = 0; i < filas.size(); ++i) {
    QList<Variant> v;
    // The values must follow the order of the placeholders: twelve amounts from period 1 to 12,
    // then the ID for the WHERE.
    for (const Currency& c : saldos.at(i)) v << Variant(c);
    v << Variant(filas[i].Id);
    valores.push_back(std::move(v));
  }
  Cn().ExecuteBatch(
      QStringLiteral("UPDATE [MA_VELM-DETALLE] SET %1 WHERE ID = ?").arg(columnas.join(QStringLiteral(", "))), valores);
}

// Adds the amounts to the balances already stored, unlike EscribirSaldos, which overwrites them.
// When the same group, subgroup and account appear twice, the first row by ID takes everything;
// with no such row it returns false and writes nothing.
bool SumarSaldos(const QString& codigo, const QString& grupo, const QString& subgrupo, const QString& cuenta,
                 const SaldosVelmar& importes) {
  ado::Recordset fila;
  fila.Open(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                   "AND LTRIM(RTRIM(NOMBRE_GRUPO)) = ? AND LTRIM(RTRIM(NOMBRE_SUBGRUPO)) = ? "
                                   "AND LTRIM(RTRIM(CUENTA)) = ? ORDER BY ID"),
            &Cn(), {Variant(codigo.trimmed()), Variant(grupo.trimmed()), Variant(subgrupo.trimmed()), Variant(cuenta.trimmed())},
            ado::adOpenDynamic, ado::adLockOptimistic);
  if (fila.Eof()) return false;
  // Column n takes `importes[n - 1]`: a stored 100.00 in SALDOPERIODO1 with 25.50 in `importes[0]`
  // becomes 125.50.
  for (int n = 1; n <= 12; ++n) fila(Columna(n)) = Variant(fila.Value(Columna(n)).ToCurrency() + importes[n - 1]);
  fila.Update();
  return true;
}

}  // namespace AlmacenVelmar
