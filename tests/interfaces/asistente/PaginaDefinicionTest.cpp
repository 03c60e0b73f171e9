// Test kind: screen
// The import-mask wizard's page 1: the file kind with its separators, the name that
// chooses a new or a stored definition, and the pick lists of the name and subledger.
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

using PaginaDefinicionTest = AsistenteFixture;

TEST_F(PaginaDefinicionTest, DelimitadoEsconceLasLongitudesYMuestraLosSeparadores) {
  f->SSTab1->setCurrentIndex(1);
  QApplication::processEvents();
  const int ancho = Caja("brwtxt", 1)->width();
  f->SSTab1->setCurrentIndex(0);
  auto* delimitado = Control<QRadioButton>("OptTipoDatos_0");
  QTest::mouseClick(delimitado, Qt::LeftButton, {}, QPoint(6, delimitado->height() / 2));
  EXPECT_EQ(delimitado->text(), "&Delimitado por:");
  EXPECT_TRUE(f->PagDefinicion->FrmSeparadores->isVisible());
  EXPECT_FALSE(f->PagEstructura->lblLongitud->isVisibleTo(f.get()));
  f->SSTab1->setCurrentIndex(1);
  QApplication::processEvents();
  for (int r = 0; r < 6; ++r) EXPECT_FALSE(Caja("brwtxt", 4 * r + 2)->isVisible()) << r;
  EXPECT_GT(Caja("brwtxt", 1)->width(), ancho);
  f->PagDefinicion->OptTipoDatos_Click(0);  // the same kind again changes nothing
  EXPECT_FALSE(Caja("brwtxt", 2)->isVisible());
  Control<QRadioButton>("OptTipoDatos_1")->click();
  QApplication::processEvents();
  EXPECT_EQ(delimitado->text(), "&Delimitado");
  EXPECT_TRUE(Caja("brwtxt", 2)->isVisible());
  EXPECT_TRUE(f->PagEstructura->lblLongitud->isVisible());
  EXPECT_FALSE(f->PagDefinicion->FrmSeparadores->isVisibleTo(f.get()));
}

TEST_F(PaginaDefinicionTest, OtroSeparadorYLasOpcionesSeExcluyen) {
  Control<QRadioButton>("OptTipoDatos_0")->click();
  QLineEdit* otro = Caja("txtFields", 3);
  f->PagDefinicion->ChkOtroSeparador->click();
  for (QRadioButton* o : f->PagDefinicion->OptSeparadores) EXPECT_FALSE(o->isChecked());
  EXPECT_TRUE(otro->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), otro);
  QTest::keyClicks(otro, "|");
  f->PagDefinicion->OptSeparadores[1]->click();
  EXPECT_FALSE(f->PagDefinicion->ChkOtroSeparador->isChecked());
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[1]->isChecked());
  EXPECT_FALSE(f->PagDefinicion->OptSeparadores[0]->isChecked());
  EXPECT_EQ(otro->text(), "");
  f->PagDefinicion->OptSeparadores[1]->click();  // the chosen one stays chosen
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[1]->isChecked());
  f->PagDefinicion->ChkOtroSeparador->click();
  f->PagDefinicion->ChkOtroSeparador->click();
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[0]->isChecked());
  EXPECT_FALSE(otro->isEnabled());
}

