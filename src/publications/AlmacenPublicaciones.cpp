/*
 * Reads and writes the publications table, adds up ledger entries, and keeps the saved grouping of
 * accounts in AUX_TOTALES (one row per group) and AUX_TOTALES_DET (its accounts, tied to the group
 * by name). Functions that open through gDB() test IsOpen afterwards, since a failed open shows
 * there as a closed recordset. Rows the reader may not see are left out of the totals and account
 * lists and are kept when the grouping is emptied. To save a grouping, VaciarAgrupacion has to run
 * before AltasAgrupacion adds rows, or old and new rows would add up together.
 */
#include "publications/AlmacenPublicaciones.h"

#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "platform/ado/Connection.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/definition/KtVelmRp.h"

namespace AlmacenPublicaciones {

namespace {

// A row still being added is dropped: nothing half filled is written on the way out.
// Run on the way out of a save, whatever ended it, so a close that fails is let go.
void Cerrar(ado::Recordset& rs) noexcept {
  // The pending row is cancelled first so that Close finds no edit in progress. Nothing may escape
  // from here: the function is noexcept and destructors call it, so an exception would end the
  // program.
  try {
    if (rs.IsOpen() && rs.EditMode() == ado::adEditAdd) rs.CancelUpdate();
    if (rs.IsOpen()) rs.Close();
  } catch (...) {
    ErrorIgnorado("AlmacenPublicaciones::Cerrar");
  }
}

}  // namespace

QString TextoPlanilla() { return QStringLiteral("SELECT * FROM TA_PUBLICACIONES"); }

// The two columns fill the Publicacion fields by position, so the order in the append must follow
// the struct. A Null column becomes an empty text, and no row order is asked for.
QList<Publicacion> DelEjercicio(const Variant& ejercicio) {
  QList<Publicacion> filas;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT REFERENCIA, ARCHIVO FROM TA_PUBLICACIONES WHERE EJERCICIO = ?"), &gDB().gCnn,
          QList<Variant>{ejercicio});
  for (; !rs.Eof(); rs.MoveNext())
    filas.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("REFERENCIA"))),
                  Utilidades::NoNuloTexto(rs.Value(QStringLiteral("ARCHIVO")))});
  return filas;
}

double LargoReferencia(const QString& tabla) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("select max(len(referencia)) as maximo from ") + tabla, rs);
  if (!rs.IsOpen()) return 0;
  const double maximo = rs.Eof() ? 0 : Utilidades::NoNuloTexto(rs.Value(QStringLiteral("maximo"))).toDouble();
  gDB().CierraRecordset(rs);
  return maximo;
}

// No value means the table could not be read, which a caller must keep apart from false, a table
// that was read and has no rows.
std::optional<bool> HayPublicaciones() {
  ado::Recordset rs;
  gDB().AbrirRecordset(TextoPlanilla(), rs);
  if (!rs.IsOpen()) return std::nullopt;
  const bool hay = !rs.Eof();
  gDB().CierraRecordset(rs);
  return hay;
}

// Runs on the connection passed in, so it belongs to whatever transaction the caller has open
// there.
void BorrarDelEjercicio(ado::Connection& cn, const Variant& ejercicio) {
  cn.Execute(QStringLiteral("DELETE FROM TA_PUBLICACIONES WHERE EJERCICIO = ?"), {ejercicio});
}

AltasPublicaciones::AltasPublicaciones(ado::Connection& cn) : rs_(std::make_unique<ado::Recordset>()) {
  // The condition 1 = 0 matches no row: the recordset gets the table's columns for adding without
  // loading what is stored.
  rs_->Open(QStringLiteral("SELECT * FROM TA_PUBLICACIONES WHERE 1 = 0"), &cn, ado::adOpenDynamic,
            ado::adLockOptimistic);
}

AltasPublicaciones::~AltasPublicaciones() { Cerrar(*rs_); }

// The fields are filled inside the callback that AgregarFila runs for the new row. The ejercicio
// is stored as given, so the same value finds the row again in DelEjercicio and
// BorrarDelEjercicio.
void AltasPublicaciones::Agregar(const QString& referencia, const QString& archivo, const Variant& ejercicio) {
  Transaccion::AgregarFila(*rs_, [&] {
    (*rs_)(QStringLiteral("Referencia")) = Variant(referencia);
    (*rs_)(QStringLiteral("Archivo")) = Variant(archivo);
    (*rs_)(QStringLiteral("Ejercicio")) = ejercicio;
  });
}

