// Test kind: screen
// The account-import mask screen's page 3: the field-name combo over the file-field boxes,
// by keys too, and the checks of the VAT-condition equivalences.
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

class PaginaImportacionDatosTest : public ImportacionFixture {
 protected:
  void SetUp() override { Abrir(); }
  void TearDown() override {
    frm.reset();
    AppFixture::TearDown();
  }
};

// What the field-name combo shows over a box is what the box holds and a save stores:
// an empty box stands on the blank choice until a name is picked.
TEST_F(PaginaImportacionDatosTest, LoQueMuestraLaListaDeCamposEsLoQueSeGraba) {
  LlenarHastaDatos();
  ASSERT_TRUE(frm->PagDatos->CmbFields->isVisible());
  EXPECT_EQ(frm->PagDatos->CmbFields->property("Indice").toInt(), 3);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentText().trimmed(), Caja("txtFields", 3)->text());
  Boton("GRABAR");
  // The refusal names the box by its caption.
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Debe informar a que campo se relacionará el Código")});
  EXPECT_EQ(frm->PagDatos->CmbFields->currentIndex(), frm->PagDatos->CmbFields->count() - 1);
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentText(), QStringLiteral("COD"));
  EXPECT_EQ(Caja("txtFields", 3)->text(), QStringLiteral("COD"));
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Return);
  ASSERT_EQ(frm->PagDatos->CmbFields->property("Indice").toInt(), 4);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentText().trimmed(), QString());
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Down);
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(Caja("txtFields", 4)->text(), QStringLiteral("CONDIVA"));
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Return);
  ASSERT_EQ(frm->PagDatos->CmbFields->property("Indice").toInt(), 5);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentText().trimmed(), QString());
  EXPECT_EQ(Caja("txtFields", 5)->text(), QString());
  Boton("GRABAR");
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Filas("SELECT CAMPO_CODIGO, CAMPO_DESCRIPCION, CAMPO_CUIT FROM TA_IMPORTACUENTAS"),
            QStringList{"COD|CONDIVA| "});
}

// The field-name combo by keys alone, step by step: what each key leaves in the boxes
// and where the focus stands after it. Nothing is typed into it; Tab leaves it.
TEST_F(PaginaImportacionDatosTest, LaListaDeCamposSeEligeYSeDejaConElTeclado) {
  LlenarHastaDatos();  // names COD and CONDIVA; the combo over the code box
  struct Paso {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    int indice;        // the box the combo stands over afterwards (-1: the combo has left)
    const char* caja;  // the code box afterwards
    const char* foco;
  };
  const Paso pasos[] = {
      {Qt::Key_Down, Qt::NoModifier, 3, "COD", "CmbFields"},    // from the blank, down is the first name
      {Qt::Key_C, Qt::NoModifier, 3, "COD", "CmbFields"},       // nothing is typed
      {Qt::Key_End, Qt::NoModifier, 3, "", "CmbFields"},        // the blank choice at the end empties the box
      {Qt::Key_Home, Qt::NoModifier, 3, "COD", "CmbFields"},
      {Qt::Key_Down, Qt::NoModifier, 3, "CONDIVA", "CmbFields"},
      {Qt::Key_Delete, Qt::NoModifier, 3, "", "CmbFields"},     // so does Delete
      {Qt::Key_Down, Qt::NoModifier, 3, "COD", "CmbFields"},
      {Qt::Key_Tab, Qt::NoModifier, 4, "COD", "CmbFields"},     // Tab keeps it and goes on to the next box
      {Qt::Key_Backtab, Qt::ShiftModifier, 3, "COD", "CmbFields"},
      {Qt::Key_Tab, Qt::NoModifier, 4, "COD", "CmbFields"},
      {Qt::Key_Tab, Qt::NoModifier, 5, "COD", "CmbFields"},
      {Qt::Key_Tab, Qt::NoModifier, 6, "COD", "CmbFields"},
      {Qt::Key_Tab, Qt::NoModifier, -1, "COD", "EquivTxt_0"},  // out of the last one, to the equivalences
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(QTest::toString(QKeySequence(p.tecla | p.mod)));
    QTest::keyClick(QApplication::focusWidget(), p.tecla, p.mod);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(p.foco));
    if (p.indice >= 0) {
      EXPECT_EQ(frm->PagDatos->CmbFields->property("Indice").toInt(), p.indice);
    }
    EXPECT_EQ(Caja("txtFields", 3)->text(), QString::fromLatin1(p.caja));
  }
  EXPECT_TRUE(Textos().isEmpty());
  // The toolbar's keys whatever holds the focus: F5 saves from inside the combo, and its
  // refusal names the box as its caption does.
  Caja("txtFields", 4)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), frm->PagDatos->CmbFields);
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_F5);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Debe informar a que campo se relacionará la Descripcion")});
}

