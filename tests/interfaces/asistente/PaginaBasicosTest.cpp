// Test kind: screen
// The import-mask wizard's page 3: the field list laid over the basic-data boxes, by
// keys too, the voucher number in one field or three, and the VAT-book boxes.
#include "AsistenteFixture.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using PaginaBasicosTest = AsistenteFixture;

TEST_F(PaginaBasicosTest, LaListaDeCamposOfreceLosNombresDeLaEstructura) {
  Estructura({{"FECHA"}, {""}, {"IMPORTE"}});
  f->SSTab1->setCurrentIndex(2);
  Caja("txtFields", 4)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(Items(f->PagBasicos->CmbFields), QStringList({"FECHA", "IMPORTE", " "}));
  // Showing the list chooses nothing: it stands on the blank choice, as empty as the box.
  EXPECT_EQ(Caja("txtFields", 4)->text(), "");
  QTest::keyClicks(f->PagBasicos->CmbFields, "I");
  EXPECT_EQ(f->PagBasicos->CmbFields->currentIndex(), 2);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "FECHA");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "IMPORTE");
  Caja("txtFields", 10)->setFocus();
  EXPECT_EQ(Items(f->PagBasicos->CmbFields), QStringList({"FECHA", "IMPORTE", " ", QString(18, ' ')}));
  // A box that names a field shows it in the list; Enter keeps it and goes on to the
  // next box, under the list again.
  Caja("txtFields", 4)->setFocus();
  EXPECT_EQ(f->PagBasicos->CmbFields->currentText(), "IMPORTE");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Return);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "IMPORTE");
  EXPECT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "5");
  // The header boxes are typed into: no list, and only the name and subledger look up.
  Caja("txtFields", 2)->setFocus();
  EXPECT_FALSE(f->PagBasicos->CmbFields->isVisibleTo(f.get()));
  EXPECT_FALSE(f->UtilTav1->HabilitaConsultar());
  Caja("txtFields", 1)->setFocus();
  EXPECT_TRUE(f->UtilTav1->HabilitaConsultar());
}

TEST_F(PaginaBasicosTest, ElNumeroDeComprobanteEsUnCampoOTres) {
  f->SSTab1->setCurrentIndex(2);
  Caja("txtFields", 12)->setText("NRO");
  f->PagBasicos->chkNroComprobante->click();
  EXPECT_EQ(f->PagBasicos->chkNroComprobante->text(), "Varios");
  EXPECT_EQ(Caja("txtFields", 12)->text(), "");
  EXPECT_FALSE(Caja("txtFields", 12)->isVisible());
  for (int i : {6, 7, 8}) EXPECT_TRUE(Caja("txtFields", i)->isVisible()) << i;
  EXPECT_EQ(f->PagBasicos->lblTitulo13->text(), "Sucursal");
  EXPECT_FALSE(f->PagBasicos->CmbFormatoComprobante->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "6");
  for (int i : {6, 7, 8}) Caja("txtFields", i)->setText("X");
  f->PagBasicos->chkNroComprobante->click();
  EXPECT_EQ(f->PagBasicos->chkNroComprobante->text(), "Uno");
  for (int i : {6, 7, 8}) EXPECT_EQ(Caja("txtFields", i)->text(), "") << i;
  EXPECT_EQ(f->PagBasicos->lblTitulo13->text(), "Comprobante");
  EXPECT_TRUE(f->PagBasicos->CmbFormatoComprobante->isVisible());
  EXPECT_EQ(f->PagBasicos->CmbFormatoComprobante->currentText(), "SSSS-NNNNNNNN-L");
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "12");
}

