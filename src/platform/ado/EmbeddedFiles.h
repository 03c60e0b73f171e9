#pragma once
// How embedded database files come to be, beyond what Connection.h offers every
// caller: the creator in place, for the schema library's own file maker, and a
// test hook that opens an embedded file as a server's database.
#include <QString>
#include <functional>

namespace ado {

class Connection;

// The creator that SetEmbeddedCreator installed (empty: none).
std::function<void(Connection&)> EmbeddedCreator();

// Test hook: the embedded file at path is opened as a server's database.
// Connection::Kind() says SqlServer, so the program takes every server path on
// it, and the file is neither created nor upgraded; the engine underneath, its
// dialect and its recordsets stay the embedded ones. Reset with the program's state.
void SimulateServerFile(const QString& path);

}  // namespace ado
