// Test kind: screen
// A list or a grid that holds the keyboard when its window opens shows its current row
// picked, and the first arrow moves from that row to the next: the row the user counts
// from is the one highlighted, not a faint frame the first arrow would only pick.
#include "CatalogoFixture.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/TeclasPantalla.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

class ListasAlAbrir : public CatalogoFixture {};

// The row Down moves to from `i`: the next one shown, in a tree as in a flat list or a
// grid; invalid on the last.
QModelIndex Siguiente(QAbstractItemView* vista, const QModelIndex& i) {
  if (auto* arbol = qobject_cast<QTreeView*>(vista)) return arbol->indexBelow(i);
  auto* grilla = qobject_cast<QTableView*>(vista);
  int fila = i.row() + 1;
  while (grilla && fila < vista->model()->rowCount(i.parent()) && grilla->isRowHidden(fila)) ++fila;
  return i.sibling(fila, i.column());
}

QString Fila(const QModelIndex& i) {
  return i.isValid() ? QStringLiteral("fila %1 \"%2\"").arg(i.row()).arg(i.data().toString()) : QStringLiteral("ninguna fila");
}

// What is wrong with the list or grid that holds the keyboard of the window just opened:
// its current row not picked, or the first Down not moving from it to the row below,
// picked. Nothing when the keyboard is elsewhere, or the list shows no row or picks
// none. The lists looked at are added to `vistas`.
QString FilaAlAbrir(QWidget* ventana, QStringList* vistas = nullptr) {
  auto* vista = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
  if (!vista || vista->window() != ventana || !vista->model() || !vista->selectionModel() ||
      vista->selectionMode() == QAbstractItemView::NoSelection ||
      !vista->model()->index(0, 0, vista->rootIndex()).isValid())
    return {};
  if (vistas) *vistas << vista->objectName();
  const QModelIndex actual = vista->currentIndex();
  if (!actual.isValid()) return vista->objectName() + QStringLiteral(": sin fila actual");
  if (!vista->selectionModel()->isSelected(actual))
    return QStringLiteral("%1: %2 actual sin elegir").arg(vista->objectName(), Fila(actual));
  const QModelIndex abajo = Siguiente(vista, actual);
  if (!abajo.isValid()) return {};
  QTest::keyClick(vista, Qt::Key_Down);
  QApplication::processEvents();
  const QModelIndex llegada = vista->currentIndex();
  QString falta;
  if (llegada != abajo)
    falta = QStringLiteral("%1: la primera flecha lleva de %2 a %3, no a %4")
                .arg(vista->objectName(), Fila(actual), Fila(llegada), Fila(abajo));
  else if (!vista->selectionModel()->isSelected(llegada))
    falta = QStringLiteral("%1: la primera flecha deja %2 sin elegir").arg(vista->objectName(), Fila(llegada));
  QTest::keyClick(vista, Qt::Key_Up);
  return falta;
}

TEST_F(ListasAlAbrir, LaListaQueTomaElFocoAlAbrirTieneSuFilaActualElegida) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    QStringList aqui;
    if (const QString f = FilaAlAbrir(ventana, &aqui); !f.isEmpty()) faltas << nombre + QStringLiteral("/") + f;
    for (const QString& lista : aqui) vistas << nombre + QStringLiteral("/") + lista;
  });
  EXPECT_TRUE(vistas.contains(QStringLiteral("FrmBiblioGrafia/ListView1"))) << vistas.join(' ').toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A window whose list takes the keyboard as it opens: without the window's keys, the
// list shows only a frame on its first row and the check names it; with them, the row
// is picked and the first Down goes to the second.
TEST(ListaAlAbrir, UnaListaQueAbreSinElegirSeNombra) {
  for (const bool instaladas : {false, true}) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* lista = new QListWidget(&ventana);
    lista->setObjectName(QStringLiteral("lstReferencias"));
    lista->addItems({QStringLiteral("primera"), QStringLiteral("segunda"), QStringLiteral("tercera")});
    capa->addWidget(lista);
    capa->addWidget(new QPushButton(QStringLiteral("&Aceptar"), &ventana));
    if (instaladas) TeclasPantalla::Instalar(&ventana, {});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), lista);
    QStringList vistas;
    const QString falta = FilaAlAbrir(&ventana, &vistas);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("lstReferencias")});
    EXPECT_EQ(falta, instaladas ? QString() : QStringLiteral("lstReferencias: fila 0 \"primera\" actual sin elegir"));
  }
}

}  // namespace
