// Test kind: screen
// The keys a window answers wherever the focus is, driven through real widgets offscreen.
#include "platform/ui/TeclasPantalla.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace {

// A window with two boxes, a button and a toolbar, its keys installed and active.
class Ventana : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* l = new QVBoxLayout(&ventana);
    otra = new QLineEdit(&ventana);
    caja = new QLineEdit(&ventana);
    boton = new QPushButton(QStringLiteral("<< &Anterior"), &ventana);
    barra = new QToolBar(&ventana);
    lista = new QListWidget(&ventana);
    lista->addItems({QStringLiteral("Caja"), QStringLiteral("Bancos"), QStringLiteral("Deudores")});
    for (QWidget* w : {static_cast<QWidget*>(barra), static_cast<QWidget*>(otra), static_cast<QWidget*>(caja),
                       static_cast<QWidget*>(boton), static_cast<QWidget*>(lista)})
      l->addWidget(w);
    TeclasPantalla::Instalar(&ventana, {}, [this](int tecla) {
      teclas << tecla;
      return true;
    });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  }

  QWidget ventana;
  QLineEdit* otra = nullptr;
  QLineEdit* caja = nullptr;
  QPushButton* boton = nullptr;
  QToolBar* barra = nullptr;
  QListWidget* lista = nullptr;
  QList<int> teclas;
};

// A box that takes the focus holding text has it all selected, so typing replaces it;
// a click places the cursor and keeps the text.
TEST_F(Ventana, UnaCajaConTextoLoSeleccionaAlTomarElFocoSalvoPorUnClic) {
  const struct {
    Qt::FocusReason motivo;
    bool selecciona;
  } casos[] = {{Qt::TabFocusReason, true},          {Qt::BacktabFocusReason, true}, {Qt::OtherFocusReason, true},
               {Qt::ActiveWindowFocusReason, true}, {Qt::ShortcutFocusReason, true}, {Qt::MouseFocusReason, false},
               {Qt::PopupFocusReason, false}};
  for (const auto& c : casos) {
    otra->setFocus();
    caja->setText(QStringLiteral("12/2026"));
    caja->setCursorPosition(7);
    caja->setFocus(c.motivo);
    ASSERT_TRUE(caja->hasFocus()) << c.motivo;
    EXPECT_EQ(caja->selectedText(), c.selecciona ? QStringLiteral("12/2026") : QString()) << c.motivo;
    QTest::keyClicks(caja, QStringLiteral("03/2026"));
    EXPECT_EQ(caja->text(), c.selecciona ? QStringLiteral("03/2026") : QStringLiteral("12/202603/2026")) << c.motivo;
  }
  // A grid's cell editor opens holding the key typed into the cell: the next ones
  // follow it.
  otra->setFocus();
  caja->setFrame(false);
  caja->setText(QStringLiteral("1"));
  caja->setCursorPosition(1);
  caja->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(caja, QStringLiteral("25"));
  EXPECT_EQ(caja->text(), QStringLiteral("125"));
}

// A list reached by the keyboard with nothing picked shows the line the keys act on
// picked (its current line, else the first), and the next arrow moves from it; a click,
// a list opening with the focus, or a line already picked leave it as it is, and there
// the first arrow picks the line marked current.
TEST_F(Ventana, UnaListaAlcanzadaConElTecladoMuestraSuLineaElegida) {
  const struct {
    Qt::FocusReason motivo;
    int actual;    // -1: none
    int elegida;   // picked before the focus comes; -1: none
    int resaltada;  // picked once the focus is in; -1: none
    int trasBajar;  // current after Down
  } casos[] = {{Qt::TabFocusReason, -1, -1, 0, 1},      {Qt::BacktabFocusReason, 2, -1, 2, 2},
               {Qt::ShortcutFocusReason, 1, -1, 1, 2},  {Qt::TabFocusReason, 0, 2, 2, 1},
               {Qt::MouseFocusReason, -1, -1, -1, 0},   {Qt::OtherFocusReason, -1, -1, -1, 0}};
  for (const auto& c : casos) {
    otra->setFocus();
    lista->clearSelection();
    lista->setCurrentRow(c.actual, QItemSelectionModel::NoUpdate);
    if (c.elegida >= 0) lista->item(c.elegida)->setSelected(true);
    lista->setFocus(c.motivo);
    ASSERT_TRUE(lista->hasFocus()) << c.motivo;
    const auto elegidas = lista->selectedItems();
    EXPECT_EQ(elegidas.isEmpty() ? -1 : lista->row(elegidas.first()), c.resaltada) << c.motivo << " " << c.actual;
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentRow(), c.trasBajar) << c.motivo << " " << c.actual;
    EXPECT_TRUE(lista->currentItem()->isSelected()) << c.motivo << " " << c.actual;
  }
  // Tab leaves the list.
  QTest::keyClick(lista, Qt::Key_Tab);
  EXPECT_FALSE(lista->hasFocus());
  // A list of one line that holds the focus with nothing picked: either arrow picks it.
  for (const Qt::Key flecha : {Qt::Key_Down, Qt::Key_Up}) {
    lista->clear();
    lista->addItem(QStringLiteral("Caja"));
    lista->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    lista->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(lista->selectedItems().isEmpty());
    QTest::keyClick(lista, flecha);
    EXPECT_TRUE(lista->item(0)->isSelected()) << flecha;
  }
}

