#pragma once
// The grid lookup's list. A lookup may show a whole chart of accounts, so the rows
// are not one item object each: the list's model keeps every row's texts packed in
// large shared blocks (a row's cells one after another, their ends apart) and the
// view asks it only for the rows it paints. The list answers the questions a tree
// widget answers (how many rows, a row's texts and mark, the current row, the
// header's titles, sorting by a column), so the dialog and its callers read a row
// through a small handle as they would read an item.
#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTreeView>
#include <QVarLengthArray>
#include <deque>
#include <memory>
#include <vector>

// The texts of many rows, appended row by row and kept until they all go together.
class TextosFilas {
 public:
  // A row's texts while they are read, cell by cell, kept from row to row.
  class Fila {
   public:
    explicit Fila(int columnas) : fines_(columnas, 0) {}
    void Vaciar();
    // Sets a cell's text; cells set left to right are simply appended.
    void Fijar(int columna, QStringView texto);
    int Columnas() const { return int(fines_.size()); }

   private:
    friend class TextosFilas;
    QString texto_;
    QVarLengthArray<int, 16> fines_;
  };

  // A cell's text, kept as one byte a character when every character of its row fits.
  class Celda {
   public:
    Celda() = default;
    explicit Celda(QLatin1StringView t) : latin1_(t), esLatin1_(true) {}
    explicit Celda(QStringView t) : utf16_(t) {}
    QString toString() const { return esLatin1_ ? QString(latin1_) : utf16_.toString(); }
    // As the databases' collation orders texts: a list sorted here reads as a statement's
    // ORDER BY gives it, whatever the letters' case and accents.
    int Comparar(const Celda& otra) const;
    bool EmpiezaCon(QStringView buscado, Qt::CaseSensitivity cs) const;  // after trimming blanks

   private:
    QLatin1StringView latin1_;
    QStringView utf16_;
    bool esLatin1_ = false;
  };

  int Cantidad() const { return int(filas_.size()); }
  void Agregar(const Fila& fila);
  void Agregar(const QStringList& celdas);
  Celda Texto(int fila, int columna) const;
  // A cell changed after the load: the row is written again, the others of its row kept.
  void Cambiar(int fila, int columna, QStringView texto);
  // Takes the rows of another, after its own.
  void Anexar(TextosFilas&& otras);
  void Vaciar();

 private:
  // A row, where its piece starts: its number of cells, how it is kept, the cells'
  // ends, then the characters.
  const char* Guardar(QStringView texto, const int* fines, int celdas);
  char* Lugar(std::size_t tamano);

  std::vector<std::unique_ptr<char[]>> bloques_;
  std::size_t usado_ = 0;
  std::size_t tamano_ = 0;
  // Grown without moving what it holds: a whole chart is a hundred thousand rows.
  std::deque<const char*> filas_;
};

class ModeloConsulta final : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Rows read apart and then joined to the list in one go, with their marks and colours.
  struct Lote {
    TextosFilas textos;
    std::vector<qint8> marcas;   // per row: -1 none, else the Qt::CheckState; empty when none has one
    QHash<int, QColor> colores;  // rows shown in a colour, bold
    QFont fuenteColor;
    void Agregar(const TextosFilas::Fila& fila, int marca, const QColor& color);
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  int columnCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
  // Stable, by the column's texts as the databases' collation orders them, from the
  // present order.
  void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

  // Rows are named by where they were added (their number stays through a sort);
  // the view shows them in `Fuente` order.
  int Fuente(int vista) const { return orden_.empty() ? vista : orden_[size_t(vista)]; }
  int Vista(int fuente) const { return posicion_.empty() ? fuente : posicion_[size_t(fuente)]; }
  TextosFilas::Celda Texto(int fuente, int columna) const { return textos_.Texto(fuente, columna); }
  void FijarTexto(int fuente, int columna, const QString& texto);
  Qt::CheckState Marca(int fuente) const;
  void FijarMarca(int fuente, Qt::CheckState marca);
  QColor Color(int fuente) const { return colores_.value(fuente); }
  QString Titulo(int columna) const;

  void Anexar(Lote&& lote);
  int AgregarFila(const QStringList& celdas);
  void Vaciar();
  void FijarColumnas(int cuenta);
  void FijarTitulos(const QStringList& titulos);

 private:
  void Renumerar();

  TextosFilas textos_;
  int filas_ = 0;
  // Empty while the rows are shown in the order they were added.
  std::vector<int> orden_;
  std::vector<int> posicion_;
  std::vector<qint8> marcas_;
  QHash<int, QColor> colores_;
  QFont fuenteColor_;
  QStringList titulos_;
  int columnas_ = 0;
};

class ListaConsulta;

// One row of the list (or its header), followed through sorts; empty when none.
class FilaConsulta {
 public:
  FilaConsulta() = default;
  FilaConsulta(const ListaConsulta* lista, int fuente, bool cabecera = false)
      : lista_(lista), fuente_(fuente), cabecera_(cabecera) {}

  // Read as an item pointer reads: fila->text(0).
  const FilaConsulta* operator->() const { return this; }
  explicit operator bool() const { return lista_ && (cabecera_ || fuente_ >= 0); }
  bool operator==(const FilaConsulta& otra) const = default;

  QString text(int columna) const;
  void setText(int columna, const QString& texto) const;
  Qt::CheckState checkState(int columna) const;
  void setCheckState(int columna, Qt::CheckState marca) const;
  QBrush foreground(int columna) const;
  int Fuente() const { return fuente_; }

 private:
  const ListaConsulta* lista_ = nullptr;
  int fuente_ = -1;
  bool cabecera_ = false;
};

class ListaConsulta final : public QTreeView {
  Q_OBJECT
 public:
  explicit ListaConsulta(QWidget* parent = nullptr);

  ModeloConsulta* Modelo() const { return modelo_; }
  int topLevelItemCount() const { return modelo_->rowCount(); }
  // The row at a place of the list, in the order shown.
  FilaConsulta topLevelItem(int vista) const;
  FilaConsulta currentItem() const;
  void setCurrentItem(const FilaConsulta& fila);
  QList<FilaConsulta> selectedItems() const;
  FilaConsulta headerItem() const { return FilaConsulta(this, -1, true); }
  int columnCount() const { return modelo_->columnCount(); }
  void setColumnCount(int cuenta) { modelo_->FijarColumnas(cuenta); }
  void setHeaderLabels(const QStringList& titulos) { modelo_->FijarTitulos(titulos); }
  void clear();
  void sortItems(int columna, Qt::SortOrder orden);
  void scrollToItem(const FilaConsulta& fila);
  QModelIndex Indice(const FilaConsulta& fila, int columna = 0) const;
  // A row the caller fills itself (a list of options).
  FilaConsulta AgregarFila(const QStringList& celdas);

 signals:
  void itemDoubleClicked();

 private:
  ModeloConsulta* modelo_;
};
