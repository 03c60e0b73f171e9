// Test kind: screen
// The annulment screen's list of a control's entries: every heading in view, whole.
#include "AsientosFixture.h"
#include "assets/frmAnulPlanilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

class AnulacionColumnas : public AsientosFixture {};

TEST_F(AnulacionColumnas, CadaEncabezadoSeVeEntero) {
  frmAnulPlanilla f;
  f.show();
  QApplication::processEvents();
  QTreeWidget* lista = f.ListView1;
  const QHeaderView* h = lista->header();
  ASSERT_EQ(lista->columnCount(), 5);
  for (int c = 0; c < lista->columnCount(); ++c) {
    const QString titulo = lista->headerItem()->text(c);
    EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(titulo)) << titulo.toStdString();
    // In view without scrolling: nothing of it beyond the list's right edge.
    EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), lista->viewport()->width()) << titulo.toStdString();
  }
}

}  // namespace
