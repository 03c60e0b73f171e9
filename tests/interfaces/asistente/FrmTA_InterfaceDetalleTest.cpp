// Test kind: screen
// The import-mask wizard's pages 4 and 5: typing, paging and inserting equivalences
// and conditions, and the field-name and operator lists over the conditions grid.
#include "AsistenteFixture.h"

#include "support/AppFixture.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Drives the wizard's equivalence and condition pages through real key and mouse events, then
// checks the row buffers, page numbers, focus and labels. The tests put rows into a grid's buffer
// or type them, focus a box, send a key and compare the buffer with what the boxes show. Tables of
// cases run the same steps over the three grids. A derived fixture adds structure names for the
// tests of the lists that lie over the condition boxes. There the focus can pass from a box to its
// list, so keys often go to whichever widget holds it.
class FrmTA_InterfaceDetalleTest : public AsistenteFixture {
 protected:
  // The form goes first, then the globals a test may have changed are put back, so a capitals
  // setting or selector does not carry over to the next test.
  void TearDown() override {
    AsistenteFixture::TearDown();
    KTStuffContable::gSoloMayusculas = false;
    DB_Dll::RestablecerEntorno();
  }
  // Pending events are processed so that whatever the focus change queued has run before the test
  // goes on.
  void Enfocar(QLineEdit* caja) {
    caja->setFocus();
    QApplication::processEvents();
  }
};

// Boxes are numbered across the rows of a page: index = row on the page, from 0, times
// cajasPorFila, plus the column. With 6 per row, box 9 is the second row's column 3. The value 6
// also tells the conditions grid from the two on the equivalences tab.
struct Grilla {
  const char* arreglo;
  GrillaDe grilla;
  int cajasPorFila;
};
const Grilla kGrillas[] = {{"EquivTxt", &grillas::EquivTC, 2},
                           {"EquivTxtCta", &grillas::EquivCta, 2},
                           {"brwtxtCond", &grillas::Condiciones, 6}};

// The text is checked before Enter, which shows that capitals are applied while typing, and the
// buffer after Enter has moved the focus on.
TEST_F(FrmTA_InterfaceDetalleTest, EscribirUnValorLeidoLoGuardaSegunLaGrilla) {
  KTStuffContable::gSoloMayusculas = true;
  f->SSTab1->setCurrentIndex(3);
  struct Caso {
    const char* arreglo;
    const char* esperado;
  };
  // Voucher types and conditions follow the capitals setting; accounts are kept as typed.
  const Caso casos[] = {{"EquivTxt", "FC"}, {"EquivTxtCta", "fc"}};
  for (const Caso& c : casos) {
    QLineEdit* caja = Caja(c.arreglo, 0);
    Enfocar(caja);
    QTest::keyClicks(caja, "fc");
    EXPECT_EQ(caja->text(), c.esperado) << c.arreglo;
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Caja(c.arreglo, 1)) << c.arreglo;
  }
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(1, 0), "FC");
  EXPECT_EQ(f->PagEquivalencias->EquivCta.Buffer.Texto(1, 0), "fc");
  f->SSTab1->setCurrentIndex(4);
  QLineEdit* valor = Caja("brwtxtCond", 5);
  Enfocar(valor);
  QTest::keyClicks(valor, "ab");
  EXPECT_EQ(valor->text(), "AB");
}

