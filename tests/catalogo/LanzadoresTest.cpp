// Test kind: screen
// The accounting services' launchers of the start-up module's own screens: the
// program installs those screens with its dialogs, so the launchers show them.
#include "accounting/KTDLL.h"
#include "app/pantallas/FrmKT_About.h"
#include "app/pantallas/Frm_Splash.h"
#include "catalogo/Catalogo.h"
#include "support/BaseConectadaFixture.h"

#include <gtest/gtest.h>

namespace {

class Lanzadores : public BaseConectadaFixture {
 protected:
  Lanzadores() : BaseConectadaFixture(TempDatabase::SoloEsquema) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AbrirBase());
    Catalogo::InstalarDialogos();
  }
  void TearDown() override { CerrarBase(); }
};

TEST_F(Lanzadores, ElSplashSeCargaYSeDescarga) {
  KTDLL& c = gContable();
  c.DesCargaSplash();  // nothing loaded: nothing to do
  EXPECT_FALSE(Frm_Splash::Cargado());
  c.CargaSplash();
  ASSERT_TRUE(Frm_Splash::Cargado());
  EXPECT_TRUE(Frm_Splash::Instancia()->isVisible());
  c.RefrescaSplash();
  c.DesCargaSplash();
  EXPECT_FALSE(Frm_Splash::Cargado());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Lanzadores, AcercaDeSeMuestraSinEsperar) {
  gContable().CargaAbout();
  FrmKT_About* acerca = FrmKT_About::Instancia();
  EXPECT_TRUE(acerca->isVisible());
  EXPECT_FALSE(acerca->isModal());
  acerca->close();
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
