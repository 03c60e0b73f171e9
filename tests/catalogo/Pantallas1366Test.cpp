// Test kind: screen
// Every screen "@Menu" can name and every dialog the program opens, on the demo
// company, as a laptop's 1366 by 768 screen shows them: each window fits the screen
// under its title bar, and after loading each list and grid shows its column titles
// and its rows from where it stands, with nothing cut.
#include "CatalogoFixture.h"
#include "FaltasPantalla.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/AjusteTexto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace {

// The room a window has on a 1366 by 768 screen below a window manager's title bar.
constexpr QSize kLugar(1366, 768 - 32);

// The part of a widget its window shows: cut by every container it lies in.
QRect ParteVisible(const QWidget* w, const QWidget* ventana) {
  QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    r &= QRect(p->mapTo(ventana, QPoint(0, 0)), p->size());
  return r & ventana->rect();
}

QHeaderView* Titulos(QAbstractItemView* v) {
  if (auto* t = qobject_cast<QTreeView*>(v)) return t->header();
  if (auto* t = qobject_cast<QTableView*>(v)) return t->horizontalHeader();
  return nullptr;
}

// A list or grid read after loading: whole in view, its titles from its first column,
// the row it stands on (its first when none) in view with the next one.
QStringList FaltasDeLaVista(const QString& pantalla, QWidget* ventana, QAbstractItemView* v) {
  QStringList faltas;
  const QString quien = QStringLiteral("%1/%2").arg(pantalla, v->objectName());
  const QRect entera(v->mapTo(ventana, QPoint(0, 0)), v->size());
  if (const QRect parte = ParteVisible(v, ventana); parte != entera)
    faltas << quien + QStringLiteral(": partly outside its window (%1,%2 %3x%4 shown of %5x%6 in %7x%8)")
                          .arg(parte.x())
                          .arg(parte.y())
                          .arg(parte.width())
                          .arg(parte.height())
                          .arg(entera.width())
                          .arg(entera.height())
                          .arg(ventana->width())
                          .arg(ventana->height());
  QAbstractItemModel* m = v->model();
  if (!m || m->rowCount(v->rootIndex()) == 0 || m->columnCount(v->rootIndex()) == 0) return faltas;
  if (QHeaderView* h = Titulos(v); h && !h->isHidden()) {
    int primera = -1;
    for (int i = 0; i < h->count() && primera < 0; ++i)
      if (!h->isSectionHidden(h->logicalIndex(i))) primera = h->logicalIndex(i);
    if (h->height() <= 0 || (primera >= 0 && h->sectionViewportPosition(primera) < 0))
      faltas << quien + QStringLiteral(": its first column's title is out of view");
  }
  QModelIndex actual = v->currentIndex();
  if (!actual.isValid()) actual = m->index(0, 0, v->rootIndex());
  // A grid's fixed row is hidden in the view and shown as its column titles: the keys
  // never land on it, so the row read is the first one below it.
  if (auto* t = qobject_cast<QTableView*>(v))
    while (actual.isValid() && t->isRowHidden(actual.row()) && actual.row() + 1 < m->rowCount(v->rootIndex()))
      actual = m->index(actual.row() + 1, actual.column(), v->rootIndex());
  // A grid holding its fixed row alone shows no row to stand on: its titles are all.
  if (auto* t = qobject_cast<QTableView*>(v); t && actual.isValid() && t->isRowHidden(actual.row())) return faltas;
  const QRect vista = v->viewport()->rect();
  const QRect fila = v->visualRect(actual);
  if (fila.isEmpty() || fila.top() < vista.top() || fila.bottom() > vista.bottom())
    faltas << quien + QStringLiteral(": the row it stands on (%1) is out of view").arg(actual.row());
  const QModelIndex siguiente = m->index(actual.row() + 1, actual.column(), actual.parent());
  if (siguiente.isValid() && v->visualRect(siguiente).height() > 0 && vista.height() < fila.height() * 2)
    faltas << quien + QStringLiteral(": no room for a second row (%1 px)").arg(vista.height());
  return faltas;
}

class Pantallas1366 : public CatalogoFixture {
 protected:
  void SetUp() override {
    CatalogoFixture::SetUp();
    AjusteTexto::Instalar();
  }
};

TEST_F(Pantallas1366, CadaPantallaCabeYMuestraSusTitulosYFilasSinCortes) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(
      QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"),
      [&](const QString& nombre, QWidget* ventana) {
        vistas << nombre;
        faltas << Faltas(nombre, ventana);
        if (ventana->width() > kLugar.width() || ventana->height() > kLugar.height())
          faltas << QStringLiteral("%1: %2x%3, larger than the screen").arg(nombre).arg(ventana->width()).arg(ventana->height());
        for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>())
          if (v->isVisibleTo(ventana) && v->window() == ventana && !qobject_cast<QHeaderView*>(v))
            faltas << FaltasDeLaVista(nombre, ventana, v);
      },
      kLugar);
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

}  // namespace
