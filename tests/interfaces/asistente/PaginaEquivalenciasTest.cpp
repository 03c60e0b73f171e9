// Test kind: screen
// The import-mask wizard's page 4: a code read from a fixed-width file may not be longer
// than the width of the field the basic data name for it; a delimited file sets no limit.
#include "AsistenteFixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using PaginaEquivalenciasTest = AsistenteFixture;

TEST_F(PaginaEquivalenciasTest, UnCodigoNoPasaElAnchoDeSuCampo) {
  const QString largo =
      QStringLiteral("El largo del codigo no puede ser mayor al informado en la estructura de Archivo");
  Filas(f->PagEstructura->Estructura, {{"TC", "Texto", "2"}, {"CTA", "Texto", "4"}});
  f->CajaEncabezado(5)->setText("TC");
  f->CajaEncabezado(11)->setText("CTA");
  f->SSTab1->setCurrentIndex(3);
  struct Caso {
    bool delimitado;
    const char* arreglo;
    const char* codigo;
    bool rehusado;
  };
  // Fixed-width first: the file kind changes once, on the way.
  const Caso casos[] = {{false, "EquivTxt", "AB", false},     {false, "EquivTxt", "ABC", true},
                        {false, "EquivTxtCta", "ABCD", false}, {false, "EquivTxtCta", "ABCDE", true},
                        {true, "EquivTxt", "ABC", false},      {true, "EquivTxtCta", "ABCDE", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.arreglo) + " " + c.codigo);
    if (c.delimitado && !f->PagDefinicion->OptTipoDatos[0]->isChecked()) f->PagDefinicion->OptTipoDatos[0]->click();
    QLineEdit* caja = Caja(c.arreglo, 0);
    caja->setText(c.codigo);
    mensajes_.shown.clear();
    f->Campo_Valida(caja, 0, true);
    EXPECT_EQ(f->HayError, c.rehusado);
    if (c.rehusado) EXPECT_EQ(mensajes_.LastText(), largo);
    else EXPECT_TRUE(mensajes_.shown.isEmpty());
    // The value read is in its row either way: the refusal keeps the page, not the row.
    EXPECT_EQ((QString::fromLatin1(c.arreglo) == "EquivTxt" ? f->PagEquivalencias->EquivTC
                                                             : f->PagEquivalencias->EquivCta)
                  .Buffer.Texto(1, 0),
              QString::fromLatin1(c.codigo));
  }
}

}  // namespace
