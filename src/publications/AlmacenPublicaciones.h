#pragma once
// What the publications screens read and write: the files linked to each fiscal year
// (TA_PUBLICACIONES) and the grouping of accounts that bookmarks keep with their
// balances (AUX_TOTALES, AUX_TOTALES_DET). Every statement goes through gDB()'s route
// with its values bound. Reads opened with gDB().AbrirRecordset report their failure
// in its error box ("AbrirRecordset"); the others raise it to the caller's contract.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QString>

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
// One row, column LSALDO: the sum of the balances stored for the group.
void AbrirSumaGrupo(ado::Recordset& rs, const QString& grupo);
// Empties the stored grouping; raises when any row remains.
void VaciarAgrupacion(ado::Connection& cn);
// Both grouping tables, editable to add rows; raises when either did not open.
void AbrirAgrupacion(ado::Recordset& totales, ado::Recordset& detalle);
// The stored groups in name order.
void AbrirGrupos(ado::Recordset& rs);
// The accounts stored for a group (CUENTA, SALDO, Descripcion) in code order (raises).
void AbrirCuentasDeGrupo(ado::Recordset& rs, const QString& grupo);

}  // namespace AlmacenPublicaciones
