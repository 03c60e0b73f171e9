#include "lookup/ListaConsulta.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {
// Characters of a block: a row larger than that takes a block of its own.
constexpr qsizetype kLetrasBloque = 256 * 1024;
}  // namespace

// --- Texts ---------------------------------------------------------------------------------

void TextosFilas::Fila::Vaciar() {
  texto_.resize(0);
  std::fill(fines_.begin(), fines_.end(), 0);
}

void TextosFilas::Fila::Fijar(int columna, QStringView texto) {
  if (columna < 0 || columna >= fines_.size()) return;
  const int inicio = columna > 0 ? fines_[columna - 1] : 0;
  const int largo = fines_[columna] - inicio;
  texto_.replace(inicio, largo, texto.constData(), texto.size());
  const int diferencia = int(texto.size()) - largo;
  for (qsizetype c = columna; c < fines_.size(); ++c) fines_[c] += diferencia;
}

char16_t* TextosFilas::Lugar(qsizetype largo) {
  if (bloques_.empty() || usado_ + largo > tamano_) {
    const qsizetype tamano = std::max(kLetrasBloque, largo);
    bloques_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(tamano)));
    tamano_ = tamano;
    usado_ = 0;
  }
  char16_t* lugar = bloques_.back().get() + usado_;
  usado_ += largo;
  return lugar;
}

void TextosFilas::Guardar(QStringView texto, const int* fines, int celdas) {
  char16_t* letras = Lugar(texto.size());
  if (!texto.isEmpty()) std::memcpy(letras, texto.utf16(), sizeof(char16_t) * size_t(texto.size()));
  filas_.push_back({letras, qsizetype(fines_.size()), celdas});
  fines_.insert(fines_.end(), fines, fines + celdas);
}

void TextosFilas::Agregar(const Fila& fila) {
  Guardar(fila.texto_, fila.fines_.constData(), fila.Columnas());
}

void TextosFilas::Agregar(const QStringList& celdas) {
  Fila fila(int(celdas.size()));
  for (int c = 0; c < celdas.size(); ++c) fila.Fijar(c, celdas[c]);
  Agregar(fila);
}

QStringView TextosFilas::Texto(int fila, int columna) const {
  if (fila < 0 || fila >= Cantidad()) return {};
  const Registro& r = filas_[size_t(fila)];
  if (columna < 0 || columna >= r.celdas) return {};
  const int* fines = fines_.data() + r.primerFin;
  const int inicio = columna > 0 ? fines[columna - 1] : 0;
  return QStringView(r.letras + inicio, fines[columna] - inicio);
}

void TextosFilas::Cambiar(int fila, int columna, QStringView texto) {
  if (fila < 0 || fila >= Cantidad() || columna < 0) return;
  Registro& r = filas_[size_t(fila)];
  Fila nueva(std::max(r.celdas, columna + 1));
  for (int c = 0; c < nueva.Columnas(); ++c) nueva.Fijar(c, c == columna ? texto : Texto(fila, c));
  // The old texts stay where they were, unused, until the rows all go.
  char16_t* letras = Lugar(nueva.texto_.size());
  if (!nueva.texto_.isEmpty())
    std::memcpy(letras, nueva.texto_.utf16(), sizeof(char16_t) * size_t(nueva.texto_.size()));
  if (nueva.Columnas() > r.celdas) {
    r.primerFin = qsizetype(fines_.size());
    fines_.insert(fines_.end(), nueva.fines_.begin(), nueva.fines_.end());
  } else {
    std::copy(nueva.fines_.begin(), nueva.fines_.end(), fines_.begin() + r.primerFin);
  }
  r.letras = letras;
  r.celdas = nueva.Columnas();
}

void TextosFilas::Anexar(TextosFilas&& otras) {
  if (filas_.empty()) {
    *this = std::move(otras);
    return;
  }
  const qsizetype desplazamiento = qsizetype(fines_.size());
  fines_.insert(fines_.end(), otras.fines_.begin(), otras.fines_.end());
  for (Registro r : otras.filas_) {
    r.primerFin += desplazamiento;
    filas_.push_back(r);
  }
  // The blocks change hands; the last of this one's stays the one filled next.
  for (auto& b : otras.bloques_) bloques_.insert(bloques_.end() - 1, std::move(b));
  otras = TextosFilas();
}

void TextosFilas::Vaciar() { *this = TextosFilas(); }

// --- Model ---------------------------------------------------------------------------------

void ModeloConsulta::Lote::Agregar(const TextosFilas::Fila& fila, int marca, const QColor& color) {
  const int n = textos.Cantidad();
  textos.Agregar(fila);
  if (marca >= 0 || !marcas.empty()) {
    marcas.resize(size_t(n), qint8(-1));
    marcas.push_back(qint8(marca));
  }
  if (color.isValid()) colores.insert(n, color);
}

int ModeloConsulta::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(orden_.size()); }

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
  if (fuente < 0 || size_t(fuente) >= marcas_.size() || marcas_[size_t(fuente)] < 0) return Qt::Unchecked;
  return Qt::CheckState(marcas_[size_t(fuente)]);
}

