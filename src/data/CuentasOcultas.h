#pragma once
// What a user's chart hides, answered in one place. The route reads the chart through
// its synonym for every user who is not an administrator, whatever the journal's
// confidentiality switch says, and the journal through its own synonym only when the
// switch is on: what these synonyms actually hide is the one rule. Every screen, store
// and check that must keep a hidden account from its user asks here.
#include "data/HuellasDiario.h"
#include "platform/util/Variant.h"

#include <QByteArray>
#include <QDate>
#include <array>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace ado {
class Connection;
class RowView;
}

namespace CuentasOcultas {

// Whether gDB()'s user reads a narrowed chart: he is no administrator and his synonym
// of the chart leaves out at least one account. Only counts are read.
bool PlanAcotado();

// Whether the journal his synonym shows him leaves lines out: only while the
// confidentiality is on does the route read it through the synonym. Only counts are read.
bool DiarioAcotado();

// Whether anything he reads is narrowed: his chart, or, with the confidentiality on,
// the journal his synonym shows him. A user whose synonyms hide nothing reads as an
// administrator does.
bool UsuarioAcotado();

// The chart as gDB()'s user reads it, for a statement to name: the synonym for one who
// is not an administrator, whether or not the statement also reads the journal (the
// route leaves a journal statement whole while the switch is off).
QString PlanDelUsuario();

// A condition on a row that names an account in `columna` (a column, qualified where
// the statement needs it): true when the account is in the chart as the user reads it,
// trimmed or not, or in no chart at all (an account since removed keeps showing), or
// Null. `columna` stands outside every subquery, so it is read from the statement's
// own rows. The stored code is tried first as it stands, which most rows match.
QString CuentaVisible(const QString& columna);

// Whether the user's chart hides the account: it is in the company's chart and not in
// the one he reads. An account in no chart at all is not hidden.
bool CuentaOculta(ado::Connection& cn, const QString& cuenta);

// Which of `cuentas` (codes, trimmed) his chart hides, in one statement per few hundred
// codes: only codes the caller gave come back.
QSet<QString> OcultasPorElPlan(ado::Connection& cn, const QStringList& cuentas);

// Whether the route reads gDB()'s user's journal through his synonym: he is no
// administrator and the confidentiality is on. Nothing is read.
bool DiarioPorSinonimo();

// The codes a few hundred at a time, bound one placeholder each (`marcas`): servers cap
// the values one statement binds. `tal`: the codes bound as given (a stored spelling,
// leading blanks kept), otherwise trimmed.
void PorTandas(const QStringList& cuentas,
               const std::function<void(const QString& marcas, const QList<Variant>& valores)>& tanda,
               bool tal = false);

// How many rows of `tabla` that `condicion` (" WHERE ...", the program's own text, its
// values bound) selects hold, in `columna`, an account the user's chart hides. Only
// counts are read and no hidden account is ever named.
long long FilasOcultas(ado::Connection& cn, const QString& tabla, const QString& columna, const QString& condicion,
                       const QList<Variant>& valores);

// How many journal lines that `condicion` selects he cannot see: those his journal
// synonym leaves out (with the switch on) and those of accounts his chart hides. The
// lines are counted past his synonyms and through them.
long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores);

// Every table and view of a company file that holds an account code, with the columns
// that hold one, by the names the suite gives them; a table that stores figures built
// from accounts without naming them (a saved projection) has no column. What is added
// to the schema with an account column joins this list.
const QMap<QString, QStringList>& TablasConCuenta();

}  // namespace CuentasOcultas