// A page holds five rows of two boxes, so boxes 8 and 9 are the fifth row's read value and its
// equivalence. Row E is given no second field, which leaves box 9 empty for the first Enter.
TEST_F(FrmTA_InterfaceDetalleTest, EnterEnLaUltimaEquivalenciaPasaDePagina) {
  f->SSTab1->setCurrentIndex(3);
  Filas(f->PagEquivalencias->EquivTC, {{"A", "FA"}, {"B"}, {"C"}, {"D"}, {"E"}});
  // The read value of the fifth row never pages.
  QLineEdit* leido = Caja("EquivTxt", 8);
  Enfocar(leido);
  QTest::keyClick(leido, Qt::Key_Return);
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Pagina, 1);
  EXPECT_EQ(QApplication::focusWidget(), Caja("EquivTxt", 9));
  // Its empty equivalence only moves the focus on; with a value the page goes on.
  QTest::keyClick(Caja("EquivTxt", 9), Qt::Key_Return);
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Pagina, 1);
  // The Enter on the empty box moved the focus away, so it is brought back before typing.
  Enfocar(Caja("EquivTxt", 9));
  QTest::keyClicks(Caja("EquivTxt", 9), "RC");
  QTest::keyClick(Caja("EquivTxt", 9), Qt::Key_Return);
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Pagina, 2);
  // Box 9 now belongs to page 2, so the value typed on page 1 is looked for in the buffer, at row
  // 5.
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(5, 1), "RC");
  EXPECT_EQ(QApplication::focusWidget(), Caja("EquivTxt", 0));
  EXPECT_EQ(f->PagEquivalencias->lblpagina2->text(), "PAGINA: 2");
}

TEST_F(FrmTA_InterfaceDetalleTest, LasTeclasDePaginaMuevenSoloSuGrilla) {
  for (const Grilla& g : kGrillas) {
    f->SSTab1->setCurrentIndex(g.cajasPorFila == 6 ? 4 : 3);
    GrillaPaginada& grilla = g.grilla(*f);
    // The second row's key box: an empty row's other boxes stay shut.
    QLineEdit* caja = Caja(g.arreglo, g.cajasPorFila);
    Enfocar(caja);
    // In the conditions grid a list may lie over the key box and hold the focus, so the key goes
    // to the focused widget. On page 1, PageUp changes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(grilla.Pagina, 1) << g.arreglo;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(grilla.Pagina, 2) << g.arreglo;
    for (const Grilla& otra : kGrillas)
      if (otra.grilla != g.grilla) { EXPECT_EQ(otra.grilla(*f).Pagina, 1) << g.arreglo << otra.arreglo; }
    // Back to page 1, because the next grid's turn expects the others to be there.
    grilla.RetPag();
  }
}

// Box cajasPorFila + 1 is the second row's column 1, where Insert leaves the rows alone. From the
// key box of that row a blank row 2 opens, and B and C move to rows 3 and 4.
TEST_F(FrmTA_InterfaceDetalleTest, InsertarAbreUnaFilaSoloDesdeLaClave) {
  for (const Grilla& g : kGrillas) {
    f->SSTab1->setCurrentIndex(g.cajasPorFila == 6 ? 4 : 3);
    GrillaPaginada& grilla = g.grilla(*f);
    Filas(grilla, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    QLineEdit* otra = Caja(g.arreglo, g.cajasPorFila + 1);
    Enfocar(otra);
    QTest::keyClick(otra, Qt::Key_Insert);
    EXPECT_EQ(Claves(grilla), QStringList({"A", "B", "C"})) << g.arreglo;
    QLineEdit* clave = Caja(g.arreglo, g.cajasPorFila);
    Enfocar(clave);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    EXPECT_EQ(Claves(grilla), QStringList({"A", "", "B", "C"})) << g.arreglo;
    // The whole row moves, not just its key: B's second field is now in row 3.
    EXPECT_EQ(grilla.Buffer.Texto(3, 1), "2") << g.arreglo;
    EXPECT_EQ(clave->text(), "") << g.arreglo;
    EXPECT_EQ(Caja(g.arreglo, 2 * g.cajasPorFila)->text(), "B") << g.arreglo;
  }
}

TEST_F(FrmTA_InterfaceDetalleTest, InsertarEnLaSegundaPaginaDeCondiciones) {
  f->SSTab1->setCurrentIndex(4);
  QList<QStringList> filas;
  for (int r = 1; r <= 13; ++r) filas << QStringList{QStringLiteral("F%1").arg(r)};
  Filas(f->PagCondiciones->Condiciones, filas);
  f->PagCondiciones->Condiciones.AvPag();
  EXPECT_EQ(f->PagCondiciones->lblPaginaCond->text(), "PAGINA: 2");
  // With eight rows a page, page 2 starts at row 9. Box 18 is 18 / 6 = 3 rows below that, row 12,
  // so the blank lands there and F12 moves to 13.
  f->PagCondiciones->Grilla_KeyDown(f->PagCondiciones->Condiciones, 18, Qt::Key_Insert);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(12, 0), "");
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(13, 0), "F12");
  EXPECT_EQ(f->PagCondiciones->lblPaginaCond->text(), "Página: 2");
}