TEST_F(PaginaBasicosTest, LasCajasDeIvaSiguenAlLibro) {
  struct Caso {
    const char* tipo;
    QStringList campos;  // of boxes 13.. that show
  };
  const QStringList compras = {"LIVA_NETO", "LIVA_NETON", "LIVA_CFRI", "LIVA_RET_PERC", "LIVA_RET_GANANCIAS",
                               "LIVA_RET_IBtoS", "LIVA_EXENTO"};
  const QStringList ventas = {"LIVA_NETO", "LIVA_NETON", "LIVA_DFRI", "LIVA_DFRNI", "LIVA_IMPIVAREC",
                              "LIVA_RET_PERC", "LIVA_RET_IBtoS", "LIVA_EXENTO", "LIVA_RM", "LIVA_CF"};
  const Caso casos[] = {{"Ventas", ventas}, {"Compras", compras}, {"  ventas ", ventas}, {"", {}}, {"Otro", {}}};
  f->SSTab1->setCurrentIndex(2);
  for (const Caso& c : casos) {
    for (int i = 13; i <= 22; ++i) Caja("txtFields", i)->setText("F");
    f->PagBasicos->Armar_LibrosIva(QString::fromUtf8(c.tipo));
    for (int i = 0; i < 10; ++i) {
      QLineEdit* caja = Caja("txtFields", 13 + i);
      const bool muestra = i < c.campos.size();
      EXPECT_EQ(caja->isVisible(), muestra) << c.tipo << i;
      EXPECT_EQ(f->PagBasicos->lblIva[i]->isVisible(), muestra) << c.tipo << i;
      EXPECT_EQ(Controles::DataField(caja), muestra ? c.campos[i] : QString()) << c.tipo << i;
      EXPECT_EQ(caja->text(), "") << c.tipo << i;
    }
  }
  f->PagBasicos->Armar_LibrosIva("Compras");
  EXPECT_EQ(f->PagBasicos->lblIva[2]->text(), "I.V.A. Crédito F. R.I.");
  f->PagBasicos->Armar_LibrosIva("Ventas");
  EXPECT_EQ(f->PagBasicos->lblIva[4]->text(), "I.V.A. Débito F. R.N.I. Acrec.");
}

TEST_F(PaginaBasicosTest, AfectaLibrosHabilitaElLibroYAlDestildarOlvidaLasCajas) {
  f->SSTab1->setCurrentIndex(2);
  f->PagBasicos->ChkAfectaLibros->click();
  EXPECT_TRUE(f->PagBasicos->CmbLibrosTipo->isEnabled());
  EXPECT_FALSE(Caja("txtFields", 13)->isVisible());  // not before a book is picked
  f->PagBasicos->CmbLibrosTipo->setCurrentIndex(1);
  emit f->PagBasicos->CmbLibrosTipo->activated(1);
  EXPECT_TRUE(Caja("txtFields", 22)->isVisible());
  Caja("txtFields", 22)->setText("CF");
  f->PagBasicos->ChkAfectaLibros->click();
  EXPECT_FALSE(f->PagBasicos->CmbLibrosTipo->isEnabled());
  for (int i = 13; i <= 22; ++i) {
    EXPECT_FALSE(Caja("txtFields", i)->isVisible()) << i;
    EXPECT_EQ(Controles::DataField(Caja("txtFields", i)), "") << i;
  }
  EXPECT_EQ(Caja("txtFields", 22)->text(), "");
}