TEST_F(PaginaDefinicionTest, ElNombreConfirmadoEligeAltaOModificacion) {
  Sql("INSERT INTO TA_INTERFACES (nombre, subdiario) VALUES ('MASCARA', 'SV')");
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  QLineEdit* nombre = Caja("txtFields", 0);
  struct Caso {
    const char* nombre;
    bool existe;
  };
  const Caso casos[] = {{"nueva", false}, {"mascara ", true}, {"x' OR '1'='1", false}};
  for (const Caso& c : casos) {
    f->Modo = ModoEdicion::Ninguno;
    f->DatosCargados = false;
    Caja("txtFields", 2)->setText("ORIGEN.TXT");
    nombre->setText(c.nombre);
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_FALSE(f->HayError) << c.nombre;
    EXPECT_EQ(f->EsModificacion(), c.existe) << c.nombre;
    EXPECT_EQ(f->EsAlta(), !c.existe) << c.nombre;
    EXPECT_TRUE(f->DatosCargados);
    EXPECT_TRUE(f->UtilTav1->HabilitaGrabar());
    // Confirmed by hand the detail starts again; met by a page check it is kept.
    EXPECT_EQ(Caja("txtFields", 2)->text(), "") << c.nombre;
    Caja("txtFields", 2)->setText("ORIGEN.TXT");
    f->Modo = ModoEdicion::Ninguno;
    Caja("txtFields", 1)->setText("SV");
    EXPECT_TRUE(f->ValidaTab(0)) << c.nombre;
    EXPECT_EQ(f->EsModificacion(), c.existe) << c.nombre;
    EXPECT_EQ(Caja("txtFields", 2)->text(), "ORIGEN.TXT");
  }
  // A lookup that fails neither takes the name for new nor for known.
  Sql("DROP TABLE TA_INTERFACES");
  f->Modo = ModoEdicion::Ninguno;
  mensajes_.answers.enqueue(vb::Abort);
  mensajes_.shown.clear();
  f->Campo_Valida(nombre, 0, true);
  EXPECT_TRUE(f->HayError);
  EXPECT_FALSE(f->EsAlta());
  EXPECT_FALSE(f->EsModificacion());
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
}

// The pick lists of the name, the subledger and a voucher type: closed without a choice
// they leave the box as it was and confirm nothing; a chosen row's code is written and
// confirmed.
TEST_F(PaginaDefinicionTest, UnaListaCerradaSinElegirDejaLaCajaComoEstaba) {
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('  SV', 'Ventas')");
  bool elige = false;
  QString respuesta;
  DB_Dll::SelectorGrilla = [&](const QString&, QString& campo, const QString&, QString*, QString*) {
    if (elige) campo = respuesta;
    return elige;
  };
  struct Caso {
    const char* arreglo;
    int indice;
    int pagina;
    const char* antes;
    const char* elegido;  // the chosen row's value
    const char* despues;
  };
  const Caso casos[] = {{"txtFields", 1, 0, "", "  SV", "SV"},
                        {"txtFields", 1, 0, "SV", "  SV", "SV"},
                        {"EquivTxt", 1, 3, "", "  FC", "FC"},
                        {"txtFields", 0, 0, "", "NUEVA", "NUEVA"}};
  // A voucher type is looked up for a value read from the file.
  Filas(f->PagEquivalencias->EquivTC, {{"01"}});
  for (const Caso& c : casos) {
    f->SSTab1->setCurrentIndex(c.pagina);
    QLineEdit* caja = Caja(c.arreglo, c.indice);
    caja->setText(c.antes);
    QTest::mouseClick(caja, Qt::LeftButton);
    elige = false;
    mensajes_.shown.clear();
    Boton("CONSULTAR");
    EXPECT_EQ(caja->text(), c.antes) << c.arreglo << c.indice;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << c.arreglo << c.indice;
    EXPECT_FALSE(f->DatosCargados) << c.arreglo << c.indice;
    elige = true;
    respuesta = c.elegido;
    Boton("CONSULTAR");
    EXPECT_EQ(caja->text(), c.despues) << c.arreglo << c.indice;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << c.arreglo << c.indice;
  }
  EXPECT_EQ(f->PagDefinicion->lblDescSubdiario->text(), "Ventas");
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(1, 1).trimmed(), "FC");
  // The chosen name starts a definition of that name.
  EXPECT_TRUE(f->DatosCargados);
  EXPECT_TRUE(f->EsAlta());
  DB_Dll::SelectorGrilla = nullptr;
}

//@NUEVAS@
}  // namespace
