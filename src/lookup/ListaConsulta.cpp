/*
 * Holds the rows of a flat list compactly and shows them through a Qt model and view. TextosFilas
 * packs each row into one piece of a large block, ModeloConsulta adds marks, colours and sorting
 * on top, and FilaConsulta is a light handle that ListaConsulta gives out in place of an item
 * object. A row has two numbers: its source number, the order of arrival, by which texts, marks
 * and colours are stored, and its view position, which sorting changes. orden_ leads from position
 * to source and posicion_ back, and both stay empty until the first sort.
 */
#include "lookup/ListaConsulta.h"

#include "platform/ado/OrdenTexto.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <cstring>
#include <numeric>

// --- Texts ---------------------------------------------------------------------------------

void TextosFilas::Fila::Vaciar() {
  texto_.resize(0);
  // The number of columns stays, so the same object can be filled again for the next row.
  std::fill(fines_.begin(), fines_.end(), 0);
}

void TextosFilas::Fila::Fijar(int columna, QStringView texto) {
  if (columna < 0 || columna >= fines_.size()) return;
  // Cells lie end to end and fines_ holds where each one stops. For "ab", "", "c" the ends are 2,
  // 2, 3; putting "xyz" in column 1 replaces nothing at position 2, gives "abxyzc" and moves the
  // ends from that column on to 2, 5, 6.
  const int inicio = columna > 0 ? fines_[columna - 1] : 0;
  const int largo = fines_[columna] - inicio;
  texto_.replace(inicio, largo, texto.constData(), texto.size());
  const int diferencia = int(texto.size()) - largo;
  for (qsizetype c = columna; c < fines_.size(); ++c) fines_[c] += diferencia;
}

namespace {
// How a row is kept: its characters one byte each (all fit) or two; its ends in as
// few bytes as the row's length allows (one, two or four).
constexpr quint8 kLatin1 = 1;
constexpr quint8 kFines2 = 2;
constexpr quint8 kFines4 = 4;
struct Cabecera {
  quint16 celdas;
  quint8 forma;
  quint8 libre;
};
// The readers and the writer step over the header by its size, so both must agree on these four
// bytes.
static_assert(sizeof(Cabecera) == 4);
constexpr std::size_t kBytesBloque = 512 * 1024;

int BytesFin(quint8 forma) { return (forma & kFines4) ? 4 : (forma & kFines2) ? 2 : 1; }

int Fin(const char* fines, quint8 forma, int columna) {
  switch (BytesFin(forma)) {
    case 1:
      // Read as unsigned, since plain char may be signed and an end of 200 would come out
      // negative.
      return static_cast<unsigned char>(fines[columna]);
    case 2: {
      quint16 f;
      std::memcpy(&f, fines + 2 * columna, 2);
      return f;
    }
    default: {
      int f;
      // Pieces are aligned to two bytes only, so a four-byte end may lie off its natural boundary;
      // memcpy reads it correctly anyway.
      std::memcpy(&f, fines + 4 * columna, 4);
      return f;
    }
  }
}
}  // namespace

int TextosFilas::Celda::Comparar(const Celda& otra) const {
  // Views of either width are compared directly, so sorting does not build a string for each
  // comparison.
  const QAnyStringView a = esLatin1_ ? QAnyStringView(latin1_) : QAnyStringView(utf16_);
  const QAnyStringView b = otra.esLatin1_ ? QAnyStringView(otra.latin1_) : QAnyStringView(otra.utf16_);
  return ado::CompararTextos(a, b);
}

bool TextosFilas::Celda::EmpiezaCon(QStringView buscado, Qt::CaseSensitivity cs) const {
  // The cell loses its surrounding blanks before the match; the text searched for is used as
  // given.
  return esLatin1_ ? latin1_.trimmed().startsWith(buscado, cs) : utf16_.trimmed().startsWith(buscado, cs);
}

char* TextosFilas::Lugar(std::size_t tamano) {
  if (bloques_.empty() || usado_ + tamano > tamano_) {
    // A row larger than the usual block gets a block of its own size. The unused end of the
    // previous block is given up, and pieces already handed out stay put, because growing the
    // vector moves the pointers to the blocks and not the blocks.
    const std::size_t nuevo = std::max(kBytesBloque, tamano);
    bloques_.push_back(std::make_unique_for_overwrite<char[]>(nuevo));
    tamano_ = nuevo;
    usado_ = 0;
  }
  char* lugar = bloques_.back().get() + usado_;
  usado_ += tamano;
  return lugar;
}

