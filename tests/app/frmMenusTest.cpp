// The pop-up menu of the publications screen and the option chooser.
#include "app/ServiciosPublicaciones.h"
#include "app/frmMenus.h"
#include "app/frmmdi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class PublicacionesDePrueba : public ServiciosPublicaciones {
 public:
  QStringList llamadas;
  void ActualizarDatos() override { llamadas << "ActualizarDatos"; }
  void AgregarDoc() override { llamadas << "AgregarDoc"; }
  void EliminarDoc() override { llamadas << "EliminarDoc"; }
  void NuevoDoc() override { llamadas << "NuevoDoc"; }
};

TEST(frmMenusTest, CadaItemLlamaASuProcedimiento) {
  frmMenus menus;
  EXPECT_EQ(menus.mnuopciones->title(), "Archivos");
  const struct {
    const char* item;
    const char* texto;
    const char* llamada;
  } casos[] = {
      {"mnuopcionesAgregar", "Editar", "AgregarDoc"},
      {"mnuopcioneseliminar", "Eliminar", "EliminarDoc"},
      {"mnuopcionesNuevo", "Nuevo", "NuevoDoc"},
      {"MnuArchivosGrabar", "Grabar", "ActualizarDatos"},
  };
  const auto acciones = menus.mnuopciones->actions();
  ASSERT_EQ(acciones.size(), 4);
  PublicacionesDePrueba publicaciones;
  menus.SetPublicaciones(&publicaciones);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(acciones[i]->objectName(), casos[i].item);
    EXPECT_EQ(acciones[i]->text(), casos[i].texto);
    publicaciones.llamadas.clear();
    acciones[i]->trigger();
    EXPECT_EQ(publicaciones.llamadas, QStringList({casos[i].llamada})) << casos[i].item;
  }
  menus.SetPublicaciones(nullptr);
  acciones[0]->trigger();  // nobody to serve: nothing happens
}

class frmmdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.AgregarOpcion("CTB01", "Contabilidad");
    f.AgregarOpcion("VEL02", "Velmar");
    f.show();
  }
  frmmdi f;
};

TEST_F(frmmdiTest, AceptarDevuelveElCodigoDeLaOpcionElegida) {
  f.ListView1->setCurrentRow(1);
  QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  EXPECT_EQ(f.pMenu, "VEL02");
  EXPECT_FALSE(f.Cancelar);
  EXPECT_TRUE(f.isHidden());
  EXPECT_EQ(f.windowTitle(), "Menú Provisorio Operacional del Sistema");
}

TEST_F(frmmdiTest, EnterODobleClicEnLaListaEligen) {
  f.ListView1->setCurrentRow(0);
  QTest::keyClick(f.ListView1, Qt::Key_Return);
  EXPECT_EQ(f.pMenu, "CTB01");
  f.pMenu.clear();
  f.show();
  const QRect r = f.ListView1->visualItemRect(f.ListView1->item(1));
  QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(f.ListView1->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(f.pMenu, "VEL02");
  EXPECT_FALSE(f.Cancelar);
}

TEST_F(frmmdiTest, SinEleccionOCancelarQuedaCancelado) {
  f.ListView1->clearSelection();
  f.ListView1->setCurrentRow(-1);
  QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  EXPECT_TRUE(f.Cancelar);
  EXPECT_EQ(f.pMenu, "");

  frmmdi otro;
  otro.AgregarOpcion("X", "x");
  otro.ListView1->setCurrentRow(0);
  otro.show();
  QTest::mouseClick(otro.CmdCancelar, Qt::LeftButton);
  EXPECT_TRUE(otro.Cancelar);
  EXPECT_EQ(otro.pMenu, "");
  EXPECT_FALSE(otro.ListView1->item(0)->flags() & Qt::ItemIsEditable);
}

}  // namespace