// A value read may be no longer than the structure's VAT field of a fixed-width file;
// a delimited file has no widths. Both boxes of a row keep what was typed.
TEST_F(PaginaImportacionDatosTest, ElValorLeidoSigueElTipoDeArchivo) {
  LlenarHastaDatos();  // COD 5 and CONDIVA 2, fixed width
  Caja("txtFields", 6)->setText(QStringLiteral("CONDIVA"));
  BufferCajas& eq = frm->PagDatos->EquivCondIva;
  struct Caso {
    bool anchoFijo;
    int caja;
    const char* texto;
    bool rehusada;
  };
  const Caso casos[] = {{true, 0, "RIX", true}, {true, 0, "RI", false}, {false, 0, "RIX", false},
                        {false, 1, "99", true},  {false, 1, "1", false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.texto) + (k.anchoFijo ? " fixed" : " delimited"));
    frm->PagDefinicion->OptTipoDatos[k.anchoFijo ? 1 : 0]->click();
    ASSERT_EQ(frm->PagDefinicion->AnchoFijo(), k.anchoFijo);
    QLineEdit* caja = Caja("EquivTxt", k.caja);
    caja->setText(QString::fromLatin1(k.texto));
    frm->Campo_Valida(caja, k.caja, false);
    EXPECT_EQ(frm->HayError, k.rehusada);
    EXPECT_EQ(eq.Campo(1, k.caja).trimmed(), QString::fromLatin1(k.texto));
  }
  EXPECT_TRUE(Textos().isEmpty());
}

// A file field chosen for a second box is refused by keys as by the save: the text
// "Campo ya Informado" stays as it is, the line under it names the box refused, and
// the keyboard is back on that box's list. Enter refuses the box confirmed; the save
// refuses the first of the two, the code's box.
TEST_F(PaginaImportacionDatosTest, CampoYaInformadoNombraSuCaja) {
  LlenarHastaDatos();  // names COD and CONDIVA; the list over the code box
  QComboBox* lista = frm->PagDatos->CmbFields;
  auto pulsar = [](Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); };
  auto rehusada = [&](int caja, const char* rotulo) {
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("Campo ya Informado"));
    EXPECT_EQ(mensajes_.shown[0].campo, QString::fromUtf8(rotulo));
    EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(lista->property("Indice").toInt(), caja);
    EXPECT_TRUE(Filas("SELECT NOMBRE FROM TA_IMPORTACUENTAS").isEmpty());
    mensajes_.shown.clear();
  };
  pulsar(Qt::Key_Down);
  pulsar(Qt::Key_Return);
  ASSERT_EQ(lista->property("Indice").toInt(), 4);
  EXPECT_TRUE(Textos().isEmpty());

  // Enter on the description holding the code's field.
  pulsar(Qt::Key_Down);
  ASSERT_EQ(Caja("txtFields", 4)->text(), QStringLiteral("COD"));
  pulsar(Qt::Key_Return);
  rehusada(4, "2.- Descripcion");
  pulsar(Qt::Key_Down);  // CONDIVA
  pulsar(Qt::Key_Return);
  EXPECT_TRUE(Textos().isEmpty());

  // The save with the tax number on the code's field.
  ASSERT_EQ(lista->property("Indice").toInt(), 5);
  pulsar(Qt::Key_Down);
  ASSERT_EQ(Caja("txtFields", 5)->text(), QStringLiteral("COD"));
  pulsar(Qt::Key_F5);
  rehusada(3, "1.- Código");
}

}  // namespace
