#pragma once
// What the chart's side screens read and write: the accounts' VAT book marks, the
// voucher types a subledger takes, the ranges of additional account data with their
// marks, and the copy-book titles. Every statement goes through gDB()'s route with
// its values bound; names of tables and columns are the screens' own, never typed.
// Reads give row values; the one exception is the ranges' editing screen, which holds
// an editable recordset of its table (see RecordsetEditableDeRangos below).
//
// Reads that say "box" report a failure in gDB()'s error box ("AbrirRecordset") and
// give what the note beside them says (a recordset is left closed); the others raise
// it to the caller's contract (inside a save, its transaction).
#include "platform/util/Variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace AlmacenTablasPlan {

// A code and its description, as stored.
struct CodigoDescripcion {
  QString Codigo;
  QString Descripcion;
};

// Whether the user's chart hides either bound of a range or title: only for a user the
// confidentiality narrows (counts only, no hidden code read). Rows with such a bound are
// not his: the reads below that list or show rows leave them out for him.
bool LimitesOcultos(ado::Connection& cn, const QString& desde, const QString& hasta);

// --- VAT books (the accounts and their marks are read through AlmacenContable) ------------------
// Clears the book's column of every account the user's chart shows.
void DesmarcarLibro(ado::Connection& cn, const QString& columna);
// Marks the account (when it takes entries) in the book's column.
void MarcarEnLibro(ado::Connection& cn, const QString& columna, const QString& codigo);

// --- Voucher types of a subledger ------------------------------------------------------------
QString DescripcionSubdiario(const QString& subdiario);
// The types stored for the subledger (trimmed), its code compared trimmed (box: none).
QStringList ComprobantesDeSubdiario(const QString& subdiario);
void BorrarComprobantesDeSubdiario(ado::Connection& cn, const QString& subdiario);
void AgregarComprobanteASubdiario(ado::Connection& cn, const QString& subdiario, const QString& tc);

// --- Ranges of additional account data -------------------------------------------------------
// The one exception to row values: the ranges' screen walks its table row by row (first,
// previous, next, last) and saves a range by editing the row it shows, optimistically,
// keyed on what it read; so it holds an editable recordset of the table, opened here.
namespace RecordsetEditableDeRangos {
// The whole table, editable, in the engine's order.
void Abrir(ado::Recordset& rs, const QString& tabla);
// Reopens rs, editable as it was, on the range of that name; whether there is one.
// `fallo`, when given, tells a read that failed (at its box) from a name not stored.
bool PosicionarEn(ado::Recordset& rs, const QString& tabla, const QString& nombre, bool* fallo = nullptr);
}  // namespace RecordsetEditableDeRangos
// The names of the views, in order (raises).
QStringList Vistas();
// The text of a column of the row whose CODIGO is the value; empty when there is none.
QString DatoDe(const QString& tabla, const QString& valor, const QString& columna);
// The lookup, listing and row set of the ranges hold, for a user the confidentiality
// narrows, only the ranges whose bounds his chart shows.
QString ConsultaRangos(const QString& tabla);
QString PlanillaRangos(const QString& tabla);
// The codes of the accounts the test accepts, as stored, of those the user's chart shows.
QStringList Cuentas(ado::Connection& cn, const std::function<bool(const QString&)>& incluida);
// Sets a column of every account of the list to the value.
void MarcarCuentas(ado::Connection& cn, const QString& columna, const Variant& valor, const QStringList& codigos);
// The type of the view of that name; nothing when there is none.
std::optional<QString> TipoDeVista(ado::Connection& cn, const QString& vista);

// --- Copy-book titles ------------------------------------------------------------------------
// A stored title's columns, as stored (a null as empty text).
struct Titulo {
  QString Codigo;
  QString Descripcion;
  QString Desde;
  QString Hasta;
  QString Tc;
};
// The table's first title in the engine's order (box: nothing); nothing as well when
// there is none.
std::optional<Titulo> PrimerTitulo(const QString& tabla);
// The bounds (DESDE, HASTA) of every stored title, as stored (box: none).
QList<QPair<QString, QString>> LimitesDeTitulos();
// The title of that code (box of the lookup: nothing). `fallo`, when given, tells a
// read that failed from a code not stored.
std::optional<Titulo> BuscarTitulo(const QString& tabla, const QString& codigo, bool* fallo = nullptr);
long MayorCodigoTitulo(const QString& tabla);
// The voucher types a title may name (box: nothing).
std::optional<QList<CodigoDescripcion>> TiposComprobante();
QString PlanillaTitulos(const QString& tabla);
// The condition a lookup of the titles takes so that it offers only his ("" when he sees
// every title).
QString CondicionTitulosVisibles();
// Deletes the title of that code (trimmed comparison); the rows deleted.
long BorrarTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo);
// When the title of that code was first saved; nothing when it is not stored.
std::optional<Variant> CreacionTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo);
void AgregarTitulo(ado::Connection& cn, const QString& tabla, const QStringList& columnas,
                   const QList<Variant>& valores);

}  // namespace AlmacenTablasPlan
