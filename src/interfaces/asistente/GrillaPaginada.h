#pragma once
// A grid of text boxes that shows one page of a buffer of fixed-width text rows.
//
// BufferFilas: rows indexed from 0; row 0 is never shown or filled, grid rows count
// from 1. A field is fixed-length: a value written is cut to the field's width or
// padded with blanks; a field never written since its row came into being is
// "unassigned" and counts as empty, like a blank one.
//
// GrillaPaginada: the window onto a buffer. Box k of the grid shows field
// (k mod boxes per row) of the page's row (k div boxes per row) + 1. The grid knows its
// page buttons and page label; how one row is shown (which boxes are enabled) is the
// screen's, handed over as a function.
#include "platform/ui/Controles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QPushButton;

class BufferFilas {
 public:
  struct Campo {
    QString nombre;
    int ancho = 0;
  };
  explicit BufferFilas(QList<Campo> campos);

  // Back to row 0 alone, blank.
  void Reiniciar();
  int UltimaFila() const { return static_cast<int>(filas_.size()) - 1; }
  int CantidadCampos() const { return static_cast<int>(campos_.size()); }
  const QList<Campo>& Campos() const { return campos_; }
  // The field of that name (letter case and blanks ignored), or -1.
  int IndiceCampo(const QString& nombre) const;

  // Grows the buffer so it ends exactly at `fila` (rows added stay unassigned); a
  // buffer that already reaches it is left as it is.
  void AmpliarHasta(int fila);
  // One more unassigned row at the end.
  void AgregarFila() { AmpliarHasta(UltimaFila() + 1); }

  // The stored text, padded to the width; a null text for an unassigned field.
  QString Valor(int fila, int campo) const;
  // The stored text without the blanks around it.
  QString Texto(int fila, int campo) const { return Valor(fila, campo).trimmed(); }
  // Unassigned or blank.
  bool Vacio(int fila, int campo) const { return Texto(fila, campo).isEmpty(); }
  // Cuts or pads `texto` to the field's width.
  void Escribir(int fila, int campo, const QString& texto);
  void BlanquearFila(int fila);

  // Removes the row: the later rows move up one place and the last row is blanked; the
  // buffer keeps its length.
  void BorrarFila(int fila);
  // Opens a blank row at `fila`: the buffer grows by one and the rows from `fila` on
  // move down one place.
  void InsertarFila(int fila);

 private:
  QList<Campo> campos_;
  QVector<QStringList> filas_;
};

class GrillaPaginada {
 public:
  // How one row is shown: the row number and the index of its first box on the page.
  using MostrarFilaFn = std::function<void(GrillaPaginada& grilla, int fila, int primeraCaja)>;

  GrillaPaginada(QList<BufferFilas::Campo> campos, int filasPorPagina, int capacidad, int cajasPorFila);

  BufferFilas Buffer;
  int FilasPorPagina;
  int Capacidad;
  int CajasPorFila;
  int Pagina = 1;

  Controles::ControlArray Cajas;
  QPushButton* CmdRetPag = nullptr;
  QPushButton* CmdAvPag = nullptr;
  QLabel* LblPagina = nullptr;
  MostrarFilaFn Mostrar;
  // Runs when a page button (or its key) has changed the page, before the focus moves.
  std::function<void()> AlCambiarPagina;

  // Capacity over rows per page, rounded.
  int Paginas() const;
  int FilaDelCampo(int indice) const;
  bool HabilitaAvPag();
  bool HabilitaRetPag();
  void LimpiarGrilla();
  void MostrarFila(int fila);
  // The page's rows; one past the buffer's end shows as an empty row.
  void MostrarPagina();
  void InsertarFila(int fila);
  void BorrarFila(int fila);
  // The page buttons' clicks.
  void AvPag();
  void RetPag();

  // Writes a box into its row: the buffer grows to reach the row when it ends before
  // it, the box's text goes into the field its DataField names, the row is shown again.
  void EscribirCaja(int indice);
  // The buffer field a box stands for.
  int CampoDeCaja(int indice) const { return indice % CajasPorFila; }
  // Shows the page again from its first page.
  void Reiniciar();
};
