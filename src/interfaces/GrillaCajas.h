#pragma once
// A paged grid of text boxes: a window of a few rows over a BufferCajas, rows
// numbered from 1, with its next- and previous-page buttons and its page label. The
// screen owns the boxes' events (checks, keys); the grid draws, pages, inserts and
// deletes.
#include "interfaces/BufferCajas.h"
#include "platform/ui/Controles.h"

#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

class GrillaCajas {
 public:
  // `cajas`: FilasPorPagina × CajasPorFila boxes, row by row.
  GrillaCajas(Controles::ControlArray cajas, int filasPorPagina, int cajasPorFila, int maximoFilas,
              BufferCajas* buffer, QPushButton* avanzar, QPushButton* retroceder, QLabel* pagina);

  // Draws buffer row `fila` into the boxes from `primera` on; the screen gives each
  // grid its own drawing.
  std::function<void(int fila, int primera)> dibujarFila;

  const Controles::ControlArray& Cajas() const { return cajas_; }
  int FilasPorPagina() const { return filasPorPagina_; }
  int CajasPorFila() const { return cajasPorFila_; }
  int MaximoFilas() const { return maximoFilas_; }
  int PaginaActual() const { return pagina_; }
  void SetPaginaActual(int pagina) { pagina_ = pagina; }
  BufferCajas& Buffer() const { return *buffer_; }

  int FilaDeCaja(int indice) const;
  int PrimeraCaja(int fila) const;
  // The column (from 0) of a box.
  int ColumnaDeCaja(int indice) const { return indice % cajasPorFila_; }

  void LimpiarCajas();
  void MostrarPagina();
  void MostrarFila(int fila);

  bool PuedeAvanzar();
  bool PuedeRetroceder();
  // The two page buttons' actions.
  void Avanzar();
  void Retroceder();

  // A blank row at `fila`, the rows from it moving down; the page drawn again.
  void Insertar(int fila);
  // The row taken out, the rows after it moving up; the page drawn again.
  void Eliminar(int fila);
  // A row whose key was emptied: deleted, or only drawn again while a whole check runs
  // (the empty key then stays stored).
  void ClaveVaciada(int fila, bool verificando);

 private:
  void Enfocar(int indice);

  Controles::ControlArray cajas_;
  int filasPorPagina_;
  int cajasPorFila_;
  int maximoFilas_;
  BufferCajas* buffer_;
  QPushButton* avanzar_;
  QPushButton* retroceder_;
  QLabel* etiqueta_;
  int pagina_ = 1;
};
