#pragma once
// The deleting steps of the purge of old movements. Each step is one unit of work
// on the shared connection (the data layer's transaction guard): every statement
// runs under the error contract, Retry runs it again, and Ignore or Abort end the
// unit and roll it back, so a table is either purged whole or left as it was.
// A step returns whether it committed; the screen stops the purge at the first
// step that did not.
//
// Every row dated on the cut-off day or before it goes, whatever its time of day:
// the statements compare FECHA below the day after the cut-off, bound as a date
// (never pasted into the text, never as day-first text).
// The batches pick rows by their identity (ID), so a row dated after the cut-off is
// never deleted because it shares other columns with one before it.
#include "platform/util/Variant.h"

#include <QDate>
#include <QString>
#include <functional>

namespace Depuracion {

// The cut-off as a date; invalid when the text is no date (31/02/2020 included).
QDate LeerFecha(const QString& texto);
// The value FECHA is compared below: the day after the cut-off, as a date to bind.
Variant LimiteFecha(const QDate& corte);

// One table of the batched pattern: the table and the FROM ... WHERE part that
// selects its qualifying rows (its one "?" is the upper date bound).
struct TablaLotes {
  QString tabla;
  QString seleccion;
};
// The table of a pattern step by the step's name; null for an unknown name.
const TablaLotes* Tabla(const QString& paso);

// Twenty batches of 5 percent of the qualifying rows, then the rest, as one unit.
// True when the step committed. `rutina` names the step in the error box.
bool DepurarPorLotes(const QString& rutina, const TablaLotes& t, const QDate& corte);

bool DepuraAplicaciones(const QDate& corte);
bool DepuraVCpteInsumos(const QDate& corte);
bool DepuraVCpteObserv(const QDate& corte);
bool DepuraVCpteTareas(const QDate& corte);
bool DepuraVCpteDoc(const QDate& corte);
bool DepuraVCpte(const QDate& corte);
bool DepuraCCpteInsumos(const QDate& corte);
bool DepuraCCpteObserv(const QDate& corte);
bool DepuraCCpteTareas(const QDate& corte);
bool DepuraCCpte(const QDate& corte);

// The journal lines: ten batches of a tenth of the counted lines, then the rest,
// with the operating window of journal dates widened meanwhile and put back after
// (after a rollback too). The date of the purge is kept inside the same unit.
// `avance` receives 0..10 (the progress bar). True when the step committed.
bool DepuraAsientos(const QDate& corte, const std::function<void(int)>& avance = {});

// The journal lines before the cut-off that the user's chart hides, counted past his
// synonym; -1 when a count failed (already reported). The purge deletes every line
// before the cut-off, whoever runs it, so a user who cannot see them all is refused
// before anything is deleted.
long LineasOcultas(const QDate& corte);

// Next opening-balance voucher id after the greatest one ("" or Null: the first);
// empty when the number would no longer fit its 8 digits (the id its 13 characters).
QString SiguienteComprobanteSI(const QString& mayor);

// What the stock step will do at a cut-off, read before anything is deleted.
struct PlanStock {
  bool puede = true;    // false: refused, or a read failed (already reported)
  bool saldos = false;  // movements in force up to the cut-off: balances to carry
  QString id;           // the opening voucher's id, when there are balances
  QString rechazo;      // the refusal to show; empty when there is none to show
  int estilo = 0;       // its message box style and title
  QString titulo;
};
PlanStock PlanificarStock(const QDate& corte);
// Shows the plan's refusal, if any; true when the step cannot run.
bool MostrarRechazo(const PlanStock& plan);

// Stock balances up to the cut-off written as one opening voucher "SI" dated at the
// cut-off, then the movements up to it deleted, as one unit. True when it committed
// or had nothing to do; a refusal of the plan is shown and gives false.
bool DepuraStock(const QDate& corte);

}  // namespace Depuracion
