// Test kind: screen
#include "publications/FrmBiblioGrafia.h"

#include "support/AppFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

class BibliografiaTest : public AppFixture {};

TEST_F(BibliografiaTest, VeinteFilasEnOrdenRecortadas) {
  FrmBiblioGrafia f;
  QTreeWidget* l = f.ListView1();
  EXPECT_EQ(f.windowTitle(), "Bibliografía de Consulta");
  ASSERT_EQ(l->topLevelItemCount(), 20);
  EXPECT_EQ(l->headerItem()->text(3), "Ref.:  .I.G.C.");
  EXPECT_EQ(l->topLevelItem(0)->text(2), "Nº 6-El Sistema de Contabilidad");
  EXPECT_EQ(l->topLevelItem(6)->text(3), "Archivo - Plan Gral .de Ctas. Estructura de Codificación");
  EXPECT_EQ(l->topLevelItem(19)->text(1), "Ley 19.550");
  EXPECT_EQ(l->topLevelItem(2)->text(0), l->topLevelItem(3)->text(0));
  EXPECT_NE(l->topLevelItem(16)->text(1), l->topLevelItem(17)->text(1));
}

TEST_F(BibliografiaTest, ClicEnElEncabezadoOrdenaPorCapituloSinSepararFilas) {
  FrmBiblioGrafia f;
  QTreeWidget* l = f.ListView1();
  emit l->header()->sectionClicked(2);
  for (int i = 1; i < l->topLevelItemCount(); ++i)
    EXPECT_LE(l->topLevelItem(i - 1)->text(2), l->topLevelItem(i)->text(2));
  bool visto = false;
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(2) == "Art. 61 a 73") {
      EXPECT_EQ(l->topLevelItem(i)->text(1), "Ley 19.550");
      visto = true;
    }
  EXPECT_TRUE(visto);
}

TEST_F(BibliografiaTest, AceptarTerminaElPrograma) {
  FrmBiblioGrafia f;
  f.show();
  f.resize(900, 500);
  EXPECT_EQ(f.ListView1()->width(), 900 - 8);
  EXPECT_EQ(f.CmdAceptar()->x() + f.CmdAceptar()->width() / 2, 450);
  f.CmdAceptar_Click();
  EXPECT_EQ(finales_, 1);
}

TEST_F(BibliografiaTest, EscapeYEnterEnAceptarCierran) {
  for (int modo = 0; modo < 2; ++modo) {
    finales_ = 0;
    FrmBiblioGrafia f;
    f.show();
    if (modo == 0) {
      f.ListView1()->setFocus();
      QTest::keyClick(f.ListView1(), Qt::Key_Escape);
    } else {
      f.CmdAceptar()->setFocus();
      QTest::keyClick(f.CmdAceptar(), Qt::Key_Return);
    }
    EXPECT_EQ(finales_, 1) << modo;
    EXPECT_TRUE(f.isHidden()) << modo;
  }
}

// Every author, title, chapter and area reads whole in its column: a long one goes on
// in the lines below instead of ending in an ellipsis.
TEST_F(BibliografiaTest, NingunTextoSeCorta) {
  FrmBiblioGrafia f;
  f.show();
  QApplication::processEvents();
  QTreeWidget* l = f.ListView1();
  EXPECT_EQ(l->textElideMode(), Qt::ElideNone);
  EXPECT_TRUE(l->wordWrap());
  for (int r = 0; r < l->topLevelItemCount(); ++r) {
    for (int c = 0; c < 4; ++c) {
      const QModelIndex i = l->model()->index(r, c);
      const QRect celda = l->visualRect(i);
      // The room the text has: the column less the icon and the margins around it.
      const int m = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
      const int icono = l->iconSize().isValid() ? l->iconSize().width()
                                                : l->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, l);
      const int ancho = l->columnWidth(c) - 2 * m - (c == 0 ? icono + 2 * m : 0);
      const QRect necesario =
          l->fontMetrics().boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, l->topLevelItem(r)->text(c));
      EXPECT_GE(celda.height(), necesario.height()) << r << "," << c << " " << l->topLevelItem(r)->text(c).toStdString();
    }
  }
}

