/*
 * Gives the rows of a lookup list their memory and keeps each row's cell texts in one piece. Tomar
 * cuts pieces one after another from a large block and Soltar counts them back; both the row
 * objects and their texts go through this pair. A piece of text holds the end position of each
 * cell followed by all the letters, so a cell starts where the one before it ends. Textos collects
 * a row's cells, Llenar copies them into a piece, and reading hands out views into that piece.
 */
#include "lookup/FilaConsulta.h"

#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The shared blocks of the rows. Items live and die on the interface's thread only,
// so the counts need no lock. A block goes back when its last piece does, unless it
// is the one pieces are taken from, which starts over instead.
struct Bloque {
  int vivos = 0;
  // Bytes already cut, counted from the end of the header.
  std::size_t usado = 0;
  std::size_t tamano = 0;
};
constexpr std::size_t kAlineacion = alignof(std::max_align_t);
// The header rounded up so that the first piece is aligned: 24 bytes with an alignment of 16
// become 32.
constexpr std::size_t kCabecera = (sizeof(Bloque) + kAlineacion - 1) / kAlineacion * kAlineacion;
// Each piece starts with the block it belongs to.
constexpr std::size_t kMarca = kAlineacion;
constexpr std::size_t kTamanoBloque = 256 * 1024;

Bloque* actual = nullptr;

void* Tomar(std::size_t tamano) {
  // With an alignment of 16, a request for 40 bytes takes 16 for the mark and 48 for the data, 64
  // in all.
  const std::size_t pieza = kMarca + (tamano + kAlineacion - 1) / kAlineacion * kAlineacion;
  if (actual && actual->vivos == 0) actual->usado = 0;
  if (!actual || actual->usado + pieza > actual->tamano) {
    // A piece larger than the usual block gets a block of exactly its own size.
    const std::size_t espacio = std::max(kTamanoBloque, pieza);
    void* memoria = std::malloc(kCabecera + espacio);
    if (!memoria) throw std::bad_alloc();
    // No Soltar will come for an empty block, so it is freed here; one with live pieces is left to
    // its last Soltar. This follows the allocation, so a failure leaves the current block in
    // place.
    if (actual && actual->vivos == 0) std::free(actual);
    actual = new (memoria) Bloque{0, 0, espacio};
  }
  char* p = reinterpret_cast<char*>(actual) + kCabecera + actual->usado;
  actual->usado += pieza;
  ++actual->vivos;
  *reinterpret_cast<Bloque**>(p) = actual;
  return p + kMarca;
}

void Soltar(void* p) {
  if (!p) return;
  Bloque* b = *reinterpret_cast<Bloque**>(static_cast<char*>(p) - kMarca);
  // The current block stays even when empty, because the next Tomar still reads it and starts it
  // over.
  if (--b->vivos == 0 && b != actual) std::free(b);
}

int* Fines(void* trozo) { return static_cast<int*>(trozo); }

const char16_t* Letras(void* trozo, int columnas) {
  return reinterpret_cast<const char16_t*>(static_cast<const char*>(trozo) + sizeof(int) * std::size_t(columnas));
}

// A piece holding `columnas` ends and `letras` characters, filled from them.
void* Copiar(const int* fines, int columnas, const char16_t* letras, int largo) {
  void* trozo = Tomar(sizeof(int) * std::size_t(columnas) + sizeof(char16_t) * std::size_t(largo));
  std::memcpy(trozo, fines, sizeof(int) * std::size_t(columnas));
  if (largo > 0)
    std::memcpy(static_cast<char*>(trozo) + sizeof(int) * std::size_t(columnas), letras,
                sizeof(char16_t) * std::size_t(largo));
  return trozo;
}

}  // namespace

void FilaConsulta::Textos::Vaciar() {
  texto_.resize(0);
  std::fill(fines_.begin(), fines_.end(), 0);
}

// Later cells shift by the difference: with ends 2 and 3, setting cell 0 to three letters gives
// ends 3 and 4. A column out of range is ignored.
void FilaConsulta::Textos::Fijar(int columna, QStringView texto) {
  if (columna < 0 || columna >= fines_.size()) return;
  const int inicio = columna > 0 ? fines_[columna - 1] : 0;
  const int largo = fines_[columna] - inicio;
  texto_.replace(inicio, largo, texto.constData(), texto.size());
  const int diferencia = int(texto.size()) - largo;
  for (qsizetype c = columna; c < fines_.size(); ++c) fines_[c] += diferencia;
}

FilaConsulta::FilaConsulta(const FilaConsulta& otra) : QTreeWidgetItem(otra), columnas_(otra.columnas_) {
  if (otra.trozo_) {
    const int largo = columnas_ > 0 ? Fines(otra.trozo_)[columnas_ - 1] : 0;
    trozo_ = Copiar(Fines(otra.trozo_), columnas_, Letras(otra.trozo_, columnas_), largo);
  }
}

FilaConsulta::~FilaConsulta() { Soltar(trozo_); }

// The row object comes from the same blocks, so it must be released through the matching operator
// delete and not the global one.
void* FilaConsulta::operator new(std::size_t tamano) { return Tomar(tamano); }

void FilaConsulta::operator delete(void* p) { Soltar(p); }

void FilaConsulta::Llenar(const Textos& textos) {
  // Cells the texts do not reach stay empty.
  QVarLengthArray<int, 16> fines(columnas_, 0);
  int fin = 0;
  for (int c = 0; c < columnas_; ++c) {
    if (c < textos.Columnas()) fin = textos.fines_[c];
    fines[c] = fin;
  }
  // The new piece is made before the old one goes, so a failed allocation leaves the row with its
  // texts.
  void* nuevo = Copiar(fines.constData(), columnas_, reinterpret_cast<const char16_t*>(textos.texto_.constData()), fin);
  Soltar(trozo_);
  trozo_ = nuevo;
}

// The view points into the row's piece and is valid only until the next Llenar or the row's end.
QStringView FilaConsulta::Texto(int columna) const {
  if (!trozo_ || columna < 0 || columna >= columnas_) return {};
  const int* fines = Fines(trozo_);
  const int inicio = columna > 0 ? fines[columna - 1] : 0;
  return QStringView(Letras(trozo_, columnas_) + inicio, fines[columna] - inicio);
}

void FilaConsulta::setData(int columna, int rol, const QVariant& valor) {
  if ((rol == Qt::DisplayRole || rol == Qt::EditRole) && columna >= 0 && columna < columnas_) {
    // One cell cannot grow in place, so the whole row is rebuilt; the old texts are copied out
    // before Llenar lets their piece go.
    Textos textos(columnas_);
    for (int c = 0; c < columnas_; ++c) textos.Fijar(c, c == columna ? QStringView(valor.toString()) : Texto(c));
    Llenar(textos);
  }
  // Comes last, so that a view told of the change reads the new text through data().
  QTreeWidgetItem::setData(columna, rol, valor);
}

bool FilaConsulta::operator<(const QTreeWidgetItem& otra) const {
  const auto* fila = dynamic_cast<const FilaConsulta*>(&otra);
  const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
  // Another kind of item, or a column one of the rows lacks, is left to the base comparison.
  if (!fila || columna < 0 || columna >= columnas_ || columna >= fila->columnas_)
    return QTreeWidgetItem::operator<(otra);
  return Texto(columna).compare(fila->Texto(columna), Qt::CaseSensitive) < 0;
}
