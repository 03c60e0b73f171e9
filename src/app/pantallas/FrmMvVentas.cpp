/*
 * Builds a window with two empty grids stacked in a vertical layout; both are children of the
 * form, which deletes them, and the layout resizes them with it.
 */
#include "app/pantallas/FrmMvVentas.h"

#include <QTableWidget>
#include <QVBoxLayout>

FrmMvVentas::FrmMvVentas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMvVentas"));
  setWindowTitle(QStringLiteral("Form1"));
  resize(304, 202);
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid2 = new QTableWidget(this);
  MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MSFlexGrid1);
  layout->addWidget(MSFlexGrid2);
}