const char* TextosFilas::Guardar(QStringView texto, const int* fines, int celdas) {
  // The count is stored in 16 bits, so cells past 65535 are dropped.
  celdas = std::clamp(celdas, 0, 0xFFFF);
  const char16_t* u = texto.utf16();
  const bool latin1 = std::all_of(u, u + texto.size(), [](char16_t letra) { return letra < 0x100; });
  // The text's length is also the last cell's end, so it decides the width for all of them: 255
  // characters still fit one-byte ends, 256 need two.
  const quint8 forma = quint8((latin1 ? kLatin1 : 0) | (texto.size() > 0xFFFF ? kFines4 : texto.size() > 0xFF ? kFines2 : 0));
  const std::size_t bytesFines = std::size_t(celdas) * std::size_t(BytesFin(forma));
  const std::size_t bytesLetras = std::size_t(texto.size()) * (latin1 ? 1 : 2);
  // Pieces start on even bytes, so a row's two-byte characters are aligned.
  std::size_t inicioLetras = sizeof(Cabecera) + bytesFines;
  if (!latin1) inicioLetras += inicioLetras & 1;
  // The size is rounded up to even so that the next piece starts even too. Cells "ab" and "c" take
  // 4 + 2 + 3 = 9 bytes and occupy 10; a single "Ω" takes 4 + 1, one byte of padding and 2, so 8.
  char* p = Lugar((inicioLetras + bytesLetras + 1) & ~std::size_t(1));
  const Cabecera c{quint16(celdas), forma, 0};
  std::memcpy(p, &c, sizeof c);
  char* f = p + sizeof(Cabecera);
  switch (BytesFin(forma)) {
    case 1:
      for (int k = 0; k < celdas; ++k) f[k] = char(fines[k]);
      break;
    case 2:
      for (int k = 0; k < celdas; ++k) {
        const quint16 fin = quint16(fines[k]);
        std::memcpy(f + 2 * k, &fin, 2);
      }
      break;
    default:
      std::memcpy(f, fines, bytesFines);
  }
  char* letras = p + inicioLetras;
  if (latin1) {
    for (qsizetype k = 0; k < texto.size(); ++k) letras[k] = char(u[k]);
  } else if (!texto.isEmpty()) {
    std::memcpy(letras, u, bytesLetras);
  }
  return p;
}

void TextosFilas::Agregar(const Fila& fila) {
  filas_.push_back(Guardar(fila.texto_, fila.fines_.constData(), fila.Columnas()));
}

void TextosFilas::Agregar(const QStringList& celdas) {
  Fila fila(int(celdas.size()));
  for (int c = 0; c < celdas.size(); ++c) fila.Fijar(c, celdas[c]);
  Agregar(fila);
}

TextosFilas::Celda TextosFilas::Texto(int fila, int columna) const {
  // A row or column out of range reads as an empty cell, so rows with fewer cells than the list
  // has columns need no special care.
  if (fila < 0 || fila >= Cantidad()) return {};
  const char* p = filas_[size_t(fila)];
  Cabecera c;
  std::memcpy(&c, p, sizeof c);
  if (columna < 0 || columna >= c.celdas) return {};
  const char* f = p + sizeof(Cabecera);
  const int inicio = columna > 0 ? Fin(f, c.forma, columna - 1) : 0;
  const int fin = Fin(f, c.forma, columna);
  std::size_t inicioLetras = sizeof(Cabecera) + std::size_t(c.celdas) * std::size_t(BytesFin(c.forma));
  // The cell is a view into the block, not a copy, and must not be used after the rows are
  // emptied.
  if (c.forma & kLatin1) return Celda(QLatin1StringView(p + inicioLetras + inicio, fin - inicio));
  // The same padding that Guardar adds before two-byte characters; the two must change together.
  inicioLetras += inicioLetras & 1;
  return Celda(QStringView(reinterpret_cast<const char16_t*>(p + inicioLetras) + inicio, fin - inicio));
}

void TextosFilas::Cambiar(int fila, int columna, QStringView texto) {
  if (fila < 0 || fila >= Cantidad() || columna < 0) return;
  Cabecera c;
  std::memcpy(&c, filas_[size_t(fila)], sizeof c);
  // Writing past the last cell widens the row: setting column 3 of a two-cell row makes four
  // cells, with column 2 empty. The row is stored again as a whole because a new text may change
  // its length and its character width.
  Fila nueva(std::max(int(c.celdas), columna + 1));
  for (int k = 0; k < nueva.Columnas(); ++k) {
    if (k == columna)
      nueva.Fijar(k, texto);
    else
      nueva.Fijar(k, Texto(fila, k).toString());
  }
  // The old piece stays where it was, unused, until the rows all go.
  filas_[size_t(fila)] = Guardar(nueva.texto_, nueva.fines_.constData(), nueva.Columnas());
}

