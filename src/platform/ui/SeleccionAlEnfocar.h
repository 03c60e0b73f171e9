#pragma once
// A box of the window that takes the focus holding text has all of it selected, so
// that what the user types replaces it rather than landing after it: whether the focus
// came by Tab, by code (a window that opens on a filled box, a check that sends the
// focus back) or by an access key. A click keeps its own place for the cursor.
//
//   SeleccionAlEnfocar::Instalar(this);
//
// Text boxes, editable combo boxes and spin boxes; read-only boxes are left alone.
class QWidget;

namespace SeleccionAlEnfocar {
// Watches the window for as long as it lives.
void Instalar(QWidget* ventana);
}  // namespace SeleccionAlEnfocar
