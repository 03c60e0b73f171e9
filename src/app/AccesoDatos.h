#pragma once
// How the start-up module reaches the shared data-access object.
#include "data/DB_Dll.h"

namespace Datos {
inline DB_Dll& Db() { return gDB(); }
inline ado::Connection& Conexion() { return gDB().gCnn; }
// The connection was opened and not given up.
inline bool Conectado() {
  return gDB().gOpenFlag && gDB().gCnn.State() == ado::adStateOpen;
}
}  // namespace Datos
