#pragma once
// SQL literals and object-name helpers. New code binds its values; these serve the
// statements of the suite's shape that still carry a literal (a column type read
// from the catalogue decides the quoting).
#include "platform/util/Variant.h"

#include <QString>

namespace LiteralesSql {

// "'" text literal (quotes doubled), "@" number with a '.' decimal point, other: bare.
Variant SQLValue(const Variant& Valor, const QString& Tipo = QStringLiteral("'"));
// The kind of an ADO type code.
bool adodate(const Variant& Qtype);
bool ADOText(const Variant& Qtype);
bool ADONumeric(const Variant& Qtype);
bool ADOCurrency(const Variant& Qtype);
bool ADOBoolean(const Variant& Qtype);
// The quote a literal of that type takes ("'" for dates and texts).
QString ADOComilla(const Variant& Qtype);
// Object names: owner.table.column parts, brackets, "table -> source", a file's folder.
QString stSTF(QString& rsName, int rnPart);
QString AddBrackets(const QString& rObjName);
QString StripConnect(const QString& rsTblName);
QString StripBrackets(const QString& rsObjName);
QString StripOwner(QString& rsTblName);
QString StripFileName(const QString& rsFileName);

}  // namespace LiteralesSql