void TextosFilas::Anexar(TextosFilas&& otras) {
  if (filas_.empty()) {
    *this = std::move(otras);
    return;
  }
  filas_.insert(filas_.end(), otras.filas_.begin(), otras.filas_.end());
  // The blocks change hands; the last of this one's stays the one filled next.
  for (auto& b : otras.bloques_) bloques_.insert(bloques_.end() - 1, std::move(b));
  // The other store still lists rows in blocks it no longer owns, so it is reset to empty.
  otras = TextosFilas();
}

void TextosFilas::Vaciar() { *this = TextosFilas(); }

// --- Model ---------------------------------------------------------------------------------

void ModeloConsulta::Lote::Agregar(const TextosFilas::Fila& fila, int marca, const QColor& color) {
  const int n = textos.Cantidad();
  textos.Agregar(fila);
  // Marks are kept only once some row has one; the rows before it are then filled with -1, meaning
  // no check box. Two unmarked rows followed by a mark of 1 give -1, -1, 1.
  if (marca >= 0 || !marcas.empty()) {
    marcas.resize(size_t(n), qint8(-1));
    marcas.push_back(qint8(marca));
  }
  if (color.isValid()) colores.insert(n, color);
}

int ModeloConsulta::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloConsulta::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : columnas_; }

QVariant ModeloConsulta::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  const int fuente = Fuente(indice.row());
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Texto(fuente, indice.column()).toString();
    case Qt::CheckStateRole:
      if (indice.column() == 0 && size_t(fuente) < marcas_.size() && marcas_[size_t(fuente)] >= 0)
        return QVariant::fromValue(Qt::CheckState(marcas_[size_t(fuente)]));
      // Without a value for this role the view draws no check box, which is how a row marked -1
      // looks.
      return {};
    case Qt::ForegroundRole:
      if (const auto c = colores_.constFind(fuente); c != colores_.cend()) return QBrush(*c);
      return {};
    case Qt::FontRole:
      if (colores_.contains(fuente)) return fuenteColor_;
      return {};
    default:
      return {};
  }
}

bool ModeloConsulta::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
  if (!indice.isValid() || indice.row() >= rowCount()) return false;
  const int fuente = Fuente(indice.row());
  if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
    FijarTexto(fuente, indice.column(), valor.toString());
    return true;
  }
  if (rol == Qt::CheckStateRole && indice.column() == 0) {
    FijarMarca(fuente, Qt::CheckState(valor.toInt()));
    return true;
  }
  return false;
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& indice) const {
  if (!indice.isValid()) return Qt::NoItemFlags;
  // Cells are not flagged as editable, so the view opens no editor; setData still accepts texts
  // from code.
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

QString ModeloConsulta::Titulo(int columna) const {
  if (columna >= 0 && columna < titulos_.size()) return titulos_[columna];
  return QString::number(columna + 1);
}

QVariant ModeloConsulta::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion == Qt::Horizontal && (rol == Qt::DisplayRole || rol == Qt::EditRole) && seccion >= 0 &&
      seccion < columnas_)
    return Titulo(seccion);
  return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

