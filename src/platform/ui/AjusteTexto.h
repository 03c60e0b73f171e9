#pragma once
// Screens keep the arrangement their designs give in twips, but twips were measured
// for another system's fonts: here a caption is often wider than the place it got.
// Acomodar widens (and heightens) every caption that does not fit and pushes what
// stands to its right (or below) out of the way, column by column, then grows the
// containers and the window so nothing falls outside. Widgets under a Qt layout are
// left to their layout.
//
// Instalar puts that on every window of the program at its first show, and opens
// every dialog centred on the window that opened it, so no screen needs its own call.
#include <QString>

class QWidget;
class QTableView;

namespace AjusteTexto {

// The caption a widget shows (labels, buttons, check and option boxes, group boxes),
// without the "&" of its access key; empty for other widgets.
QString Texto(const QWidget* w);
// The smallest width and height that show the widget's caption whole (toolbars: every
// action without the overflow mark); 0 where nothing is to fit.
int AnchoNecesario(const QWidget* w);
int AltoNecesario(const QWidget* w);

// Lays the window's controls out again so every caption fits (see above), and gives
// its picture buttons their disabled look (BotonesDeImagen.h).
void Acomodar(QWidget* ventana);

// Moves a window so its centre is the centre of the other window (kept on its screen).
void CentrarSobre(QWidget* ventana, const QWidget* sobre);

// From now on every window is fitted at its first show, and every window with a parent
// is centred on it. Idempotent.
void Instalar();

// Loads Qt's own Spanish texts (standard dialogs and buttons) from the system's Qt
// translations. Returns false when they are not installed.
bool InstalarTraduccionesQt();

// Gives the view a column header that draws its sections without captions: a thin
// strip to drag the column widths by, for grids whose first rows are their headers.
void EncabezadoSinTexto(QTableView* vista);

// Keeps the view's first column (the row captions) in view while the rest scrolls
// sideways. Clicks on it reach the view as if made on its own first column.
void FijarPrimeraColumna(QTableView* vista);

// Makes the view's first row its one fixed row: its texts are the column header's
// captions, so they stay in view however far the rows scroll, and neither the keys nor
// a click make one of its cells current. The row stays in the model, read and written
// as any other row. Call it before FijarPrimeraColumna.
void PrimeraFilaFija(QTableView* vista);

}  // namespace AjusteTexto
