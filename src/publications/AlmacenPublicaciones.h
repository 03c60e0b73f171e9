#pragma once
// What the publications screens read and write: the files linked to each fiscal year
// (TA_PUBLICACIONES) and the grouping of accounts that bookmarks keep with their
// balances (AUX_TOTALES, AUX_TOTALES_DET). Every statement goes through gDB()'s route
// with its values bound. Reads opened with gDB().AbrirRecordset report their failure
// in its error box ("AbrirRecordset"); the others raise it to the caller's contract.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace AlmacenPublicaciones {

// --- Linked files -----------------------------------------------------------------------
// The statement a listing of every linked file runs.
QString TextoPlanilla();
// The files of that year (raises).
void AbrirDelEjercicio(ado::Recordset& rs, const Variant& ejercicio);
// One row, column "maximo": the longest reference stored in the table.
void AbrirLargoReferencia(ado::Recordset& rs, const QString& tabla);
// Every linked file, editable.
void AbrirTodas(ado::Recordset& rs);
// The year's rows deleted, and an empty editable recordset to add its new rows to
// (both raise, for the caller's transaction).
void BorrarDelEjercicio(ado::Connection& cn, const Variant& ejercicio);
void AbrirParaAgregar(ado::Recordset& rs, ado::Connection& cn);

// --- Bookmarks --------------------------------------------------------------------------
QString DescripcionCuenta(const QString& codigo);
// The accounts that take entries and are in use: Codigo, Descripcion.
void AbrirCuentasImputables(ado::Recordset& rs);
// One row, column VALOR: the sum of the account's debits ('D') or credits ('H') in
// the years up to the one given, summary lines left out.
void AbrirSumaCuenta(ado::Recordset& rs, const QString& cuenta, const QString& periodo, const QString& lado);
// The grouping is one for every user, and each reads of it only the accounts his
// rights show him: the group totals, the accounts listed and what a save rewrites.
// One row, column LSALDO: the sum of the balances stored for the group's accounts
// the reader sees.
void AbrirSumaGrupo(ado::Recordset& rs, const QString& grupo);
// Empties the stored grouping of what the user sees; raises when any of it remains.
// The rows of accounts his rights hide stay, with their groups: gives those groups'
// labels, which the save must not add again.
QStringList VaciarAgrupacion(ado::Connection& cn);
// Both grouping tables, editable to add rows; raises when either did not open.
void AbrirAgrupacion(ado::Recordset& totales, ado::Recordset& detalle);
// The stored groups in name order.
void AbrirGrupos(ado::Recordset& rs);
// The accounts stored for a group that the reader sees (CUENTA, SALDO, Descripcion)
// in code order (raises).
void AbrirCuentasDeGrupo(ado::Recordset& rs, const QString& grupo);

}  // namespace AlmacenPublicaciones