// A running balance: it has no lower limit, so every period up to the given one counts. The
// periods are compared as text and need a form that sorts in order: "202403" takes in "202401",
// but "9" would sort after "10". Zero means no matching entries (their sum is Null); no value
// means the query could not be opened.
std::optional<Currency> SumaCuenta(const QString& cuenta, const QString& periodo, const QString& lado) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT SUM(IMPORTE) AS VALOR FROM MV_ASIENTOS WHERE LTRIM(RTRIM(CUENTA)) = ? "
                                      "AND ESRESUMEN = 0 AND LTRIM(RTRIM(PERIODO)) <= ? AND [DEBE-HABER] = ?"),
                       {Variant(cuenta.trimmed()), Variant(periodo.trimmed()), Variant(lado)}, rs);
  if (!rs.IsOpen()) return std::nullopt;
  const Currency suma = rs.Eof() ? Currency() : Utilidades::NoNuloImporte(rs.Value(QStringLiteral("VALOR")));
  gDB().CierraRecordset(rs);
  return suma;
}

namespace {

// A stored row of the grouping the reader may see.
QString Visible(const QString& fila) { return CuentasOcultas::CuentaVisible(fila + QStringLiteral(".CUENTA")); }

// The groups that hold a row the reader may not see.
const QString kGrupoConOcultas = QStringLiteral(
    "EXISTS (SELECT 1 FROM AUX_TOTALES_DET O WHERE LTRIM(RTRIM(O.NOMBRE_GRUPO)) = LTRIM(RTRIM(AUX_TOTALES.DESCRIPCION)) "
    "AND NOT %1)");

}  // namespace

// The letter given to Visible has to be the table's alias in the query, because the condition
// names its CUENTA column through it. The result is 0 for a group without visible rows and also
// when the query does not open.
Currency SumaGrupo(const QString& grupo) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT SUM(D.SALDO) AS LSALDO FROM AUX_TOTALES_DET D WHERE "
                                      "LTRIM(RTRIM(D.NOMBRE_GRUPO)) = ? AND ") +
                           Visible(QStringLiteral("D")),
                       {Variant(grupo.trimmed())}, rs);
  if (!rs.IsOpen()) return Currency();
  const Currency total = rs.Eof() ? Currency() : Utilidades::NoNuloImporte(rs.Value(QStringLiteral("LSALDO")));
  gDB().CierraRecordset(rs);
  return total;
}

// Removes what the reader can see and returns the groups that stay. If "Ventas" holds one visible
// and one hidden account, the visible row goes, the hidden one and the group's own row remain, and
// "Ventas" is in the list; adding that group again would duplicate its row. Groups without
// accounts are removed too.
QStringList VaciarAgrupacion(ado::Connection& cn) {
  const QString conOcultas = kGrupoConOcultas.arg(Visible(QStringLiteral("O")));
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM AUX_TOTALES WHERE NOT ") + conOcultas);
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM AUX_TOTALES_DET WHERE ") + Visible(QStringLiteral("AUX_TOTALES_DET")));
  // The statement runner keeps its failures to itself: old rows left beside the
  // new ones would double the grouping, so the save stops here when any remains.
  ado::Recordset quedan;
  // Both counts repeat the conditions of the two deletes, so hidden rows that were rightly kept do
  // not count as leftovers. The query gives one row whatever the tables hold, so there is no end
  // test before reading N.
  quedan.Open(QStringLiteral("SELECT (SELECT COUNT(*) FROM AUX_TOTALES WHERE NOT ") + conOcultas +
                  QStringLiteral(") + (SELECT COUNT(*) FROM AUX_TOTALES_DET WHERE ") +
                  Visible(QStringLiteral("AUX_TOTALES_DET")) + QStringLiteral(") AS N"),
              &cn);
  const long n = quedan.Value(QStringLiteral("N")).ToDouble();
  quedan.Close();
  if (n != 0)
    throw VbError(VbErr::Internal, QStringLiteral("No se pudo vaciar la agrupación guardada"),
                  QStringLiteral("Actualizar_Datos"));
  return GruposConOcultas(cn);
}

QStringList GruposConOcultas(ado::Connection& cn) {
  QStringList grupos;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT DESCRIPCION FROM AUX_TOTALES WHERE ") + kGrupoConOcultas.arg(Visible(QStringLiteral("O"))),
          &cn);
  for (; !rs.Eof(); rs.MoveNext()) grupos << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed();
  return grupos;
}

