#pragma once
// A box of the window that takes the focus holding text has all of it selected, so
// that what the user types replaces it rather than landing after it: whether the focus
// came by Tab, by code (a window that opens on a filled box, a check that sends the
// focus back) or by an access key. A click keeps its own place for the cursor.
//
//   SeleccionAlEnfocar::Instalar(this);
//
// Text boxes, editable combo boxes and spin boxes; read-only boxes are left alone.
// A list reached by Tab, or holding the keyboard as its window opens, with nothing
// picked shows its current line (else its first) picked, so that the line the keys act
// on is the one highlighted and the first arrow moves from it.
// A window whose keys TeclasPantalla answers has this already.
#include <qnamespace.h>

class QLineEdit;
class QWidget;

namespace SeleccionAlEnfocar {
// Watches the window for as long as it lives.
void Instalar(QWidget* ventana);
// What a focus arriving at `destino` for `motivo` selects, for a filter that already
// sees the window's focus events. A grid's floating cell editor (a box without a
// frame) opens holding the key that opened it, its cursor after it: what follows is
// typed on, not over it.
void AlEnfocar(QWidget* destino, Qt::FocusReason motivo);
// Gives the box the focus with its caret at `posicion` and nothing selected, where the
// screen itself says where the caret goes (after a code just saved): the rule above
// yields to it. It holds while the box keeps what it shows and the user has not left
// it, so the focus the box takes again when its window comes back from a message box
// keeps the caret as well.
void EnfocarConCursor(QLineEdit* caja, int posicion);
// Ties a grid's floating cell editor to its grid: when the editor closes holding its
// window's keyboard (committed by a command, perhaps while the command's dialog holds
// the keyboard), the keyboard goes back to the grid, on its current cell, and not to
// the window's first box, which would take whatever is typed next.
void EditorDeGrilla(QWidget* editor, QWidget* grilla);
}  // namespace SeleccionAlEnfocar
