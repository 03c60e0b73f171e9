/*
 * Keeps a table of fixed-width text rows in memory and moves it in and out of a smaller set of
 * line edits, one page at a time. Text goes from a box through EscribirCaja into the buffer, which
 * cuts or pads it, and comes back trimmed through MostrarFila. Row and box numbers are converted
 * from the current page, so Pagina has to be set before a row is shown or a box is stored.
 * Inserting or deleting a row changes the buffer first and then redraws the page.
 */
#include "interfaces/asistente/GrillaPaginada.h"

#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

BufferFilas::BufferFilas(QList<Campo> campos) : campos_(std::move(campos)) { Reiniciar(); }

void BufferFilas::Reiniciar() {
  filas_.clear();
  // Row 0 is put back at once, so the last row is 0 and the next appended row is 1, the first one
  // the grid can show.
  AmpliarHasta(0);
}

int BufferFilas::IndiceCampo(const QString& nombre) const {
  for (int i = 0; i < campos_.size(); ++i)
    if (campos_[i].nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void BufferFilas::AmpliarHasta(int fila) {
  while (UltimaFila() < fila) filas_.append(QStringList(CantidadCampos(), QString()));
}

QString BufferFilas::Valor(int fila, int campo) const {
  // Out of range answers the same null text as an unassigned field, so Vacio holds for rows past
  // the end.
  if (fila < 0 || fila > UltimaFila() || campo < 0 || campo >= CantidadCampos()) return QString();
  return filas_[fila][campo];
}

void BufferFilas::Escribir(int fila, int campo, const QString& texto) {
  if (fila < 0 || campo < 0 || campo >= CantidadCampos()) return;
  AmpliarHasta(fila);
  filas_[fila][campo] = Utilidades::AjustarAncho(texto, campos_[campo].ancho);
}

void BufferFilas::BlanquearFila(int fila) {
  for (int c = 0; c < CantidadCampos(); ++c) Escribir(fila, c, QString());
}

void BufferFilas::BorrarFila(int fila) {
  if (fila < 0 || fila > UltimaFila()) return;
  BlanquearFila(fila);
  // With rows 0 to 4, deleting row 2 copies 3 to 2 and 4 to 3, then blanks 4.
  for (int i = fila; i < UltimaFila(); ++i) filas_[i] = filas_[i + 1];
  BlanquearFila(UltimaFila());
}

void BufferFilas::InsertarFila(int fila) {
  if (fila < 0) return;
  const int vieja = UltimaFila();
  AgregarFila();
  // Copies from the end down so that no row is overwritten before it has moved: with last row 4
  // and fila 2, 4 goes to 5, 3 to 4, 2 to 3.
  for (int i = vieja; i >= fila; --i) filas_[i + 1] = filas_[i];
  BlanquearFila(fila);
}

// --- The grid ------------------------------------------------------------------------

GrillaPaginada::GrillaPaginada(QList<BufferFilas::Campo> campos, int filasPorPagina, int capacidad, int cajasPorFila)
    : Buffer(std::move(campos)), FilasPorPagina(filasPorPagina), Capacidad(capacidad), CajasPorFila(cajasPorFila) {}

int GrillaPaginada::Paginas() const {
  return static_cast<int>(std::lround(static_cast<double>(Capacidad) / FilasPorPagina));
}

int GrillaPaginada::FilaDelCampo(int indice) const {
  // With 3 boxes per row and 10 rows per page, box 7 on page 2 is row 7 / 3 + 10 + 1 = 13.
  return indice / CajasPorFila + (Pagina - 1) * FilasPorPagina + 1;
}

bool GrillaPaginada::HabilitaAvPag() {
  const bool si = Pagina + 1 < Paginas();
  if (CmdAvPag) CmdAvPag->setEnabled(si);
  return si;
}

bool GrillaPaginada::HabilitaRetPag() {
  const bool si = Pagina >= 2;
  if (CmdRetPag) CmdRetPag->setEnabled(si);
  return si;
}

void GrillaPaginada::LimpiarGrilla() {
  for (QLineEdit* caja : Cajas)
    if (caja) caja->clear();
}

void GrillaPaginada::MostrarFila(int fila) {
  if (fila < 1 || fila > Buffer.UltimaFila()) return;
  const int b = (fila - (Pagina - 1) * FilasPorPagina - 1) * CajasPorFila;
  // A row of another page gives an index outside the boxes and is left undrawn.
  if (b < 0 || b + CajasPorFila > Cajas.size()) return;
  for (int c = 0; c < CajasPorFila; ++c) Cajas[b + c]->setText(Buffer.Texto(fila, c));
  // Runs after the texts are set, so the screen's function can judge the row by its boxes.
  if (Mostrar) Mostrar(*this, fila, b);
}

void GrillaPaginada::MostrarPagina() {
  LimpiarGrilla();
  if (LblPagina) LblPagina->setText(QStringLiteral("Página: %1").arg(Pagina));
  for (int r = (Pagina - 1) * FilasPorPagina + 1; r <= Pagina * FilasPorPagina; ++r) {
    if (r <= Buffer.UltimaFila()) {
      MostrarFila(r);
      continue;
    }
    // A row past the buffer's end is an empty row like any other: its boxes that need
    // a key are shut until the key is typed, so that nothing of it can be picked alone.
    const int b = (r - (Pagina - 1) * FilasPorPagina - 1) * CajasPorFila;
    if (Mostrar && b >= 0 && b + CajasPorFila <= Cajas.size()) Mostrar(*this, r, b);
  }
}

void GrillaPaginada::InsertarFila(int fila) {
  Buffer.InsertarFila(fila);
  MostrarPagina();
}

void GrillaPaginada::BorrarFila(int fila) {
  Buffer.BorrarFila(fila);
  MostrarPagina();
}

void GrillaPaginada::AvPag() {
  if (!HabilitaAvPag()) return;
  ++Pagina;
  if (AlCambiarPagina) Seguir(AlCambiarPagina);
  Seguir([this] { MostrarPagina(); });
  // Focus comes after the redraw, since Mostrar may have enabled or disabled the box.
  Seguir([this] {
    if (!Cajas.isEmpty() && Cajas[0]->isEnabled()) Cajas[0]->setFocus();
  });
  if (LblPagina) LblPagina->setText(QStringLiteral("PAGINA: %1").arg(Pagina));
  if (CmdRetPag) CmdRetPag->setEnabled(true);
}

void GrillaPaginada::RetPag() {
  if (!HabilitaRetPag()) return;
  --Pagina;
  if (AlCambiarPagina) Seguir(AlCambiarPagina);
  Seguir([this] { MostrarPagina(); });
  Seguir([this] {
    // Paging back lands on the first box of the page's last row: 27 with 10 rows of 3 boxes.
    const int i = (FilasPorPagina - 1) * CajasPorFila;
    if (i < Cajas.size() && Cajas[i]->isEnabled()) Cajas[i]->setFocus();
  });
  if (LblPagina) LblPagina->setText(QStringLiteral("PAGINA: %1").arg(Pagina));
  if (CmdAvPag) CmdAvPag->setEnabled(true);
}

void GrillaPaginada::EscribirCaja(int indice) {
  if (indice < 0 || indice >= Cajas.size()) return;
  const int fila = FilaDelCampo(indice);
  Buffer.AmpliarHasta(fila);
  const int campo = Buffer.IndiceCampo(Controles::DataField(Cajas[indice]));
  Buffer.Escribir(fila, campo, Cajas[indice]->text());
  // Redrawing from the buffer makes the box show what was kept after cutting to the field's width.
  MostrarFila(fila);
}

void GrillaPaginada::Reiniciar() {
  Buffer.Reiniciar();
  Pagina = 1;
}
