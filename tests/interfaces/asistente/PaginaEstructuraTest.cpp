// Test kind: screen
// The import-mask wizard's page 2: the structure grid's rows, its type and layout lists,
// the account lookup of its boxes and Enter at the end of its page.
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

using PaginaEstructuraTest = AsistenteFixture;

TEST_F(PaginaEstructuraTest, LaFilaDeTextoNoMuestraFormatoYElBufferLoConserva) {
  Estructura({{"A", "Texto", "10", "DDMMAA"}, {"", "", "", ""}, {"B", "Fecha", "8", "DDMMAAAA"}});
  EXPECT_EQ(Caja("brwtxt", 3)->text(), "");
  EXPECT_FALSE(Caja("brwtxt", 3)->isEnabled());
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 3), "DDMMAA");
  for (int i = 5; i <= 7; ++i) EXPECT_FALSE(Caja("brwtxt", i)->isEnabled()) << i;
  EXPECT_TRUE(Caja("brwtxt", 11)->isEnabled());
  EXPECT_EQ(Caja("brwtxt", 11)->text(), "DDMMAAAA");
}

TEST_F(PaginaEstructuraTest, EnterEnElLargoDeLaUltimaFilaPasaDePagina) {
  QList<QStringList> filas;
  for (int r = 1; r <= 6; ++r) filas << QStringList{QStringLiteral("C%1").arg(r), "Texto", "4"};
  Estructura(filas);
  QLineEdit* largo = Caja("brwtxt", 22);
  largo->setFocus();
  QTest::keyClick(largo, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Pagina, 2);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(6, 2), "4");
  EXPECT_EQ(Caja("brwtxt", 2)->text(), "");
}

TEST_F(PaginaEstructuraTest, LaListaDeFormatosSigueAlTipoDeLaFila) {
  struct Caso {
    const char* tipo;
    const char* formato;
    int items;
    const char* mostrado;
  };
  const Caso casos[] = {{"Fecha", "", 14, "DDMMAAAA"},
                        {"Fecha", "MM/DD/AA", 14, "MM/DD/AA"},
                        {"Numérico", "MM/DD/AA", 2, "S.Dec(Punto)"}};
  f->SSTab1->setCurrentIndex(1);
  for (const Caso& c : casos) {
    // From another row: leaving a box of the same row would show the row again.
    Caja("brwtxt", 4)->setFocus();
    Estructura({{"CAMPO", QString::fromUtf8(c.tipo), "8", QString::fromUtf8(c.formato)}});
    Caja("brwtxt", 3)->setFocus();
    EXPECT_TRUE(f->PagEstructura->CmbFormato->isVisible()) << c.tipo;
    EXPECT_EQ(f->PagEstructura->CmbFormato->count(), c.items) << c.tipo;
    EXPECT_EQ(f->PagEstructura->CmbFormato->currentText(), QString::fromUtf8(c.mostrado)) << c.tipo;
    Caja("brwtxt", 4)->setFocus();
    EXPECT_FALSE(f->PagEstructura->CmbFormato->isVisible());
  }
  // A type box that shows "Texto" empties its format box and leaves the list empty.
  Caja("brwtxt", 1)->setText("Texto");
  Caja("brwtxt", 3)->setText("DDMMAA");
  f->PagEstructura->CmbFormato->setProperty("Tag", "3");
  f->PagEstructura->CmbFormato_GotFocus();
  EXPECT_EQ(f->PagEstructura->CmbFormato->count(), 0);
  EXPECT_EQ(Caja("brwtxt", 3)->text(), "");
}

TEST_F(PaginaEstructuraTest, LaListaDeTiposNoAceptaEscrituraYEscribeLaCaja) {
  f->SSTab1->setCurrentIndex(1);
  Estructura({{"CAMPO"}});
  Caja("brwtxt", 1)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f->PagEstructura->CmbTipoDato);
  EXPECT_EQ(Caja("brwtxt", 1)->text(), "Texto");  // the type the list showed last
  QTest::keyClicks(f->PagEstructura->CmbTipoDato, "N");
  EXPECT_EQ(f->PagEstructura->CmbTipoDato->currentText(), "Texto");
  QTest::keyClick(f->PagEstructura->CmbTipoDato, Qt::Key_Down);
  EXPECT_EQ(Caja("brwtxt", 1)->text(), "Fecha");
  QTest::keyClick(f->PagEstructura->CmbTipoDato, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 1), "Fecha");
}

TEST_F(PaginaEstructuraTest, LaConsultaLlenaLaCajaYLaConfirma) {
  // Without a lookup no box has been current: CONSULTAR does nothing.
  f->CampoActual = -2;
  Boton("CONSULTAR");
  EXPECT_EQ(Caja("txtFields", 0)->text(), "");
  // A right click on a structure box chooses an account for it.
  QString tabla;
  KTStuffContable::SetBuscadorConsultas([&](const QString& t, const QString&, const QString&) {
    tabla = t;
    return QStringLiteral("1101");
  });
  f->SSTab1->setCurrentIndex(1);
  QTest::mouseClick(Caja("brwtxt", 0), Qt::RightButton);
  EXPECT_EQ(tabla, "MA_CUENTAS");
  EXPECT_EQ(Caja("brwtxt", 0)->text(), "1101");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 0), "1101");
  // A lookup that fails is reported, and the screen stays.
  KTStuffContable::SetBuscadorConsultas(nullptr);
  QTest::mouseClick(Caja("brwtxt", 4), Qt::RightButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(Caja("brwtxt", 4)->text(), "");
}

TEST_F(PaginaEstructuraTest, VaciarElNombreQuitaLaFilaEInsertarAbreUna) {
  Estructura({{"A"}, {"B"}, {"C"}});
  QLineEdit* nombre1 = Caja("brwtxt", 0);
  nombre1->setFocus();
  nombre1->clear();
  QTest::keyClick(nombre1, Qt::Key_Return);
  EXPECT_EQ(Nombres(), QStringList({"B", "C", ""}));
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 3);

  Estructura({{"A"}, {"B"}, {"C"}});
  QTest::keyClick(Caja("brwtxt", 5), Qt::Key_Insert);  // a type box: nothing
  EXPECT_EQ(Nombres(), QStringList({"A", "B", "C"}));
  Caja("brwtxt", 4)->setFocus();
  QTest::keyClick(Caja("brwtxt", 4), Qt::Key_Insert);
  EXPECT_EQ(Nombres(), QStringList({"A", "", "B", "C"}));
  EXPECT_EQ(Caja("brwtxt", 8)->text(), "B");
  EXPECT_EQ(f->PagEstructura->lblPagina->text(), "Página: 1");
}

TEST_F(PaginaEstructuraTest, EscribirEnLaQuintaFilaDejaLasAnterioresSinAsignar) {
  QLineEdit* nombre5 = Caja("brwtxt", 16);
  nombre5->setEnabled(true);
  nombre5->setFocus();
  QTest::keyClicks(nombre5, "IMPORTE");
  QTest::keyClick(nombre5, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 5);
  EXPECT_TRUE(f->PagEstructura->Estructura.Buffer.Valor(1, 0).isNull());
  EXPECT_TRUE(f->PagEstructura->Estructura.Buffer.Vacio(4, 0));
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Valor(5, 0), QStringLiteral("IMPORTE").leftJustified(100));
  // Its type, width and format boxes open once the row has a name.
  EXPECT_TRUE(Caja("brwtxt", 17)->isEnabled());
}

//@NUEVAS@
}  // namespace
