// Test kind: screen
// Every screen "@Menu" can name and every dialog the program opens, on the demo
// company, as a laptop's 1366 by 768 screen shows them: each window fits the screen
// under its title bar, no two of its controls are drawn over each other, and after
// loading each list and grid shows its column titles and its rows from where it
// stands, with nothing cut. The calculation sheet is looked at again on each sheet a
// user builds.
#include "CatalogoFixture.h"
#include "FaltasPantalla.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/AjusteTexto.h"
#include "schema/DemoEmpresa.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace {

// The room a window has on a 1366 by 768 screen below a window manager's title bar.
constexpr QSize kLugar(1366, 768 - 32);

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
  if (const QRect parte = solapes::Visible(v, ventana); parte != entera)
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

// The calculation sheet as a user fills it: the range of asset accounts, the voucher
// type "FC" confirmed, which builds the sheets; then each sheet in turn, by its
// "Siguiente" button, handed to `mirar` by its position ("Planilla Nº 2 de 5").
QStringList RecorrerPlanillas(QWidget* ventana, const std::function<void(const QString& hoja)>& mirar) {
  namespace c = DemoEmpresa::cuentas;
  const std::pair<int, QString> tecleo[] = {
      {0, c::Rodados}, {1, QString()}, {2, c::Muebles}, {3, QString()}, {4, QString()}, {5, QStringLiteral("FC")}};
  for (const auto& [i, texto] : tecleo) {
    auto* caja = ventana->findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(i));
    if (!caja) return {QStringLiteral("FrmCalculo_Bienes: no box txtFields_%1").arg(i)};
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }
  auto* planilla = ventana->findChild<QLabel*>(QStringLiteral("lblPlanilla"));
  auto* siguiente = ventana->findChild<QPushButton*>(QStringLiteral("CmdSiguiente"));
  if (!planilla || !siguiente || planilla->text().isEmpty()) return {QStringLiteral("FrmCalculo_Bienes: no sheet built")};
  for (QString vista; planilla->text() != vista; siguiente->click()) {
    vista = planilla->text();
    QApplication::processEvents();
    mirar(vista);
  }
  return {};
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
  auto mirar = [&](const QString& nombre, QWidget* ventana) {
    faltas << Faltas(nombre, ventana) << Solapes(nombre, ventana);
    if (ventana->width() > kLugar.width() || ventana->height() > kLugar.height())
      faltas << QStringLiteral("%1: %2x%3, larger than the screen").arg(nombre).arg(ventana->width()).arg(ventana->height());
    for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>())
      if (v->isVisibleTo(ventana) && v->window() == ventana && !qobject_cast<QHeaderView*>(v))
        faltas << FaltasDeLaVista(nombre, ventana, v);
  };
  Catalogo::Recorrer(
      QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"),
      [&](const QString& nombre, QWidget* ventana) {
        vistas << nombre;
        mirar(nombre, ventana);
        if (nombre == QLatin1String("FrmCalculo_Bienes"))
          faltas << RecorrerPlanillas(ventana, [&](const QString& hoja) {
            mirar(QStringLiteral("%1 (%2)").arg(nombre, hoja), ventana);
          });
      },
      kLugar);
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// Windows laid out by hand, each with a fault the sweep must name or with controls
// that only seem to meet: a widget and what it holds, a stack's page not on show, a
// grid's cells and the widget in one of them, a combo box's own line.
TEST(Solapes1366, SeNombranLosControlesEncimadosYLaEtiquetaCortadaPorSuVecino) {
  struct Caso {
    const char* que;
    std::function<void(QWidget*)> armar;
    QStringList esperadas;  // none: the window is clean
  };
  auto etiqueta = [](QWidget* padre, const char* nombre, const char* texto, QRect donde) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(donde);
    return l;
  };
  const Caso casos[] = {
      {"two labels drawn over each other",
       [&](QWidget* v) {
         etiqueta(v, "lblDesde", "Cuenta Desde", {10, 10, 90, 20});
         etiqueta(v, "lblHasta", "Cuenta Hasta", {80, 10, 90, 20});
       },
       {QStringLiteral("planted/lblDesde \"Cuenta Desde\" overlaps lblHasta \"Cuenta Hasta\" (20x20 px)")}},
      {"a label whose text runs into the box beside it",
       [&](QWidget* v) {
         etiqueta(v, "lblAviso", "Dado de Baja (30/06/2024)", {10, 10, 40, 20});
         auto* caja = new QLineEdit(v);
         caja->setObjectName(QStringLiteral("txtVecino"));
         caja->setGeometry(52, 10, 120, 20);
       },
       {QStringLiteral("planted/lblAviso \"Dado de Baja (30/06/2024)\": its text is cut by txtVecino")}},
      {"a frame and its labels, a stack's hidden page, a grid's cells, a combo box, rounded neighbours",
       [&](QWidget* v) {
         etiqueta(v, "lblIzquierda", "Cuenta", {210, 40, 61, 20});
         etiqueta(v, "lblDerecha", "Código", {270, 40, 60, 20});
         auto* marco = new QGroupBox(QStringLiteral("Marco"), v);
         marco->setGeometry(0, 0, 200, 100);
         etiqueta(marco, "lblDentro", "Dentro del marco", {10, 20, 150, 20});
         auto* pila = new QStackedWidget(v);
         pila->setGeometry(0, 110, 200, 40);
         for (const char* nombre : {"lblPagina1", "lblPagina2"})
           pila->addWidget(etiqueta(nullptr, nombre, nombre, {0, 0, 200, 40}));
         auto* grilla = new QTableWidget(3, 3, v);
         grilla->setGeometry(0, 160, 300, 120);
         grilla->setItem(0, 0, new QTableWidgetItem(QStringLiteral("celda")));
         grilla->setCellWidget(1, 1, new QLineEdit);
         auto* lista = new QComboBox(v);
         lista->setEditable(true);
         lista->setGeometry(210, 0, 120, 24);
       },
       {}},
  };
  for (const Caso& caso : casos) {
    QWidget ventana;
    ventana.resize(400, 300);
    caso.armar(&ventana);
    EXPECT_EQ(Solapes(QStringLiteral("planted"), &ventana), caso.esperadas) << caso.que;
  }
}

}  // namespace
