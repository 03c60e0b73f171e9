#pragma once
// What the connection's files share: its own errors and the open connections that carry a route.
#include "platform/ado/Connection.h"

#include <QList>
#include <QString>

namespace ado::interno {

// An error of the connection itself, with no provider's error behind it.
[[noreturn]] void RaisePlain(long number, const QString& text);

// The open connections that carry a route, so that another connection opened on the
// same text takes the same route. Never destroyed: a program-wide connection may be
// destroyed after the statics of the connection's files.
QList<Connection*>& RoutedConnections();

}  // namespace ado::interno
