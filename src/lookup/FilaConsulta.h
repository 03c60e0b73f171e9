#pragma once
// One row of the grid lookup's list. A lookup may show a whole chart of accounts, so
// a row keeps its cells' texts in one list, filled before the row joins the list,
// instead of one stored value per cell announced to the view cell by cell. The view,
// the search and the sorting read the texts through data() as from any item; a cell
// changed later (a quantity) goes through the item as usual, so the view repaints it.
#include <QList>
#include <QString>
#include <QTreeWidgetItem>
#include <utility>

class FilaConsulta final : public QTreeWidgetItem {
 public:
  explicit FilaConsulta(int columnas) : QTreeWidgetItem(UserType), textos_(columnas) {}

  // A cell's text while the row is filled, before it joins the list.
  QString& Texto(int columna) { return textos_[columna]; }

  QVariant data(int columna, int rol) const override {
    if ((rol == Qt::DisplayRole || rol == Qt::EditRole) && columna >= 0 && columna < textos_.size())
      return textos_.at(columna);
    return QTreeWidgetItem::data(columna, rol);
  }

  void setData(int columna, int rol, const QVariant& valor) override {
    if ((rol == Qt::DisplayRole || rol == Qt::EditRole) && columna >= 0 && columna < textos_.size())
      textos_[columna] = valor.toString();
    QTreeWidgetItem::setData(columna, rol, valor);
  }

  QTreeWidgetItem* clone() const override { return new FilaConsulta(*this); }

 private:
  QList<QString> textos_;
};
