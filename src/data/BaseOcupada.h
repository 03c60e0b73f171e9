#pragma once
// A database busy with another user's work (a lock held past the wait the engine
// allows) is no lost connection: the user is told so and may try again.
#include <QString>
#include <functional>

class VbError;

namespace ado {
class Connection;
}

namespace BaseOcupada {

// Whether the error just raised on this connection is the database being busy.
bool Es(const VbError& error, const ado::Connection& cn);
// The text of the box.
QString Texto();
// Shows the box (Retry, Cancel); true when the user wants to try again.
bool Reintentar();
// Runs step; while it fails because the database is busy, shows the box and runs it
// again on Retry. False when the user gave up (the step did not run whole); any
// other failure is raised to the caller.
bool Ejecutar(const ado::Connection& cn, const std::function<void()>& step);

}  // namespace BaseOcupada