// At the size it opens with, and made narrower or wider, the four columns stay within
// the list (no title cut, nothing past the right edge to scroll to); Enter on a row
// reads its reference whole.
TEST_F(BibliografiaTest, LasCuatroColumnasCabenYEnterLeeLaReferencia) {
  FrmBiblioGrafia f;
  f.show();
  QApplication::setActiveWindow(&f);
  QTreeWidget* l = f.ListView1();
  for (const int ancho : {0, 700, 1300}) {
    if (ancho > 0) f.resize(ancho, f.height());
    QApplication::processEvents();
    int suma = 0;
    for (int c = 0; c < 4; ++c) {
      suma += l->columnWidth(c);
      EXPECT_GE(l->columnWidth(c), l->header()->fontMetrics().horizontalAdvance(l->headerItem()->text(c))) << ancho << "," << c;
    }
    EXPECT_LE(suma, l->viewport()->width()) << ancho;
    EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0) << ancho;
  }
  EXPECT_EQ(l->columnWidth(1), 410);  // wide enough: the column's own width
  l->setFocus();
  QTest::keyClick(l, Qt::Key_Down);
  QTest::keyClick(l, Qt::Key_Down);
  mensajes_.shown.clear();
  QTest::keyClick(l, Qt::Key_Return);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  const QTreeWidgetItem* fila = l->currentItem();
  ASSERT_NE(fila, nullptr);
  EXPECT_EQ(mensajes_.LastText(), QStringLiteral("Autor: %1\nNombre del libro - Editorial: %2\nCapítulo de Lectura: %3\n"
                                                 "Ref.:  .I.G.C.: %4")
                                      .arg(fila->text(0), fila->text(1), fila->text(2), fila->text(3)));
  EXPECT_EQ(mensajes_.shown[0].title, "Bibliografía de Consulta");
  EXPECT_EQ(finales_, 0);
}

// Opened, the list holds the keyboard with its first reference picked, the row the
// focus frame is on: Down, Down and Enter read the third reference, as the user counts
// them, not the second.
TEST_F(BibliografiaTest, AlAbrirAbajoAbajoYEnterLeenLaTerceraReferencia) {
  FrmBiblioGrafia f;
  f.show();
  QApplication::setActiveWindow(&f);
  QApplication::processEvents();
  QTreeWidget* l = f.ListView1();
  ASSERT_EQ(QApplication::focusWidget(), l);
  EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(0)});
  mensajes_.shown.clear();
  for (const Qt::Key tecla : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) QTest::keyClick(QApplication::focusWidget(), tecla);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.LastText().toStdString(),
            "Autor: Autor Quinto\n"
            "Nombre del libro - Editorial: Contabilidad de Eficiencia para Planeamiento y Control - Editorial Segunda\n"
            "Capítulo de Lectura: Capítulo I y II  Pág. 465 a 475\n"
            "Ref.:  .I.G.C.: Conceptos Generales sobre Sistemas Contables");
}

// Ctrl and a column's number sort by it, as a click on its header does; the header's
// tip says so.
TEST_F(BibliografiaTest, CtrlYElNumeroDeLaColumnaOrdenan) {
  FrmBiblioGrafia f;
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTreeWidget* l = f.ListView1();
  l->setFocus();
  for (int c = 0; c < 4; ++c) {
    EXPECT_TRUE(l->headerItem()->toolTip(c).endsWith(QStringLiteral("(Ctrl+%1)").arg(c + 1))) << c;
    QTest::keyClick(l, Qt::Key(Qt::Key_1 + c), Qt::ControlModifier);
    for (int i = 1; i < l->topLevelItemCount(); ++i)
      EXPECT_LE(l->topLevelItem(i - 1)->text(c), l->topLevelItem(i)->text(c)) << c << "," << i;
  }
}

}  // namespace