// The field list by keys alone: over an empty box it opens on the blank choice, so that
// the arrows pick from there (down is the first field, round again past the blank) and
// Tab or Shift+Tab leave the box as the list shows it, an empty box empty.
TEST_F(PaginaBasicosTest, LaListaDeCamposSeEligeYSeDejaConElTeclado) {
  Filas(f->PagEstructura->Estructura, {{"FECHA"}, {"IMPORTE"}});
  f->SSTab1->setCurrentIndex(2);
  QApplication::processEvents();
  QComboBox* lista = f->PagBasicos->CmbFields;
  ASSERT_EQ(QApplication::focusWidget(), lista);
  EXPECT_EQ(lista->property("Tag").toString(), "4");
  EXPECT_EQ(lista->currentIndex(), lista->count() - 1);
  EXPECT_EQ(lista->currentText(), " ");
  struct Paso {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    int caja;           // the box the list stands over afterwards
    const char* fecha;  // box 4 afterwards
    const char* tipo;   // box 5 afterwards
  };
  const Paso pasos[] = {
      {Qt::Key_Down, Qt::NoModifier, 4, "FECHA", ""},
      {Qt::Key_Down, Qt::NoModifier, 4, "IMPORTE", ""},
      {Qt::Key_Down, Qt::NoModifier, 4, "", ""},       // the blank choice empties the box
      {Qt::Key_Down, Qt::NoModifier, 4, "FECHA", ""},  // from the blank, down is the first field
      {Qt::Key_F, Qt::NoModifier, 4, "FECHA", ""},     // nothing is typed
      {Qt::Key_Tab, Qt::NoModifier, 5, "FECHA", ""},   // Tab keeps the choice and goes on
      {Qt::Key_Tab, Qt::NoModifier, 9, "FECHA", ""},   // an empty box left empty; 6 to 8 are hidden
      {Qt::Key_Backtab, Qt::ShiftModifier, 5, "FECHA", ""},
      {Qt::Key_Up, Qt::NoModifier, 5, "FECHA", "IMPORTE"},  // up from the blank is the last field
      {Qt::Key_Backtab, Qt::ShiftModifier, 4, "FECHA", "IMPORTE"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(QTest::toString(QKeySequence(p.tecla | p.mod)));
    QTest::keyClick(QApplication::focusWidget(), p.tecla, p.mod);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(lista->property("Tag").toInt(), p.caja);
    EXPECT_EQ(Caja("txtFields", 4)->text(), QString::fromLatin1(p.fecha));
    EXPECT_EQ(Caja("txtFields", 5)->text(), QString::fromLatin1(p.tipo));
    // The list shows what its box holds.
    EXPECT_EQ(lista->currentText().trimmed(), Caja("txtFields", p.caja)->text());
  }
  // What the boxes hold is what a save stores.
  ArmadoAsistente::FilaEncabezado fila;
  f->PagBasicos->PonerEncabezado(fila);
  EXPECT_TRUE(fila.Tiene("FECHA_BASICOS"));
  EXPECT_TRUE(fila.Tiene("TC_BASICOS"));
  EXPECT_FALSE(fila.Tiene("IMPORTETOTAL_BASICOS"));
}

// A file field chosen for a second basic-data box is refused by keys: the text stays
// the box's own ("Campo ya Informado", or "Campo Informado" for the voucher's date and
// number), the line under it names the box refused as its caption reads, and the list
// stays over that box until another field is chosen.
TEST_F(PaginaBasicosTest, CampoYaInformadoNombraSuCaja) {
  Filas(f->PagEstructura->Estructura, {{"FECHA"}, {"IMPORTE"}, {"NRO"}});
  f->SSTab1->setCurrentIndex(2);
  QApplication::processEvents();
  QComboBox* lista = f->PagBasicos->CmbFields;
  ASSERT_EQ(QApplication::focusWidget(), lista);
  ASSERT_EQ(lista->property("Tag").toString(), "4");
  auto pulsar = [](Qt::Key tecla) {
    QTest::keyClick(QApplication::focusWidget(), tecla);
    QApplication::processEvents();
  };
  pulsar(Qt::Key_Down);  // FECHA for the date
  pulsar(Qt::Key_Return);
  ASSERT_TRUE(mensajes_.shown.isEmpty());
  ASSERT_EQ(lista->property("Tag").toString(), "5");
  mensajes_.shown.clear();
  pulsar(Qt::Key_Down);  // FECHA again, for the voucher type
  pulsar(Qt::Key_Return);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("Campo ya Informado"));
  const QString rotulo = mensajes_.shown[0].campo;
  EXPECT_FALSE(rotulo.isEmpty());
  bool leido = false;
  for (QLabel* l : f->PagBasicos->findChildren<QLabel*>())
    leido = leido || (l->isVisible() && l->text().remove(QLatin1Char('&')).contains(rotulo));
  EXPECT_TRUE(leido) << rotulo.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), lista);
  EXPECT_EQ(lista->property("Tag").toString(), "5");
  mensajes_.shown.clear();
  pulsar(Qt::Key_Down);  // IMPORTE
  pulsar(Qt::Key_Return);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_NE(lista->property("Tag").toString(), "5");
}

}  // namespace
