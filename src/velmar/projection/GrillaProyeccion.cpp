#include "velmar/projection/GrillaProyeccion.h"

#include "platform/ui/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace GrillaProyeccion {

QColor ColorMarca() { return QApplication::palette().color(QPalette::Inactive, QPalette::ToolTipBase); }

namespace {

// The cell's item, created when the cell has none yet.
QTableWidgetItem* Item(QTableWidget* grilla, int fila, int columna) {
  if (fila < 0 || columna < 0 || fila >= grilla->rowCount() || columna >= grilla->columnCount())
    throw VbError(381, QStringLiteral("Subscript out of range"));
  QTableWidgetItem* item = grilla->item(fila, columna);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grilla->setItem(fila, columna, item);
  }
  return item;
}

}  // namespace

QString TextMatrix(const QTableWidget* grilla, int fila, int columna) {
  if (fila < 0 || columna < 0 || fila >= grilla->rowCount() || columna >= grilla->columnCount())
    throw VbError(381, QStringLiteral("Subscript out of range"));
  const QTableWidgetItem* item = grilla->item(fila, columna);
  return item ? item->text() : QString();
}

void SetTextMatrix(QTableWidget* grilla, int fila, int columna, const QString& texto) {
  Item(grilla, fila, columna)->setText(texto);
}

QColor CellBackColor(const QTableWidget* grilla, int fila, int columna) {
  const QTableWidgetItem* item = grilla->item(fila, columna);
  if (!item) return QColor();
  const QBrush fondo = item->background();
  return fondo.style() == Qt::NoBrush ? QColor() : fondo.color();
}

void SetCellBackColor(QTableWidget* grilla, int fila, int columna, const QColor& color) {
  Item(grilla, fila, columna)->setBackground(QBrush(color));
}

bool CellFontBold(const QTableWidget* grilla, int fila, int columna) {
  const QTableWidgetItem* item = grilla->item(fila, columna);
  return item && item->font().bold();
}

void SetCellFontBold(QTableWidget* grilla, int fila, int columna, bool negrita) {
  QTableWidgetItem* item = Item(grilla, fila, columna);
  QFont f = item->font();
  f.setBold(negrita);
  item->setFont(f);
}

bool Marcada(const QTableWidget* grilla, int fila, int columna) {
  const QColor c = CellBackColor(grilla, fila, columna);
  return c.isValid() && c == ColorMarca();
}

Currency RedondearImporte(Currency importe) { return importe.Round(0); }

QString FormatoImporte(Currency importe) {
  const Currency redondo = RedondearImporte(importe);
  if (redondo == Currency()) return QString();
  return vbrt::Format(redondo, kFormatoImporte);
}

Currency LeerImporte(const QString& texto) { return Utilidades::TextoAImporte(texto); }

std::optional<Currency> LeerImporteEscrito(const QString& texto) {
  if (texto.trimmed().isEmpty()) return Currency();
  return vbrt::ParseRegionalCurrency(texto);
}

Currency ImporteCelda(const QTableWidget* grilla, int fila, int columna) {
  return LeerImporte(TextMatrix(grilla, fila, columna));
}

void Marcar_Fila(QTableWidget* grilla, int fila, const QColor& color) {
  Procedimiento p(QStringLiteral("Marcar_Fila"));
  p.Paso([&] { grilla->setCurrentCell(fila, grilla->currentColumn() < 0 ? 0 : grilla->currentColumn()); });
  for (int c = 0; c < grilla->columnCount() && !p.Abandonado(); ++c) {
    p.Paso([&] { grilla->setCurrentCell(fila, c); });
    p.Paso([&] { SetCellBackColor(grilla, fila, c, color); });
  }
}

void Marcar_Columna(QTableWidget* grilla, int columna, const QColor& color) {
  for (int r = 2; r < grilla->rowCount(); ++r) {
    grilla->setCurrentCell(r, columna);
    SetCellBackColor(grilla, r, columna, color);
  }
}

void MsFlex_Inicializa(QTableWidget* grilla) {
  grilla->clearContents();
  grilla->setColumnCount(kColumnasIniciales);
  grilla->setRowCount(kFilasIniciales);
  grilla->setCurrentCell(0, 0);
  for (int i = 1; i < kColumnasIniciales; ++i)
    SetTextMatrix(grilla, 0, i, kEncabezadoPeriodo + QString::number(i));
}

}  // namespace GrillaProyeccion
