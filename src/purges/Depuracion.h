#pragma once
// The deleting steps of the purge of old movements. Each step works on the shared
// connection inside one server-side transaction of its own ("BEGIN TRANSACTION" ...
// "COMMIT TRANSACTION" or "ROLLBACK TRANSACTION" as plain statements), and deletes
// the rows dated up to and including the cut-off. A failing statement is told by the
// connection's error list; it ends the step's batches and rolls the step back whole,
// so a table is either purged or left as it was. Steps never raise.
//
// The cut-off is a date text "dd/mm/yyyy" already checked by the caller; it enters
// the statements only as a literal rebuilt from the parsed date.
#include <QDate>
#include <QString>
#include <functional>

namespace Depuracion {

// The cut-off as a date; invalid when the text is no date (31/02/2020 included).
QDate LeerFecha(const QString& texto);
// The cut-off as the quoted literal the statements compare FECHA with.
QString LiteralFecha(const QString& fechaCorte);

// One table of the batched pattern: the table and the FROM ... WHERE part that
// selects its qualifying rows (the cut-off literal replaces %1).
struct TablaLotes {
  QString tabla;
  QString seleccion;
};
const TablaLotes& Tabla(const QString& paso);

// Twenty batches of 5 percent of the qualifying rows, then the rest. True when
// the step committed.
bool DepurarPorLotes(const TablaLotes& t, const QString& fechaCorte);

bool DepuraAplicaciones(const QString& fechaCorte);
bool DepuraVCpteInsumos(const QString& fechaCorte);
bool DepuraVCpteObserv(const QString& fechaCorte);
bool DepuraVCpteTareas(const QString& fechaCorte);
bool DepuraVCpteDoc(const QString& fechaCorte);
bool DepuraVCpte(const QString& fechaCorte);
bool DepuraCCpteInsumos(const QString& fechaCorte);
bool DepuraCCpteObserv(const QString& fechaCorte);
bool DepuraCCpteTareas(const QString& fechaCorte);
bool DepuraCCpte(const QString& fechaCorte);

// The journal lines: ten batches of a tenth of the counted lines, then the rest,
// with the operating window of journal dates widened meanwhile and put back after.
// `avance` receives 0..10 (the progress bar). True when the step committed.
bool DepuraAsientos(const QString& fechaCorte, const std::function<void(int)>& avance = {});

// Next opening-balance voucher id after the greatest one ("" or Null: the first).
QString SiguienteComprobanteSI(const QString& mayor);
// Stock balances up to the cut-off written as one opening voucher "SI" dated at the
// cut-off, then the movements up to it deleted. True when something was committed.
bool DepuraStock(const QString& fechaCorte);

}  // namespace Depuracion
