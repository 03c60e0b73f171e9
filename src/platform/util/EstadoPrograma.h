#pragma once
// The registry of program-wide state: every global object, hook and setting kept
// in a static joins it when it is created, with the way back to its start. One
// call puts the whole program back as it started; the tests make it after each
// case, so no case sees what another one left behind.
//
//   DB_Dll& gDB() {
//     static const bool unido = EstadoPrograma::Unir([] { Instancia().reset(); });
//     ...
//   }
//   namespace { const bool unido = EstadoPrograma::Unir([] { gSetting.clear(); }); }
#include <functional>

namespace EstadoPrograma {

// Joins `restablecer`; returns true, so that a static can join as it is built.
bool Unir(std::function<void()> restablecer);
// Runs every joined reset, the latest joined first (a global made from another is
// dropped before the one it was made from).
void RestablecerTodo();

}  // namespace EstadoPrograma
