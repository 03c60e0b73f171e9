// Test kind: screen
// The account-import mask screen's page 2: the structure grid's keys, and what each box's
// check keeps in the structure's rows.
#include "ImportacionFixture.h"

#include "interfaces/MascaraImportacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class PaginaImportacionEstructuraTest : public ImportacionFixture {
 protected:
  void SetUp() override { Abrir(); }
  void TearDown() override {
    frm.reset();
    AppFixture::TearDown();
  }
};

TEST_F(PaginaImportacionEstructuraTest, TeclasDeGrillaInsertanBorranYPaginan) {
  LlenarHastaDatos();
  frm->SSTab1->setCurrentIndex(1);
  Escribir(Caja("brwtxt", 0), QString());  // an emptied name deletes its row
  EXPECT_EQ(Caja("brwtxt", 0)->text(), QStringLiteral("CONDIVA"));
  EXPECT_TRUE(Caja("brwtxt", 2)->text().isEmpty());
  EXPECT_FALSE(Caja("brwtxt", 3)->isEnabled());
  QTest::keyClick(Caja("brwtxt", 0), Qt::Key_Insert);
  EXPECT_TRUE(Caja("brwtxt", 0)->text().isEmpty());
  EXPECT_EQ(Caja("brwtxt", 2)->text(), QStringLiteral("CONDIVA"));
  EXPECT_EQ(frm->PagEstructura->Estructura.Fin(), 3);
  QTest::keyClick(Caja("brwtxt", 2), Qt::Key_PageDown);
  EXPECT_EQ(frm->PagEstructura->lblPagina->text(), QStringLiteral("PAGINA: 2"));
  EXPECT_EQ(QApplication::focusWidget(), Caja("brwtxt", 0));
  QTest::keyClick(Caja("brwtxt", 0), Qt::Key_PageUp);
  EXPECT_EQ(Caja("brwtxt", 2)->text(), QStringLiteral("CONDIVA"));
  EXPECT_EQ(QApplication::focusWidget(), Caja("brwtxt", 10));
}

// A name is kept in its row even when refused (the row then shows what was typed); a
// length only when it passes. An emptied name deletes its row, unless the whole mask is
// being checked.
TEST_F(PaginaImportacionEstructuraTest, CadaCajaGuardaEnSuFilaLoQueSuReglaDeja) {
  frm->SSTab1->setCurrentIndex(1);
  BufferCajas& e = frm->PagEstructura->Estructura;
  struct Paso {
    int caja;
    const char* texto;
    bool grabando;
    bool rehusada;
    int fila;
    int campo;
    const char* guardado;  // what the row holds afterwards
    int filas;             // the buffer's rows afterwards
  };
  using namespace MascaraImportacion;
  const Paso pasos[] = {
      {0, "COD", false, false, 1, NOMBRE, "COD", 1},
      {1, "5", false, false, 1, LONGITUD, "5", 1},
      {1, "", false, true, 1, LONGITUD, "5", 1},
      {2, "DES", false, false, 2, NOMBRE, "DES", 2},
      {4, "COD", false, true, 3, NOMBRE, "COD", 3},
      {4, "CUIT", false, false, 3, NOMBRE, "CUIT", 3},
      {2, "", true, false, 2, NOMBRE, "", 3},
      {2, "", false, false, 2, NOMBRE, "CUIT", 3},  // the rows after it move up
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(std::to_string(p.caja) + " '" + p.texto + "'");
    QLineEdit* caja = Caja("brwtxt", p.caja);
    caja->setText(QString::fromLatin1(p.texto));
    frm->Grabando = p.grabando;
    frm->Campo_Valida(caja, p.caja, false);
    frm->Grabando = false;
    EXPECT_EQ(frm->HayError, p.rehusada);
    EXPECT_EQ(e.Fin(), p.filas);
    if (p.fila <= e.Fin()) {
      EXPECT_EQ(e.Campo(p.fila, p.campo).trimmed(), QString::fromLatin1(p.guardado));
    }
  }
  EXPECT_TRUE(Textos().isEmpty());
}

}  // namespace
