#pragma once
// Test hook: sees the base table of each row a recordset writes back (an added,
// edited or deleted row), just before it is written; "add", "edit" or "delete".
// Empty: none, and writing back pays one test of it.
#include <QString>
#include <functional>

namespace ado {

using WriteBackObserver = std::function<void(const QString& table, const char* how)>;
void SetWriteBackObserver(WriteBackObserver observer);

}  // namespace ado
