#pragma once

#include "data/CuentasOcultas.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Balance rebuild of a Velmar definition and the one-statement runner.
namespace KtVelmRp {

// Recomputes SALDOPERIODO1..12 of the definition's rows of [MA_VELM-DETALLE]
// from the journal. Codigo is the definition code (trimmed by the caller; it is
// trimmed again here). Runs synchronously with the "Actualizando Saldos"
// progress window, as one transaction: a failed or cancelled run leaves the balances
// as they were and tells the user so once. True when the new balances stand.
// The stored balances are the definition's, which every reader and the suite's
// other programs take as whole: a user who does not see every account and line
// (CuentasOcultas::UsuarioAcotado) is told so and nothing is written.
// Tras::Grabacion: it runs right after the definition's save, which stands whatever it
// gives; a run that writes nothing then says so of the balances alone.
enum class Tras { Nada, Grabacion };
bool ArmarSaldosVelm(const QString& Codigo, Tras tras = Tras::Nada);

// Whether gDB()'s user may update the balances (he sees every account and line), and
// why not when he may not. A failure to tell raises.
bool PuedeActualizar();
QString TextoSinDerecho();

// What the update would store, worked out for gDB()'s user and handed back: nothing
// is written and no write lock is taken, so it runs on a database that another
// workstation is writing to, or that may only be read. The journal and the chart are
// read as he may read them (his synonyms), and a row of an account his chart hides
// holds 0 in every balance. Saldos holds, for each row of Definicion.Filas, the
// twelve balances the update gives it.
struct SaldosCalculados {
  AlmacenVelmar::DefinicionSaldos Definicion;
  QList<SaldosVelmar> Saldos;
  // With `digerir`, when his journal is read through his synonym: of each account of
  // the definition (code trimmed, in capitals), the lines he read that the rule counts.
  // Empty when the journal was not read (a definition with no month or no principal
  // account allocates nothing and reads no line).
  QHash<QString, CuentasOcultas::SumaDeLineas> Suyas;
};
// Failures go to `rutina`'s error box; any answer but a Retry that succeeds gives
// nothing, and no figure may be shown then.
std::optional<SaldosCalculados> CalcularSaldos(const QString& Codigo, const QString& rutina,
                                               const CuentasOcultas::LineasQueCuentan* digerir = nullptr);

// Runs one statement on gDB().gCnn unchanged, inside whatever transaction the
// caller has open. Failures are reported (retry repeats) and never reach the caller.
void EjecutarSQL(const QString& Sentencia);

// The rebuild's read of the whole journal's lines, in the order it takes them; it
// sends it narrowed to the fiscal years the definition's months hold lines of.
QString LineasDelDiario();

}  // namespace KtVelmRp
