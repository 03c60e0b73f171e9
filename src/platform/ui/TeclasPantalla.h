#pragma once
// The keys a window answers wherever the focus is inside it:
//  - Esc that no box or list took for itself runs the window's close or cancel command;
//  - Enter (either key) on a focused push button clicks it, as a click would;
//  - function keys reach the window's toolbar first (its shortcuts), before the
//    focused list or box can take them (a list's F2 would otherwise start an edit).
//
//   TeclasPantalla::Instalar(this, [this] { CmdCancelar->click(); },
//                            [this](int k) { return UtilTav1->ProcesarTecla(k); });
//
// Keys of another window (a message box over this one, a pop-up menu) are left alone.
#include <functional>

class QWidget;

namespace TeclasPantalla {
// Both commands may be empty. The keys stop when the window is destroyed.
void Instalar(QWidget* ventana, std::function<void()> escape, std::function<bool(int tecla)> teclaFuncion = {});
}  // namespace TeclasPantalla
