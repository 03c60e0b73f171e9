#pragma once
// The keys a window answers wherever the focus is inside it:
//  - Esc that no box or list took for itself runs the window's close or cancel command;
//  - Enter (either key) on a focused push or tool button clicks it, as a click would;
//  - function keys (without Shift, Ctrl or Alt) reach the window's toolbar first (its
//    shortcuts), before the focused list or box can take them (a list's F2 would
//    otherwise start an edit), whatever control holds the focus: a push button too;
//  - a key of the window's own actions and shortcuts (Ctrl+E on a toolbar) reaches them
//    even where the focused box would keep it for its editing (Ctrl+E, the end of the
//    line, on X11); a key that types a character stays with the box;
//  - Alt with a letter that no control of the window marks types nothing into the box;
//  - Ctrl+Tab, Ctrl+PgDn (forward), Ctrl+Shift+Tab and Ctrl+PgUp (back) turn the page of
//    the tab control around the focus, also from a list or grid on the page;
//  - Shift+F10 opens the menu the screen gave the focused control, as the menu key does;
//  - in a list with nothing picked, the first arrow picks the line marked current.
// And a box that takes the focus holding text, by the keyboard or because the screen
// moved it there, has its whole text selected, so what is typed replaces it; a click
// puts the cursor where it fell, and a grid's cell editor (a box without a frame) keeps
// the cursor it was opened with.
//
//   TeclasPantalla::Instalar(this, [this] { CmdCancelar->click(); },
//                            [this](int k) { return UtilTav1->ProcesarTecla(k); });
//
// Keys of another window (a message box over this one, a pop-up menu) are left alone.
#include <functional>

class QAction;
class QKeySequence;
class QWidget;

namespace TeclasPantalla {
// Both commands may be empty. The keys stop when the window is destroyed.
void Instalar(QWidget* ventana, std::function<void()> escape, std::function<bool(int tecla)> teclaFuncion = {});

// Gives an action of a toolbar or a button its key, answered wherever the focus is in
// its window while the action can be clicked, and shows the key where the mouse user
// sees the action, in its tip: "Agregar Grupo (Ctrl+1)".
void Atajo(QAction* accion, const QKeySequence& tecla);

// Opens the control's own menu (what its right button opens) from the keyboard, over
// its current line or its cursor. False when the screen gave the control no menu.
bool AbrirMenu(QWidget* control);
}  // namespace TeclasPantalla
