#pragma once
// Conditions and pattern pieces that statements of several subsystems share, written
// once so that each means the same wherever it is sent.
#include "platform/util/Variant.h"

#include <QChar>
#include <QList>
#include <QString>

class DB_Dll;
namespace ado {
class Connection;
}

namespace FiltrosSql {

// A condition on a row that names an account in `columna` (a qualified column, such
// as "D.CUENTA"): true when the account is in the chart as the synonyms show it to
// the user, or in no chart at all (an account since removed keeps showing). For tables
// every user shares whose rows carry accounts but no synonym of their own. The second
// test reads the base table only to know whether the account exists.
QString CuentaVisible(const QString& columna);

// How many journal lines that `condicion` (" WHERE ...", the program's own text, its
// values bound) selects the user's chart hides: they are counted past his synonym and
// through it, so only counts are read and no hidden account is ever named.
long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores);

// Whether the user's chart hides the account: it is in the company's chart and not in
// the one his synonym shows him. An account in no chart at all is not hidden (as
// CuentaVisible reads it). Only counts are read.
bool CuentaOculta(ado::Connection& cn, const QString& cuenta);

// Whether the route narrows what gDB()'s user reads by the confidentiality: he is no
// administrator and it is switched on.
bool UsuarioRestringido();

// The text as a piece of a LIKE pattern that matches it as typed on db's engine: each
// character that engine's LIKE reads as a wildcard (%, _, and [ where it opens a
// class) comes after EscapeLike(), which the statement names: "campo like ? ESCAPE '\'".
QString TextoLiteralLike(const DB_Dll& db, const QString& texto);
inline QChar EscapeLike() { return QLatin1Char('\\'); }
// EscapeLike() as the literal a statement names after ESCAPE.
inline QString EscapeLikeLiteral() { return QStringLiteral("'\\'"); }

}  // namespace FiltrosSql
