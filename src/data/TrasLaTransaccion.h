#pragma once
// What must stand whatever becomes of the save under way on a connection (the record
// of a failure that rolls it back): run once that save has ended, committed or rolled
// back, outside its transaction, or at once when no save is under way. A failure of
// the work run at the end is not raised to whoever ended the save.
#include <functional>

namespace ado {
class Connection;
}

void TrasLaTransaccion(ado::Connection& cn, std::function<void()> trabajo);