TEST_F(FrmTA_InterfaceDetalleTest, ElClicDerechoConsultaSoloLosCodigosDelSistema) {
  f->SSTab1->setCurrentIndex(3);
  QStringList sentencias;
  // Stands in for the selection grid: it records the statement and answers as if FA had been
  // picked.
  DB_Dll::SelectorGrilla = [&](const QString& sentencia, QString& campo, const QString&, QString*, QString*) {
    sentencias << sentencia;
    campo = QStringLiteral("FA");
    return true;
  };
  Filas(f->PagEquivalencias->EquivTC, {{"A"}});
  QTest::mouseClick(Caja("EquivTxt", 0), Qt::RightButton);
  EXPECT_TRUE(sentencias.isEmpty());
  QTest::mouseClick(Caja("EquivTxt", 1), Qt::RightButton);
  // An assertion that stops the test, since the next line reads the first element.
  ASSERT_EQ(sentencias.size(), 1);
  EXPECT_TRUE(sentencias[0].contains("TA_COMPROBANTES"));
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(1, 1), "FA");

  // In the conditions grid only the account box looks up, though column 0 enables the
  // toolbar's lookup button.
  f->SSTab1->setCurrentIndex(4);
  QStringList tablas;
  KTStuffContable::SetBuscadorConsultas([&](const QString& t, const QString&, const QString&) {
    tablas << t;
    return QStringLiteral("1101");
  });
  QTest::mouseClick(Caja("brwtxtCond", 0), Qt::RightButton);
  EXPECT_TRUE(f->UtilTav1->HabilitaConsultar());
  EXPECT_TRUE(tablas.isEmpty());
  QTest::mouseClick(Caja("brwtxtCond", 1), Qt::RightButton);
  EXPECT_EQ(tablas, QStringList({"MA_CUENTAS"}));
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, 1), "1101");
  // The lookup function refers to the local list tablas, so it is removed before that list goes
  // out of scope.
  KTStuffContable::SetBuscadorConsultas(nullptr);
}

// --- The lists over the conditions grid ----------------------------------------------------

class ListasDeCondiciones : public FrmTA_InterfaceDetalleTest {
 protected:
  // The names and the basic-data box that takes FECHA are set before the page opens, because the
  // first box's list is filled on opening.
  void SetUp() override {
    FrmTA_InterfaceDetalleTest::SetUp();
    for (int r = 0; r < 3; ++r) f->PagEstructura->Estructura.Buffer.Escribir(r + 1, 0, QStringList{"FECHA", "CTA", "IMPORTE"}[r]);
    f->CajaEncabezado(4)->setText("FECHA");
    f->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
  }
};

TEST_F(ListasDeCondiciones, ElCampoOrigenTomaUnNombreLibreDeLaLista) {
  // The page's first box gets its list at once: the names no basic-data box takes.
  EXPECT_EQ(QApplication::focusWidget(), f->PagCondiciones->CmbCampos);
  EXPECT_EQ(Items(f->PagCondiciones->CmbCampos), QStringList({"CTA", "IMPORTE"}));
  EXPECT_EQ(f->PagCondiciones->CmbCampos->currentText(), "CTA");
  EXPECT_EQ(f->CampoActualCond, 0);
  EXPECT_TRUE(f->UtilTav1->HabilitaConsultar());
  // Typing does nothing, the arrows move, and only Enter writes the box.
  QTest::keyClicks(f->PagCondiciones->CmbCampos, "x");
  QTest::keyClick(f->PagCondiciones->CmbCampos, Qt::Key_Down);
  EXPECT_EQ(f->PagCondiciones->CmbCampos->currentText(), "IMPORTE");
  EXPECT_EQ(Caja("brwtxtCond", 0)->text(), "");
  QTest::keyClick(f->PagCondiciones->CmbCampos, Qt::Key_Return);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, 0), "IMPORTE");
  EXPECT_EQ(QApplication::focusWidget(), Caja("brwtxtCond", 1));
  EXPECT_FALSE(f->PagCondiciones->CmbCampos->isVisible());
}

