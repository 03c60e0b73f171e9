#pragma once
// One row of the grid lookup's list. A lookup may show a whole chart of accounts, so
// a row keeps all its cells' texts in one piece of memory, each cell ending where its
// mark says, filled before the row joins the list, instead of one stored value (and
// one allocation) per cell announced to the view cell by cell. The rows of a list are
// made and let go together, so rows and texts are taken from large shared blocks.
// The view, the search and the sorting read the texts through data() as from any
// item; a cell changed later (a quantity) goes through the item as usual, so the
// view repaints it.
#include <QString>
#include <QStringView>
#include <QTreeWidgetItem>
#include <QVarLengthArray>
#include <cstddef>

class FilaConsulta final : public QTreeWidgetItem {
 public:
  // A row's texts while they are read, cell by cell, kept from row to row.
  class Textos {
   public:
    explicit Textos(int columnas) : fines_(columnas, 0) {}
    void Vaciar();
    // Sets a cell's text; cells set left to right are simply appended.
    void Fijar(int columna, QStringView texto);
    int Columnas() const { return int(fines_.size()); }

   private:
    friend class FilaConsulta;
    QString texto_;
    QVarLengthArray<int, 16> fines_;
  };

  explicit FilaConsulta(int columnas) : QTreeWidgetItem(UserType), columnas_(columnas) {}
  FilaConsulta(const FilaConsulta& otra);
  FilaConsulta& operator=(const FilaConsulta&) = delete;
  ~FilaConsulta() override;

  static void* operator new(std::size_t tamano);
  static void operator delete(void* p);

  // Takes the row's texts, read before it joins the list.
  void Llenar(const Textos& textos);

  QStringView Texto(int columna) const;

  QVariant data(int columna, int rol) const override {
    if ((rol == Qt::DisplayRole || rol == Qt::EditRole) && columna >= 0 && columna < columnas_)
      return Texto(columna).toString();
    return QTreeWidgetItem::data(columna, rol);
  }

  void setData(int columna, int rol, const QVariant& valor) override;

  // As the item compares its display texts (case counts), without copying them.
  bool operator<(const QTreeWidgetItem& otra) const override;

  QTreeWidgetItem* clone() const override { return new FilaConsulta(*this); }

 private:
  int columnas_;
  // The cells' ends (one int each), then the texts, in one piece of a shared block;
  // null while the row has no texts.
  void* trozo_ = nullptr;
};
