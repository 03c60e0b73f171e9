#pragma once
// What a server answers when its trigger or a constraint stops a statement: an error
// of the command, never a lost connection. Tests that refuse a statement throw this
// from the connection's statement observer, so every refusal reads alike.
#include "platform/ado/Engine.h"

#include <QString>

[[noreturn]] inline void RehusarSentencia(const QString& texto) {
  throw ado::EngineFailure{{ado::Error{ado::err::ErrorsInCommand, texto,
                                       QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                       QStringLiteral("42000"), 50000}}};
}