TEST_F(ListasDeCondiciones, CadaColumnaTraeSuLista) {
  struct Caso {
    int caja;
    // A pointer to member names the list before any form is at hand; null marks a column without
    // one.
    QComboBox* PaginaCondiciones::* lista;
    QStringList items;
    const char* texto;
  };
  // Column 3 offers all the structure's names, FECHA included, while column 0 leaves out those
  // already taken.
  const Caso casos[] = {{3, &PaginaCondiciones::CmbCampos, {"FECHA", "CTA", "IMPORTE"}, "FECHA"},
                        {4, &PaginaCondiciones::CmbOperador, {"=", "<>"}, "="},
                        {2, nullptr, {}, ""}};
  EXPECT_EQ(Caja("brwtxtCond", 9)->toolTip(), "Cuando el Campo Origen");
  QStringList titulos;
  for (QLabel* l : f->findChildren<QLabel*>())
    if (!l->toolTip().isEmpty()) titulos << l->text() + ": " + l->toolTip();
  EXPECT_TRUE(titulos.contains("Operador: Sea")) << titulos.join('|').toStdString();
  for (const Caso& c : casos) {
    Enfocar(Caja("brwtxtCond", c.caja));
    for (QComboBox* l : {f->PagCondiciones->CmbCampos, f->PagCondiciones->CmbOperador}) {
      // The null test comes first, as a null member pointer must not be applied.
      const bool propia = c.lista && l == f->PagCondiciones->*c.lista;
      EXPECT_EQ(l->isVisible(), propia) << c.caja << l->objectName().toStdString();
      if (!propia) continue;
      EXPECT_EQ(Items(l), c.items) << c.caja;
      EXPECT_EQ(l->currentText(), c.texto) << c.caja;
      // The list's tag carries the index of the box it lies over.
      EXPECT_EQ(Controles::Tag(l), QString::number(c.caja));
      EXPECT_EQ(l->toolTip(), Caja("brwtxtCond", c.caja)->toolTip());
      EXPECT_EQ(QApplication::focusWidget(), l);
    }
  }
}

// Box 10 is the second row's operator, column 4. The click handler writes <> from item 1, then
// Enter writes = from item 0, which reaches row 2 of the buffer.
TEST_F(ListasDeCondiciones, ElOperadorSeEligeConClicOEnter) {
  Enfocar(Caja("brwtxtCond", 10));
  f->PagCondiciones->CmbOperador->setCurrentIndex(1);
  f->PagCondiciones->CmbOperador_Click();
  EXPECT_EQ(Caja("brwtxtCond", 10)->text(), "<>");
  f->PagCondiciones->CmbOperador->setCurrentIndex(0);
  QTest::keyClick(f->PagCondiciones->CmbOperador, Qt::Key_Return);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(2, 4), "=");
}

// Boxes 46 and 47 are the operator and the value of the eighth and last row. Unlike the
// equivalences, Enter turns the page here even though nothing was typed.
TEST_F(ListasDeCondiciones, EnterEnLaUltimaCajaPasaDePaginaAunVacia) {
  Enfocar(Caja("brwtxtCond", 46));
  EXPECT_TRUE(f->PagCondiciones->CmbOperador->isVisible());
  Enfocar(Caja("brwtxtCond", 47));
  EXPECT_FALSE(f->PagCondiciones->CmbOperador->isVisible());
  QTest::keyClick(Caja("brwtxtCond", 47), Qt::Key_Return);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Pagina, 2);
  EXPECT_EQ(f->PagCondiciones->lblPaginaCond->text(), "PAGINA: 2");
  // The new page's first box takes the focus and lays its list over itself.
  EXPECT_EQ(Controles::Tag(f->PagCondiciones->CmbCampos), "0");
  EXPECT_FALSE(f->PagCondiciones->CmbOperador->isVisible());
}

}  // namespace
