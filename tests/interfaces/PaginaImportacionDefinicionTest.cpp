// Test kind: screen
// The account-import mask screen's page 1: its first values, the file kind and the
// separators, the checks that keep the wizard on it, and its part of a load and a save.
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

class PaginaImportacionDefinicionTest : public ImportacionFixture {
 protected:
  void SetUp() override { Abrir(); }
  void TearDown() override {
    frm.reset();
    AppFixture::TearDown();
  }
};

TEST_F(PaginaImportacionDefinicionTest, AbreEnElPrimerPasoConSusValoresIniciales) {
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("Interfaz de Cuentas"));
  EXPECT_EQ(frm->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(frm->PagDefinicion->OptTipoDatos[1]->isChecked());
  EXPECT_TRUE(frm->PagDefinicion->OptSeparadores[0]->isChecked());
  EXPECT_TRUE(frm->PagDefinicion->FrmSeparadores->isHidden());
  EXPECT_EQ(frm->PagDefinicion->CmbCalificador->currentText(), QStringLiteral("\""));
  EXPECT_EQ(frm->PagDefinicion->lblDescCuentas->text(), QStringLiteral("..."));
  EXPECT_EQ(frm->PagEstructura->lblPagina->text(), QStringLiteral("Página: 1"));
  EXPECT_FALSE(frm->CmdAnterior->isEnabled());
  EXPECT_FALSE(frm->UtilTav1->HabilitaGrabar());

  // "Otro" clears the options; a separator option unticks it again.
  frm->PagDefinicion->OptTipoDatos[0]->click();
  EXPECT_FALSE(frm->PagDefinicion->FrmSeparadores->isHidden());
  EXPECT_EQ(frm->PagDefinicion->OptTipoDatos[0]->text(), QStringLiteral("&Delimitado por:"));
  EXPECT_TRUE(Caja("brwtxt", 1)->isHidden());
  frm->PagDefinicion->ChkOtroSeparador->click();
  for (QRadioButton* o : frm->PagDefinicion->OptSeparadores) EXPECT_FALSE(o->isChecked());
  Caja("txtFields", 2)->setText(QStringLiteral("|"));
  frm->PagDefinicion->OptSeparadores[2]->click();
  EXPECT_TRUE(frm->PagDefinicion->OptSeparadores[2]->isChecked());
  EXPECT_FALSE(frm->PagDefinicion->ChkOtroSeparador->isChecked());
  EXPECT_TRUE(Caja("txtFields", 2)->text().isEmpty());
  const int ancho = Caja("brwtxt", 0)->width();
  frm->PagDefinicion->OptTipoDatos[1]->click();
  EXPECT_LT(Caja("brwtxt", 0)->width(), ancho);
  EXPECT_FALSE(Caja("brwtxt", 1)->isHidden());
}

TEST_F(PaginaImportacionDefinicionTest, ElAsistenteSeQuedaEnUnaPaginaConUnaCajaRechazada) {
  Escribir(Caja("txtFields", 0), QStringLiteral("MASC"));
  EXPECT_TRUE(frm->EsAlta());
  EXPECT_TRUE(frm->UtilTav1->HabilitaGrabar());
  Caja("txtFields", 1)->setText(QStringLiteral("404"));
  frm->CmdSiguiente->click();
  EXPECT_EQ(frm->SSTab1->currentIndex(), 0);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("La cuenta ingresada no existe")});
  EXPECT_EQ(mensajes_.shown.size(), 0);
}

// What the page shows of a stored header is what it puts back into the next save: the
// file kind, the separator (an option's code, or 0 with the typed one) and the qualifier.
TEST_F(PaginaImportacionDefinicionTest, LoQueCargaEsLoQueGraba) {
  struct Caso {
    const char* tipo;
    int codigo;
    const char* separador;
    const char* calificador;
  };
  const Caso casos[] = {{"F", 9, "", "\""}, {"D", 59, "", "'"}, {"D", 44, "", "\""}, {"D", 0, "|", "'"}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + " " + std::to_string(k.codigo));
    MascaraImportacion::Cabecera c;
    c.Tipo_Archivo = QString::fromLatin1(k.tipo);
    c.separadorCodigo = k.codigo;
    c.Calificador = QString::fromLatin1(k.calificador);
    c.SetCaja(QStringLiteral("CUENTA"), QStringLiteral("9"));
    c.SetCaja(QStringLiteral("SEPARADOR"), QString::fromLatin1(k.separador));
    frm->PagDefinicion->Cargar(c);
    EXPECT_EQ(frm->PagDefinicion->FrmSeparadores->isHidden(), c.Tipo_Archivo == QLatin1String("F"));
    EXPECT_EQ(frm->PagDefinicion->ChkOtroSeparador->isChecked(), k.codigo == 0);
    MascaraImportacion::Cabecera d;
    frm->PagDefinicion->Poner(d);
    EXPECT_EQ(d.Tipo_Archivo, c.Tipo_Archivo);
    EXPECT_EQ(d.separadorCodigo, k.codigo);
    EXPECT_EQ(d.Caja(QStringLiteral("SEPARADOR")), c.Caja(QStringLiteral("SEPARADOR")));
    EXPECT_EQ(d.Caja(QStringLiteral("CUENTA")), QStringLiteral("9"));
    EXPECT_EQ(d.Calificador, c.Calificador);
    // The page puts in only its own boxes.
    EXPECT_FALSE(d.cajas.contains(QStringLiteral("CAMPO_CODIGO")));
  }
}

}  // namespace