void ModeloConsulta::FijarMarca(int fuente, Qt::CheckState marca) {
  if (fuente < 0 || fuente >= textos_.Cantidad()) return;
  if (marcas_.size() < size_t(textos_.Cantidad())) marcas_.resize(size_t(textos_.Cantidad()), qint8(-1));
  marcas_[size_t(fuente)] = qint8(marca);
  const QModelIndex i = index(Vista(fuente), 0);
  emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloConsulta::Renumerar() {
  posicion_.resize(orden_.size());
  for (size_t v = 0; v < orden_.size(); ++v) posicion_[size_t(orden_[v])] = int(v);
}

void ModeloConsulta::Anexar(Lote&& lote) {
  const int n = lote.textos.Cantidad();
  if (n == 0) return;
  const int antes = textos_.Cantidad();
  beginInsertRows(QModelIndex(), antes, antes + n - 1);
  textos_.Anexar(std::move(lote.textos));
  if (!lote.marcas.empty() || !marcas_.empty()) {
    marcas_.resize(size_t(antes), qint8(-1));
    if (lote.marcas.empty())
      marcas_.resize(size_t(antes + n), qint8(-1));
    else
      marcas_.insert(marcas_.end(), lote.marcas.begin(), lote.marcas.end());
  }
  for (auto c = lote.colores.cbegin(); c != lote.colores.cend(); ++c) colores_.insert(antes + c.key(), c.value());
  if (!lote.colores.isEmpty()) fuenteColor_ = lote.fuenteColor;
  orden_.resize(size_t(antes + n));
  posicion_.resize(size_t(antes + n));
  for (int f = antes; f < antes + n; ++f) {
    orden_[size_t(f)] = f;
    posicion_[size_t(f)] = f;
  }
  endInsertRows();
}

int ModeloConsulta::AgregarFila(const QStringList& celdas) {
  Lote lote;
  lote.textos.Agregar(celdas);
  const int fuente = textos_.Cantidad();
  Anexar(std::move(lote));
  return fuente;
}

void ModeloConsulta::Vaciar() {
  beginResetModel();
  textos_.Vaciar();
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
    beginRemoveColumns(QModelIndex(), cuenta, columnas_ - 1);
    columnas_ = cuenta;
    if (titulos_.size() > cuenta) titulos_.resize(cuenta);
    endRemoveColumns();
  }
}

void ModeloConsulta::FijarTitulos(const QStringList& titulos) {
  if (titulos.size() > columnas_) FijarColumnas(int(titulos.size()));
  for (int c = 0; c < titulos.size(); ++c) {
    if (titulos_.size() <= c) titulos_.resize(c + 1);
    titulos_[c] = titulos[c];
  }
  if (columnas_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columnas_ - 1);
}

void ModeloConsulta::sort(int columna, Qt::SortOrder orden) {
  if (columna < 0 || columna >= columnas_ || orden_.size() < 2) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList antes = persistentIndexList();
  std::vector<int> fuentes;
  fuentes.reserve(size_t(antes.size()));
  for (const QModelIndex& i : antes) fuentes.push_back(i.isValid() ? Fuente(i.row()) : -1);
  const auto menor = [&](int a, int b) { return Texto(a, columna).compare(Texto(b, columna), Qt::CaseSensitive) < 0; };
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
  return FilaConsulta(this, modelo_->Fuente(vista));
}

FilaConsulta ListaConsulta::currentItem() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? topLevelItem(i.row()) : FilaConsulta();
}

QModelIndex ListaConsulta::Indice(const FilaConsulta& fila, int columna) const {
  if (!fila || fila.Fuente() < 0 || fila.Fuente() >= topLevelItemCount()) return {};
  return modelo_->index(modelo_->Vista(fila.Fuente()), columna);
}

void ListaConsulta::setCurrentItem(const FilaConsulta& fila) { setCurrentIndex(Indice(fila)); }

QList<FilaConsulta> ListaConsulta::selectedItems() const {
  QList<FilaConsulta> filas;
  if (!selectionModel()) return filas;
  std::vector<int> vistas;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) vistas.push_back(i.row());
  std::sort(vistas.begin(), vistas.end());
  vistas.erase(std::unique(vistas.begin(), vistas.end()), vistas.end());
  for (int v : vistas) filas << topLevelItem(v);
  return filas;
}

void ListaConsulta::clear() {
  if (selectionModel()) selectionModel()->clear();
  modelo_->Vaciar();
}

void ListaConsulta::sortItems(int columna, Qt::SortOrder orden) {
  header()->setSortIndicator(columna, orden);
  modelo_->sort(columna, orden);
}

void ListaConsulta::scrollToItem(const FilaConsulta& fila) { scrollTo(Indice(fila)); }

FilaConsulta ListaConsulta::AgregarFila(const QStringList& celdas) {
  return FilaConsulta(this, modelo_->AgregarFila(celdas));
}
