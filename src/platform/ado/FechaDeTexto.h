#pragma once
// A date stored as text, read as the connection's engine reads it in its own
// comparisons and date functions: a program that compares dates in memory with those
// the database selected must read the same texts as dates, and no other.
#include <QDateTime>
#include <QString>

namespace ado {

class Connection;

// The date and time the text stands for; invalid when the engine reads no date in it
// (an empty text, a word, a bare number).
QDateTime FechaDeTexto(const Connection& cn, const QString& texto);

}  // namespace ado