void ModeloConsulta::FijarTexto(int fuente, int columna, const QString& texto) {
  if (fuente < 0 || fuente >= textos_.Cantidad() || columna < 0) return;
  textos_.Cambiar(fuente, columna, texto);
  const QModelIndex i = index(Vista(fuente), columna);
  emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

Qt::CheckState ModeloConsulta::Marca(int fuente) const {
  // A row without a box reads the same as an unticked one.
  if (fuente < 0 || size_t(fuente) >= marcas_.size() || marcas_[size_t(fuente)] < 0) return Qt::Unchecked;
  return Qt::CheckState(marcas_[size_t(fuente)]);
}

void ModeloConsulta::FijarMarca(int fuente, Qt::CheckState marca) {
  if (fuente < 0 || fuente >= textos_.Cantidad()) return;
  // Rows that had no mark get -1, so giving one row a box does not give boxes to the others.
  if (marcas_.size() < size_t(textos_.Cantidad())) marcas_.resize(size_t(textos_.Cantidad()), qint8(-1));
  marcas_[size_t(fuente)] = qint8(marca);
  const QModelIndex i = index(Vista(fuente), 0);
  emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloConsulta::Renumerar() {
  posicion_.resize(orden_.size());
  // posicion_ is the inverse of orden_: an orden_ of 2, 0, 1 gives a posicion_ of 1, 2, 0. It must
  // be rebuilt before Vista is used on a new order.
  for (size_t v = 0; v < orden_.size(); ++v) posicion_[size_t(orden_[v])] = int(v);
}

void ModeloConsulta::Anexar(Lote&& lote) {
  const int n = lote.textos.Cantidad();
  // Qt needs a real range in beginInsertRows, and an empty batch has none.
  if (n == 0) return;
  const int antes = textos_.Cantidad();
  beginInsertRows(QModelIndex(), antes, antes + n - 1);
  textos_.Anexar(std::move(lote.textos));
  if (!lote.marcas.empty() || !marcas_.empty()) {
    // Brings the marks level with the rows already held before the batch's own are added. Five
    // unmarked rows and a batch marked 1, 0 end as five times -1, then 1, 0.
    marcas_.resize(size_t(antes), qint8(-1));
    if (lote.marcas.empty())
      marcas_.resize(size_t(antes + n), qint8(-1));
    else
      marcas_.insert(marcas_.end(), lote.marcas.begin(), lote.marcas.end());
  }
  // A batch numbers its rows from zero, so its colour keys are shifted by the rows already here.
  for (auto c = lote.colores.cbegin(); c != lote.colores.cend(); ++c) colores_.insert(antes + c.key(), c.value());
  // There is one font for all coloured rows, so the latest batch with colours sets it for earlier
  // ones too.
  if (!lote.colores.isEmpty()) fuenteColor_ = lote.fuenteColor;
  filas_ = antes + n;
  if (!orden_.empty()) {
    // Rows added after a sort go last, in the order they come.
    for (int f = antes; f < antes + n; ++f) {
      orden_.push_back(f);
      posicion_.push_back(f);
    }
  }
  endInsertRows();
}

// Returns the source number, which stays good after a sort, not the position in the view.
int ModeloConsulta::AgregarFila(const QStringList& celdas) {
  Lote lote;
  lote.textos.Agregar(celdas);
  const int fuente = textos_.Cantidad();
  Anexar(std::move(lote));
  return fuente;
}

// Columns and titles are kept, so the list can be filled again with the same headings.
void ModeloConsulta::Vaciar() {
  beginResetModel();
  textos_.Vaciar();
  filas_ = 0;
  orden_.clear();
  posicion_.clear();
  marcas_.clear();
  colores_.clear();
  endResetModel();
}

void ModeloConsulta::FijarColumnas(int cuenta) {
  cuenta = std::max(0, cuenta);
  if (cuenta > columnas_) {
    beginInsertColumns(QModelIndex(), columnas_, cuenta - 1);
    columnas_ = cuenta;
    endInsertColumns();
  } else if (cuenta < columnas_) {
    // Narrowing leaves the stored cells alone: their texts show again if the columns come back,
    // but the titles cut here do not.
    beginRemoveColumns(QModelIndex(), cuenta, columnas_ - 1);
    columnas_ = cuenta;
    if (titulos_.size() > cuenta) titulos_.resize(cuenta);
    endRemoveColumns();
  }
}

void ModeloConsulta::FijarTitulos(const QStringList& titulos) {
  // Titles may widen the table but do not narrow it, and a shorter list leaves the later titles as
  // they were.
  if (titulos.size() > columnas_) FijarColumnas(int(titulos.size()));
  for (int c = 0; c < titulos.size(); ++c) {
    if (titulos_.size() <= c) titulos_.resize(c + 1);
    titulos_[c] = titulos[c];
  }
  if (columnas_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columnas_ - 1);
}

void ModeloConsulta::sort(int columna, Qt::SortOrder orden) {
  if (columna < 0 || columna >= columnas_ || filas_ < 2) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList antes = persistentIndexList();
  std::vector<int> fuentes;
  fuentes.reserve(size_t(antes.size()));
  // Qt's persistent indexes, among them those of the selection and the current row, are remembered
  // by source number, so that they can follow their rows to the new positions.
  for (const QModelIndex& i : antes) fuentes.push_back(i.isValid() ? Fuente(i.row()) : -1);
  if (orden_.empty()) {
    orden_.resize(size_t(filas_));
    std::iota(orden_.begin(), orden_.end(), 0);
  }
  const auto menor = [&](int a, int b) { return Texto(a, columna).Comparar(Texto(b, columna)) < 0; };
  // The sort starts from the present order and is stable: sorting by one column and then by
  // another leaves ties of the second in the order of the first. Descending swaps the arguments
  // instead of reversing the result, so equal rows keep their order there too.
  if (orden == Qt::AscendingOrder)
    std::stable_sort(orden_.begin(), orden_.end(), menor);
  else
    std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) { return menor(b, a); });
  Renumerar();
  QModelIndexList despues;
  despues.reserve(antes.size());
  for (qsizetype k = 0; k < antes.size(); ++k)
    despues << (fuentes[size_t(k)] < 0 ? QModelIndex() : index(Vista(fuentes[size_t(k)]), antes[k].column()));
  changePersistentIndexList(antes, despues);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- A row ---------------------------------------------------------------------------------

QString FilaConsulta::text(int columna) const {
  // A handle without a list reads as empty. The header handle reads the column titles, and writes
  // to it are ignored.
  if (!lista_) return QString();
  if (cabecera_) return columna >= 0 && columna < lista_->columnCount() ? lista_->Modelo()->Titulo(columna) : QString();
  return lista_->Modelo()->Texto(fuente_, columna).toString();
}

void FilaConsulta::setText(int columna, const QString& texto) const {
  if (lista_ && !cabecera_) lista_->Modelo()->FijarTexto(fuente_, columna, texto);
}

Qt::CheckState FilaConsulta::checkState(int columna) const {
  if (!lista_ || cabecera_ || columna != 0) return Qt::Unchecked;
  return lista_->Modelo()->Marca(fuente_);
}

void FilaConsulta::setCheckState(int columna, Qt::CheckState marca) const {
  if (lista_ && !cabecera_ && columna == 0) lista_->Modelo()->FijarMarca(fuente_, marca);
}

QBrush FilaConsulta::foreground(int /*columna*/) const {
  if (!lista_ || cabecera_) return QBrush();
  const QColor c = lista_->Modelo()->Color(fuente_);
  return c.isValid() ? QBrush(c) : QBrush();
}

// --- The list --------------------------------------------------------------------------------

ListaConsulta::ListaConsulta(QWidget* parent) : QTreeView(parent), modelo_(new ModeloConsulta(this)) {
  setModel(modelo_);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) emit itemDoubleClicked();
  });
}