// Each entry is "group|account", such as "Ventas|4300", in a fixed order, so two readings of the
// same rows give equal lists.
QStringList FilasOcultas(ado::Connection& cn) {
  QStringList filas;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT NOMBRE_GRUPO, CUENTA FROM AUX_TOTALES_DET WHERE NOT ") +
              Visible(QStringLiteral("AUX_TOTALES_DET")) + QStringLiteral(" ORDER BY 1, 2"),
          &cn);
  for (; !rs.Eof(); rs.MoveNext())
    filas << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("NOMBRE_GRUPO"))).trimmed() + QLatin1Char('|') +
                 Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA"))).trimmed();
  return filas;
}

AltasAgrupacion::AltasAgrupacion()
    : totales_(std::make_unique<ado::Recordset>()), detalle_(std::make_unique<ado::Recordset>()) {
  gDB().AbrirRecordset(QStringLiteral("AUX_TOTALES"), *totales_, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
  gDB().AbrirRecordset(QStringLiteral("AUX_TOTALES_DET"), *detalle_, nullptr, ado::adOpenDynamic,
                       ado::adLockOptimistic);
  // Both tables must be open before any row is added. The closing is done by hand because the
  // destructor does not run for an object whose constructor throws.
  if (!totales_->IsOpen() || !detalle_->IsOpen()) {
    Cerrar(*totales_);
    Cerrar(*detalle_);
    throw VbError(VbErr::Internal, QStringLiteral("No se pudieron abrir las tablas de la agrupación"),
                  QStringLiteral("Actualizar_Datos"));
  }
}

AltasAgrupacion::~AltasAgrupacion() {
  Cerrar(*totales_);
  Cerrar(*detalle_);
}

void AltasAgrupacion::Grupo(const QString& etiqueta) {
  Transaccion::AgregarFila(*totales_, [&] { (*totales_)(QStringLiteral("DESCRIPCION")) = Variant(etiqueta); });
}

// The grupo has to be the text given to Grupo, apart from surrounding blanks: the name is the only
// link between an account and its group, and under another name the row would be missing from that
// group's total and list.
void AltasAgrupacion::Cuenta(const QString& grupo, const QString& codigo, Currency saldo) {
  Transaccion::AgregarFila(*detalle_, [&] {
    (*detalle_)(QStringLiteral("NOMBRE_GRUPO")) = Variant(grupo);
    (*detalle_)(QStringLiteral("CUENTA")) = Variant(codigo);
    (*detalle_)(QStringLiteral("SALDO")) = Variant(saldo);
  });
}

// Lists every stored group, including those with hidden accounts, with names as stored, blanks
// included. An empty list can also mean that the table did not open.
QStringList Grupos() {
  QStringList grupos;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM [AUX_TOTALES]ORDER BY DESCRIPCION"), rs);
  if (!rs.IsOpen()) return grupos;
  for (; !rs.Eof(); rs.MoveNext()) grupos << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION")));
  gDB().CierraRecordset(rs);
  return grupos;
}

QList<CuentaDeGrupo> CuentasDeGrupo(const QString& grupo) {
  QList<CuentaDeGrupo> cuentas;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT D.CUENTA, D.SALDO FROM AUX_TOTALES_DET D "
                         "WHERE LTRIM(RTRIM(D.Nombre_Grupo)) = ? AND ") +
              Visible(QStringLiteral("D")) + QStringLiteral(" ORDER BY D.CUENTA"),
          &gDB().gCnn, QList<Variant>{Variant(grupo)});
  // Leaving here spares loading the whole chart of accounts for a group with nothing to show.
  if (rs.Eof()) return cuentas;
  // The names as the reader's chart gives them: none for an account it does not show.
  const QHash<QString, QString> nombres = AlmacenContable::DescripcionesDeCuentas();
  for (; !rs.Eof(); rs.MoveNext()) {
    // Trimmed before the lookup, since stored padding would keep the code from matching its key in
    // nombres. A code that is not there gets an empty name and the account is still listed.
    const QString cuenta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA"))).trimmed();
    cuentas.append({cuenta, nombres.value(cuenta), Utilidades::NoNuloImporte(rs.Value(QStringLiteral("SALDO")))});
  }
  return cuentas;
}

}  // namespace AlmacenPublicaciones
