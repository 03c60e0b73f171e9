#pragma once
// Conditions and pattern pieces that statements of several subsystems share, written
// once so that each means the same wherever it is sent.
#include <QChar>
#include <QString>

class DB_Dll;

namespace FiltrosSql {

// The text as a piece of a LIKE pattern that matches it as typed on db's engine: each
// character that engine's LIKE reads as a wildcard (%, _, and [ where it opens a
// class) comes after EscapeLike(), which the statement names: "campo like ? ESCAPE '\'".
QString TextoLiteralLike(const DB_Dll& db, const QString& texto);
inline QChar EscapeLike() { return QLatin1Char('\\'); }
// EscapeLike() as the literal a statement names after ESCAPE.
inline QString EscapeLikeLiteral() { return QStringLiteral("'\\'"); }

}  // namespace FiltrosSql
