#pragma once
// What the publications screens read and write: the files linked to each fiscal year
// (TA_PUBLICACIONES) and the grouping of accounts that bookmarks keep with their
// balances (AUX_TOTALES, AUX_TOTALES_DET). Every statement goes through gDB()'s route
// with its values bound, and the screens get values, never a recordset. Reads that
// say "box" report their failure in gDB()'s error box ("AbrirRecordset") and give
// what the note beside them says; the others raise it to the caller's contract.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace AlmacenPublicaciones {

struct Publicacion {
  QString Referencia;
  QString Archivo;
};

struct CuentaDeGrupo {
  QString Codigo;  // trimmed
  QString Descripcion;  // trimmed
  Currency Saldo;
};

// --- Linked files -----------------------------------------------------------------------
// The statement a listing of every linked file runs.
QString TextoPlanilla();
// The files of that year, as stored (raises).
QList<Publicacion> DelEjercicio(const Variant& ejercicio);
// The length of the longest reference stored in the table; 0 when there is none
// (box: 0 as well).
double LargoReferencia(const QString& tabla);
// Whether any file is linked (box: nothing).
std::optional<bool> HayPublicaciones();
// The year's rows deleted (raises, for the caller's transaction).
void BorrarDelEjercicio(ado::Connection& cn, const Variant& ejercicio);

// Adds linked files inside the caller's transaction. Each row goes through an editable
// recordset, so a value its column cannot take is told as such, and one run again
// after its INSERT failed (Retry) is written once. Made and used inside the
// transaction's steps: both raise.
class AltasPublicaciones {
 public:
  explicit AltasPublicaciones(ado::Connection& cn);
  ~AltasPublicaciones();
  AltasPublicaciones(const AltasPublicaciones&) = delete;
  AltasPublicaciones& operator=(const AltasPublicaciones&) = delete;
  void Agregar(const QString& referencia, const QString& archivo, const Variant& ejercicio);

 private:
  std::unique_ptr<ado::Recordset> rs_;
};

// --- Bookmarks --------------------------------------------------------------------------
// The accounts themselves are read through AlmacenContable.
// The sum of the account's debits ('D') or credits ('H') in the years up to the one
// given, summary lines left out; 0 when there are none (box: nothing).
std::optional<Currency> SumaCuenta(const QString& cuenta, const QString& periodo, const QString& lado);
// The grouping is one for every user, and each reads of it only the accounts his
// rights show him: the group totals, the accounts listed and what a save rewrites.
// The sum of the balances stored for the group's accounts the reader sees (box: 0).
Currency SumaGrupo(const QString& grupo);
// Empties the stored grouping of what the user sees; raises when any of it remains.
// The rows of accounts his rights hide stay, with their groups: gives those groups'
// labels, which the save must not add again.
QStringList VaciarAgrupacion(ado::Connection& cn);
// The stored groups' labels (trimmed) that hold an account the user's rights hide:
// the save keeps them whole, so they are not his to remove (raises).
QStringList GruposConOcultas(ado::Connection& cn);
// The stored rows his rights hide, as "group|account": what a save keeps unseen must be
// what was hidden when the grouping was shown, or the save would write a row twice.
QStringList FilasOcultas(ado::Connection& cn);

// Adds groups and their accounts to the grouping inside the caller's transaction, row
// by row as AltasPublicaciones does. Making it raises when either table does not open.
class AltasAgrupacion {
 public:
  AltasAgrupacion();
  ~AltasAgrupacion();
  AltasAgrupacion(const AltasAgrupacion&) = delete;
  AltasAgrupacion& operator=(const AltasAgrupacion&) = delete;
  void Grupo(const QString& etiqueta);
  void Cuenta(const QString& grupo, const QString& codigo, Currency saldo);

 private:
  std::unique_ptr<ado::Recordset> totales_;
  std::unique_ptr<ado::Recordset> detalle_;
};

// The stored groups' labels, as stored, in name order (box: none).
QStringList Grupos();
// The accounts stored for a group that the reader sees, in code order (raises).
QList<CuentaDeGrupo> CuentasDeGrupo(const QString& grupo);

}  // namespace AlmacenPublicaciones