FilaConsulta ListaConsulta::topLevelItem(int vista) const {
  if (vista < 0 || vista >= topLevelItemCount()) return {};
  // The position is turned into a source number once, here, so the handle keeps to its row when
  // the list is sorted.
  return FilaConsulta(this, modelo_->Fuente(vista));
}

FilaConsulta ListaConsulta::currentItem() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? topLevelItem(i.row()) : FilaConsulta();
}

QModelIndex ListaConsulta::Indice(const FilaConsulta& fila, int columna) const {
  // A handle kept from before clear() may name a row that no longer exists; it yields an invalid
  // index.
  if (!fila || fila.Fuente() < 0 || fila.Fuente() >= topLevelItemCount()) return {};
  return modelo_->index(modelo_->Vista(fila.Fuente()), columna);
}

void ListaConsulta::setCurrentItem(const FilaConsulta& fila) { setCurrentIndex(Indice(fila)); }

QList<FilaConsulta> ListaConsulta::selectedItems() const {
  QList<FilaConsulta> filas;
  if (!selectionModel()) return filas;
  std::vector<int> vistas;
  // The selection lists a row once per selected cell, so the rows are sorted and repeats removed;
  // the result comes in view order.
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) vistas.push_back(i.row());
  std::sort(vistas.begin(), vistas.end());
  vistas.erase(std::unique(vistas.begin(), vistas.end()), vistas.end());
  for (int v : vistas) filas << topLevelItem(v);
  return filas;
}

void ListaConsulta::clear() {
  // Cleared before the model is reset, because Qt's reset drops a selection without emitting the
  // signals that listeners wait for.
  if (selectionModel()) selectionModel()->clear();
  modelo_->Vaciar();
}

void ListaConsulta::sortItems(int columna, Qt::SortOrder orden) {
  header()->setSortIndicator(columna, orden);
  // Moving the header's arrow sorts by itself only in a view with sorting enabled, so the model is
  // told directly.
  modelo_->sort(columna, orden);
}

void ListaConsulta::scrollToItem(const FilaConsulta& fila) { scrollTo(Indice(fila)); }

FilaConsulta ListaConsulta::AgregarFila(const QStringList& celdas) {
  return FilaConsulta(this, modelo_->AgregarFila(celdas));
}
