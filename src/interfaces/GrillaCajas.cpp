/*
 * Maps a fixed set of text boxes onto one page of a longer row buffer and moves that window. The
 * current page is the shared state: it turns box indices into row numbers and back, and paging
 * changes it before drawing again. Rows are drawn through dibujarFila; while it is unset the boxes
 * stay blank.
 */
#include "interfaces/GrillaCajas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <utility>

GrillaCajas::GrillaCajas(Controles::ControlArray cajas, int filasPorPagina, int cajasPorFila, int maximoFilas,
                         BufferCajas* buffer, QPushButton* avanzar, QPushButton* retroceder, QLabel* pagina)
    : cajas_(std::move(cajas)),
      filasPorPagina_(filasPorPagina),
      cajasPorFila_(cajasPorFila),
      maximoFilas_(maximoFilas),
      buffer_(buffer),
      avanzar_(avanzar),
      retroceder_(retroceder),
      etiqueta_(pagina) {}

int GrillaCajas::FilaDeCaja(int indice) const {
  // With 2 boxes a row and 10 rows a page, box 5 on page 2 is row 5 / 2 + 10 + 1 = 13;
  // PrimeraCaja(13) gives (13 - 10 - 1) * 2 = 4, where that row starts.
  return indice / cajasPorFila_ + (pagina_ - 1) * filasPorPagina_ + 1;
}

int GrillaCajas::PrimeraCaja(int fila) const { return (fila - (pagina_ - 1) * filasPorPagina_ - 1) * cajasPorFila_; }

void GrillaCajas::LimpiarCajas() {
  for (QLineEdit* caja : cajas_) caja->clear();
}

void GrillaCajas::MostrarPagina() {
  // MostrarFila skips rows past the buffer's end, so without this their boxes would keep the
  // previous page's text.
  LimpiarCajas();
  etiqueta_->setText(QStringLiteral("Página: ") + QString::number(pagina_));
  for (int fila = (pagina_ - 1) * filasPorPagina_ + 1; fila <= pagina_ * filasPorPagina_; ++fila) MostrarFila(fila);
}

void GrillaCajas::MostrarFila(int fila) {
  if (fila < 1 || fila > buffer_->Fin()) return;
  const int primera = PrimeraCaja(fila);
  // A row off the current page has no boxes to be drawn in.
  if (primera < 0 || primera + cajasPorFila_ > cajas_.size()) return;
  if (dibujarFila) dibujarFila(fila, primera);
}

bool GrillaCajas::PuedeAvanzar() {
  const bool puede = pagina_ + 1 < static_cast<int>(std::lround(double(maximoFilas_) / filasPorPagina_));
  avanzar_->setEnabled(puede);
  return puede;
}

bool GrillaCajas::PuedeRetroceder() {
  const bool puede = pagina_ >= 2;
  retroceder_->setEnabled(puede);
  return puede;
}

void GrillaCajas::Enfocar(int indice) {
  QLineEdit* caja = cajas_.value(indice);
  if (caja && caja->isVisible() && caja->isEnabled()) caja->setFocus();
}

void GrillaCajas::Avanzar() {
  if (!PuedeAvanzar()) return;
  ++pagina_;
  MostrarPagina();
  Enfocar(0);
  etiqueta_->setText(QStringLiteral("PAGINA: ") + QString::number(pagina_));
  retroceder_->setEnabled(true);
}

void GrillaCajas::Retroceder() {
  if (!PuedeRetroceder()) return;
  --pagina_;
  MostrarPagina();
  // Going back lands on the first box of the last row, such as box 18 for 10 rows of 2.
  Enfocar((filasPorPagina_ - 1) * cajasPorFila_);
  etiqueta_->setText(QStringLiteral("PAGINA: ") + QString::number(pagina_));
  avanzar_->setEnabled(true);
}

void GrillaCajas::Insertar(int fila) {
  buffer_->Insertar(fila);
  MostrarPagina();
}

void GrillaCajas::Eliminar(int fila) {
  buffer_->Eliminar(fila);
  MostrarPagina();
}

void GrillaCajas::ClaveVaciada(int fila, bool verificando) {
  // Deleting here would move later rows up while the check walks them by number.
  if (verificando) MostrarFila(fila);
  else Eliminar(fila);
}
