// A grid's first row shown as its fixed row: the column header carries its texts.
#include "platform/ui/AjusteTexto.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>

namespace AjusteTexto {

namespace {

// Follows the model: the header's captions are the first row's texts, and that row
// stays hidden in the view (a row inserted above it becomes the first one).
class FilaFija : public QObject {
 public:
  explicit FilaFija(QTableView* vista) : QObject(vista), vista_(vista) {
    QAbstractItemModel* m = vista->model();
    connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& desde, const QModelIndex& hasta) {
      if (Viva() && desde.row() == 0) Titulos(desde.column(), hasta.column());
    });
    auto todo = [this] {
      if (!Viva()) return;
      Filas();
      Titulos(0, vista_->model()->columnCount() - 1);
    };
    connect(m, &QAbstractItemModel::rowsInserted, this, todo);
    connect(m, &QAbstractItemModel::rowsRemoved, this, todo);
    connect(m, &QAbstractItemModel::columnsInserted, this, todo);
    connect(m, &QAbstractItemModel::modelReset, this, todo);
    vista->horizontalHeader()->show();
    todo();
  }

 private:
  // While the grid's own destructor runs it is no longer a table view, and its model
  // may still signal its last reset: nothing of it may be called then.
  bool Viva() const { return qobject_cast<const QTableView*>(static_cast<const QObject*>(vista_)) != nullptr; }
  void Filas() {
    for (int r = 0; r < vista_->model()->rowCount(); ++r)
      if (vista_->isRowHidden(r) != (r == 0)) vista_->setRowHidden(r, r == 0);
  }
  void Titulos(int desde, int hasta) {
    QAbstractItemModel* m = vista_->model();
    const bool hay = m->rowCount() > 0;
    for (int c = std::max(desde, 0); c <= hasta && c < m->columnCount(); ++c) {
      const QVariant texto = hay ? m->index(0, c).data(Qt::DisplayRole) : QVariant(QString());
      const QVariant titulo = texto.isValid() ? texto : QVariant(QString());
      if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole) == titulo) continue;
      // A table widget keeps a caption only in a header item of its own.
      auto* tabla = qobject_cast<QTableWidget*>(vista_);
      if (!m->setHeaderData(c, Qt::Horizontal, titulo, Qt::DisplayRole) && tabla)
        tabla->setHorizontalHeaderItem(c, new QTableWidgetItem(titulo.toString()));
    }
  }

  QTableView* vista_;
};

}  // namespace

void PrimeraFilaFija(QTableView* vista) {
  if (!vista || !vista->model()) return;
  new FilaFija(vista);
}

}  // namespace AjusteTexto
