// Test kind: screen
// The projection screen by keys alone: the structure and export buttons by their keys,
// the end month typed over the one proposed, the toolbar's keys from every control.
#include "PantallaProyeccionFixture.h"

#include "support/TeclasEnCadaControl.h"
#include "support/TeclasMostradas.h"

#include <QAction>
#include <QKeySequence>

// The six buttons of the detail's two bars, each by its key from the grid, with the key
// in its tip.
TEST_F(PantallaProyeccionFixture, LosBotonesDelDetalleSeAlcanzanConSuTecla) {
  QList<std::pair<int, int>> pulsados;
  frm_VelmarP::Modulos().Toolbar1_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << std::pair{1, i}; };
  frm_VelmarP::Modulos().Toolbar2_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << std::pair{2, i}; };
  Escribir(0, "NUEVA");
  ASSERT_TRUE(frm_->FrmDetalle->isEnabled());
  const struct {
    QToolBar* barra;
    const char* accion;
    Qt::Key tecla;
    int indice;
  } casos[] = {{frm_->Toolbar1, "AgregarGrupo", Qt::Key_1, 1},   {frm_->Toolbar1, "AgregarSubGrupo", Qt::Key_2, 2},
               {frm_->Toolbar1, "QuitarGrupo", Qt::Key_3, 3},    {frm_->Toolbar1, "QuitarSubGrupo", Qt::Key_4, 4},
               {frm_->Toolbar2, "GenerarExcel", Qt::Key_E, 1},   {frm_->Toolbar2, "GenerarHTML", Qt::Key_H, 2}};
  for (const auto& c : casos) {
    auto* a = c.barra->findChild<QAction*>(QString::fromLatin1(c.accion));
    ASSERT_NE(a, nullptr) << c.accion;
    const QString tecla = QKeySequence(Qt::CTRL | c.tecla).toString(QKeySequence::NativeText);
    EXPECT_EQ(a->toolTip(), QStringLiteral("%1 (%2)").arg(a->text(), tecla)) << c.accion;
    pulsados.clear();
    Grilla()->setFocus();
    QTest::keyClick(Grilla(), c.tecla, Qt::ControlModifier);
    EXPECT_EQ(pulsados, (QList<std::pair<int, int>>{{c.barra == frm_->Toolbar1 ? 1 : 2, c.indice}})) << c.accion;
  }
}

// The Enter that accepts the code moves to the end month, which holds the proposed
// month selected: its key coming up there keeps it so, and what is typed replaces it.
TEST_F(PantallaProyeccionFixture, ElMesFinalPropuestoSeReemplazaAlEscribir) {
  Escribir(0, "NUEVA");
  Caja(1)->setFocus();
  QTest::keyClicks(Caja(1), "FF2025");
  QTest::keyPress(Caja(1), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), Caja(2));
  QTest::keyRelease(Caja(2), Qt::Key_Return);
  EXPECT_EQ(Caja(2)->text(), "12/2026");
  EXPECT_EQ(Caja(2)->selectedText(), "12/2026");
  QTest::keyClicks(Caja(2), "03/2026");
  EXPECT_EQ(Caja(2)->text(), "03/2026");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// The calculation menu of a cell opens from the menu key as from the right button.
TEST_F(PantallaProyeccionFixture, LaTeclaDeMenuAbreElCalculoDeLaCelda) {
  QList<int> botones;
  frm_VelmarP::Modulos().MSFlexGrid1_MouseDown = [&](frm_VelmarP&, int b, int, int, int) { botones << b; };
  Escribir(0, "NUEVA");
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Menu);
  QTest::keyClick(Grilla(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(botones, (QList<int>{2, 2}));
  EXPECT_TRUE(frm_->isVisible());
}

// The built grid reached by Tab shows its current cell, the arrows move between its
// cells and Tab leaves it, both ways; its tip names the key of the calculation menu.
TEST_F(PantallaProyeccionFixture, LaGrillaSeRecorreConFlechasYSeDejaConTab) {
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  Escribir(2, "12/2025");
  QApplication::setActiveWindow(frm_.get());
  QTableWidget* g = Grilla();
  ASSERT_GT(g->rowCount(), 5);
  EXPECT_TRUE(g->toolTip().contains(QStringLiteral("Mayús+F10")));
  const struct {
    Qt::Key tecla;
    Qt::FocusReason motivo;
  } casos[] = {{Qt::Key_Tab, Qt::TabFocusReason}, {Qt::Key_Backtab, Qt::BacktabFocusReason}};
  for (const auto& c : casos) {
    g->setCurrentCell(g->rowCount() - 1, g->columnCount() - 1);
    g->scrollToTop();
    g->horizontalScrollBar()->setValue(0);
    Caja(0)->setFocus();
    g->setFocus(c.motivo);
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(g->currentIndex()))) << c.tecla;
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), g->rowCount() - 2) << c.tecla;
    const QModelIndex actual = g->currentIndex();
    QTest::keyClick(g, c.tecla, c.tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_NE(QApplication::focusWidget(), g) << c.tecla;
    EXPECT_EQ(g->currentIndex(), actual) << c.tecla;
  }
}

TEST_F(PantallaProyeccionFixture, LasTeclasDeLaBarraLleganDesdeCadaControl) {
  Escribir(0, "NUEVA");
  EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, QStringLiteral("REPORTE")), QStringList());
}

// Right after a projection is built the focus rests in a header box, which keeps Ctrl+E
// and Ctrl+H for its own editing on X11 (end of line, backspace): the export keys reach
// their buttons from there and from every other control all the same, and the box's
// text is left alone.
TEST_F(PantallaProyeccionFixture, LasTeclasDeExportarLleganDesdeLasCajasDelEncabezado) {
  QList<int> pulsados;
  frm_VelmarP::Modulos().Toolbar2_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << i; };
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  Escribir(2, "12/2025");
  QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
  teclas_mostradas::Reclamo reclamo;
  for (int c = 0; c < 3; ++c) Caja(c)->installEventFilter(&reclamo);
  for (QLineEdit* caja : {Caja(0), Caja(1), Caja(2)}) {
    caja->setEnabled(true);
    caja->setFocus();
    const QString antes = caja->text();
    pulsados.clear();
    QTest::keyClick(caja, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(pulsados, (QList<int>{1, 2})) << caja->objectName().toStdString();
    EXPECT_EQ(caja->text(), antes);
  }
  EXPECT_EQ(TeclasSinEfecto(frm_.get()), QStringList());
}
