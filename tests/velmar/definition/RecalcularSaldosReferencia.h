#pragma once
// The balance rebuild as it was first written, statement by statement: one query per
// entry for its lines and again per kept entry, a lookup of the definition per line,
// one insert per control row and one update per control row. Kept only to check the
// set-based rebuild against it; it runs inside a transaction it commits itself.
#include <QString>

namespace ReferenciaSaldos {

// True when the run committed.
bool ArmarSaldosVelm(const QString& Codigo);

}  // namespace ReferenciaSaldos
