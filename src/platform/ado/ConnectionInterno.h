#pragma once
// What the connection's files share: its own errors and the open connections that carry a route.
#include "platform/ado/Connection.h"

#include <QList>
#include <QString>

namespace ado::interno {

// An error of the connection itself, with no provider's error behind it.
[[noreturn]] void RaisePlain(long number, const QString& text);

// Refuses, before anything is sent, a statement whose placeholders ("?" outside its
// literals and comments) are not as many as the values given for it: a missing value
// would be bound as Null by one engine and fail without a native error on another,
// and a value too many would be dropped unseen. The error goes into the connection's
// Errors and is raised.
// Its error is DB_E_PARAMNOTOPTIONAL, with SQL Server's native number for a value
// missing or for values too many.
constexpr long kValueCount = static_cast<long>(static_cast<int>(0x80040E10u));
constexpr long kNativeValueMissing = 8178;
constexpr long kNativeTooManyValues = 8144;
void CheckValueCount(Connection& owner, qsizetype placeholders, qsizetype values);
// The placeholders a statement's text holds, read with the SQL lexer.
qsizetype Placeholders(const QString& sql);
// That error, for `placeholders` and `values`.
Error ValueCountError(qsizetype placeholders, qsizetype values);

// The open connections that carry a route, so that another connection opened on the
// same text takes the same route. Never destroyed: a program-wide connection may be
// destroyed after the statics of the connection's files.
QList<Connection*>& RoutedConnections();

}  // namespace ado::interno