// A function key reaches the window's toolbar from a box and from a button alike; with
// Shift, Ctrl or Alt it is another key, left to the control.
TEST_F(Ventana, LasTeclasDeFuncionLleganDesdeCualquierControl) {
  const struct {
    QWidget* control;
    Qt::KeyboardModifiers modificador;
    bool llega;
  } casos[] = {{caja, Qt::NoModifier, true},      {boton, Qt::NoModifier, true},   {otra, Qt::NoModifier, true},
               {boton, Qt::ShiftModifier, false}, {caja, Qt::ControlModifier, false}, {caja, Qt::AltModifier, false}};
  for (const auto& c : casos) {
    teclas.clear();
    c.control->setFocus();
    QTest::keyClick(c.control, Qt::Key_F5, c.modificador);
    // As a std::vector: Qt 6.4 compares an empty QList through memcmp with a null
    // pointer, which the undefined-behaviour sanitizer stops on.
    EXPECT_EQ(std::vector<int>(teclas.cbegin(), teclas.cend()),
              c.llega ? std::vector<int>{Qt::Key_F5} : std::vector<int>{})
        << c.control->metaObject()->className();
  }
}

// A toolbar action given a key shows it in its tip and runs from any control while it
// can be clicked.
TEST_F(Ventana, UnAtajoSeMuestraEnLaAyudaYSeAtiendeDesdeCualquierControl) {
  QAction* accion = barra->addAction(QStringLiteral("Agregar &Grupo"));
  int pulsada = 0;
  QObject::connect(accion, &QAction::triggered, [&] { ++pulsada; });
  const QKeySequence tecla(Qt::CTRL | Qt::Key_1);
  TeclasPantalla::Atajo(accion, tecla);
  EXPECT_EQ(accion->toolTip(), QStringLiteral("Agregar Grupo (%1)").arg(tecla.toString(QKeySequence::NativeText)));
  for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(boton)}) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
  }
  EXPECT_EQ(pulsada, 2);
  // A toolbar that cannot be clicked takes no key either.
  barra->setEnabled(false);
  QTest::keyClick(caja, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(pulsada, 2);
}


// The page keys turn a tab control's page from any of its controls, a list or a list
// laid over a box included, round the ends and over a disabled page; outside a tab
// control they stay with the control.
TEST(PaginasPorTeclado, LasTeclasDePaginaPasanLaPaginaDesdeCualquierControl) {
  QWidget ventana;
  auto* l = new QVBoxLayout(&ventana);
  auto* fuera = new QListWidget(&ventana);
  fuera->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  auto* paginas = new QTabWidget(&ventana);
  l->addWidget(fuera);
  l->addWidget(paginas);
  QList<QWidget*> controles;
  for (int i = 0; i < 4; ++i) {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    QWidget* control = nullptr;
    if (i == 1) {
      auto* lista = new QListWidget(pagina);
      lista->addItems({QStringLiteral("Caja"), QStringLiteral("Bancos"), QStringLiteral("Deudores")});
      control = lista;
    } else if (i == 2) {
      auto* combo = new QComboBox(pagina);
      combo->addItems({QStringLiteral("COD"), QStringLiteral("DES"), QStringLiteral(" ")});
      control = combo;
    } else {
      control = new QLineEdit(pagina);
    }
    v->addWidget(control);
    controles << control;
    paginas->addTab(pagina, QString::number(i + 1));
  }
  TeclasPantalla::Instalar(&ventana, {});
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

  const struct {
    int desde;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int hasta;
  } casos[] = {{0, Qt::Key_Tab, Qt::ControlModifier, 1},
               {1, Qt::Key_Tab, Qt::ControlModifier, 2},
               {1, Qt::Key_PageDown, Qt::ControlModifier, 2},
               {2, Qt::Key_PageDown, Qt::ControlModifier, 3},
               {2, Qt::Key_Tab, Qt::ControlModifier, 3},
               {3, Qt::Key_Tab, Qt::ControlModifier, 0},
               {1, Qt::Key_PageUp, Qt::ControlModifier, 0},
               {2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
               {0, Qt::Key_PageUp, Qt::ControlModifier, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.desde << " key " << c.tecla);
    paginas->setCurrentIndex(c.desde);
    controles[c.desde]->setFocus();
    const int linea = c.desde == 1 ? static_cast<QListWidget*>(controles[1])->currentRow() : -1;
    QTest::keyClick(controles[c.desde], c.tecla, c.modificadores);
    EXPECT_EQ(paginas->currentIndex(), c.hasta);
    if (c.desde == 1) {
      EXPECT_EQ(static_cast<QListWidget*>(controles[1])->currentRow(), linea);
    }
    if (c.desde == 2) {
      EXPECT_EQ(static_cast<QComboBox*>(controles[2])->currentIndex(), 0);
    }
  }
  // A disabled page is passed over.
  paginas->setTabEnabled(1, false);
  paginas->setCurrentIndex(0);
  controles[0]->setFocus();
  QTest::keyClick(controles[0], Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(paginas->currentIndex(), 2);
  // A list outside the tab control keeps its own keys.
  fuera->setFocus();
  fuera->setCurrentRow(0);
  QTest::keyClick(fuera, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(paginas->currentIndex(), 2);
  EXPECT_EQ(fuera->currentRow(), 2);
}

}  // namespace
