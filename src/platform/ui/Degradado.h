#pragma once
// The utility library's gradient painter: paints a window's background with a
// two-colour gradient. Set the window, the two colours and the direction, then call
// Pintar. The gradient is kept in the window's palette and stretches with it.
//
// Colours come either as QColor or as the runtime gives them, a long in BGR order
// (&H00BBGGRR: red in the low byte).
//
// Direcciones: 0 top to bottom (the default), 1 left to right, 2 bottom to top,
// 3 right to left, 4 diagonal from the top-left corner to the bottom-right one.
// Any other value paints top to bottom.
#include <QColor>

class QWidget;

namespace Degradado {

void SetFormulario(QWidget* formulario);
void SetColorDesde(const QColor& color);
void SetColorDesde(long bgr);
inline void SetColorDesde(Qt::GlobalColor color) { SetColorDesde(QColor(color)); }
void SetColorHasta(const QColor& color);
void SetColorHasta(long bgr);
inline void SetColorHasta(Qt::GlobalColor color) { SetColorHasta(QColor(color)); }
void SetDireccion(int direccion);
QColor ColorDesde();
QColor ColorHasta();
int Direccion();

// Paints the window set with SetFormulario; nothing when none is set (or it is gone).
void Pintar();

// A runtime colour (BGR long) as a QColor.
QColor ColorDeBgr(long bgr);

}  // namespace Degradado
