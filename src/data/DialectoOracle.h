#pragma once
// Oracle's dialect of the program's statements. The program writes SQL Server's
// dialect everywhere; on an Oracle connection the route passes each statement
// through here. Pure text functions: no connection, no state.
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DialectoOracle {

// The statement (or single word, e.g. "LEN") in Oracle's dialect.
QString Sentencia(const QString& valor);

// The statement as it runs with these bound values: Oracle keeps an empty text as
// Null, so a comparison with a bound empty text asks for Null. The placeholders and
// their order stay.
QString ConValoresVacios(const QString& sentencia, const QList<Variant>& valores);

// A SQL Server script cut into the statements Oracle runs one by one: batch
// separators and SET NOCOUNT gone, transaction words in Oracle's form. `resto` is the
// cleaned text when no statement was found.
struct Script {
  QStringList sentencias;
  QString resto;
};
Script PartirScript(const QString& texto);

}  // namespace DialectoOracle
