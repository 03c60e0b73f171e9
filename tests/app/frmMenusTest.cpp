// Test kind: screen
// The pop-up menu of the publications screen and the option chooser.
#include "app/pantallas/CommonDialog.h"
#include "app/pantallas/ServiciosPublicaciones.h"
#include "app/pantallas/frmMenus.h"
#include "app/pantallas/frmmdi.h"

#include "platform/util/VbError.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Checks a pop-up menu whose actions call a publications service, an option chooser that hands
// back a code, and a file dialog kept on a shared form. The recorder below takes the service's
// place: each override appends its own name to llamadas, so a test can read which call an action
// made. The chooser tests get a fresh form from the fixture, loaded with two options before it is
// shown. The dialog test works on the one instance from frmmdi::Instancia(), whose settings carry
// over between calls, so its steps depend on their order.
class PublicacionesDePrueba : public ServiciosPublicaciones {
 public:
  QStringList llamadas;
  void ActualizarDatos() override { llamadas << "ActualizarDatos"; }
  void EditarReferencia() override { llamadas << "EditarReferencia"; }
  void AgregarDoc() override { llamadas << "AgregarDoc"; }
  void EliminarDoc() override { llamadas << "EliminarDoc"; }
  void NuevoDoc() override { llamadas << "NuevoDoc"; }
};

TEST(frmMenusTest, CadaItemLlamaASuProcedimiento) {
  frmMenus menus;
  EXPECT_EQ(menus.mnuopciones->title(), "Archivos");
  // Rows follow the menu's order, because row i is compared with action i.
  const struct {
    const char* item;
    const char* texto;
    const char* llamada;
  } casos[] = {
      {"mnuopcionesAgregar", "Editar", "EditarReferencia"},
      {"mnuopcioneseliminar", "Eliminar", "EliminarDoc"},
      {"mnuopcionesNuevo", "Nuevo", "NuevoDoc"},
      {"MnuArchivosGrabar", "Grabar", "ActualizarDatos"},
      {"mnuopcionesCrear", "Crear Documento", "AgregarDoc"},
  };
  const auto acciones = menus.mnuopciones->actions();
  // Stops the test on a wrong count, as the loop below indexes five actions.
  ASSERT_EQ(acciones.size(), 5);
  PublicacionesDePrueba publicaciones;
  menus.SetPublicaciones(&publicaciones);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(acciones[i]->objectName(), casos[i].item);
    EXPECT_EQ(acciones[i]->text(), casos[i].texto);
    // Emptied before each trigger, so matching a one-name list proves exactly one call: for i = 1,
    // only EliminarDoc.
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
  // Opened, the first option is current: Enter alone chooses it.
  QTest::keyClick(f.ListView1, Qt::Key_Return);
  EXPECT_EQ(f.pMenu, "CTB01");
  f.pMenu.clear();
  f.show();
  // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the list
  // itself.
  const QRect r = f.ListView1->visualItemRect(f.ListView1->item(1));
  QTest::mouseClick(f.ListView1->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(f.ListView1->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(f.pMenu, "VEL02");
  EXPECT_FALSE(f.Cancelar);
}

TEST_F(frmmdiTest, SinEleccionOCancelarQuedaCancelado) {
  f.ListView1->clearSelection();
  // Clearing the selection leaves the current row in place; -1 removes that too, so Aceptar has
  // nothing to take.
  f.ListView1->setCurrentRow(-1);
  QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  EXPECT_TRUE(f.Cancelar);
  EXPECT_EQ(f.pMenu, "");

  frmmdi otro;
  otro.AgregarOpcion("X", "x");
  // A valid row is current here, so the empty pMenu below shows that Cancelar ignores it.
  otro.ListView1->setCurrentRow(0);
  otro.show();
  QTest::mouseClick(otro.CmdCancelar, Qt::LeftButton);
  EXPECT_TRUE(otro.Cancelar);
  EXPECT_EQ(otro.pMenu, "");
  EXPECT_FALSE(otro.ListView1->item(0)->flags() & Qt::ItemIsEditable);
}

TEST(frmmdiDlgCmd1, ElDialogoDeArchivosGuardaSuConfiguracionEntreUsos) {
  frmmdi& f = frmmdi::Instancia();
  EXPECT_EQ(&f, &frmmdi::Instancia());  // one instance, loaded hidden
  EXPECT_TRUE(f.isHidden());
  ASSERT_NE(f.DlgCmd1, nullptr);
  EXPECT_EQ(f.DlgCmd1->objectName(), "DlgCmd1");

  f.DlgCmd1->SetCancelError(true);
  f.DlgCmd1->SetFilter("Documentos (*.doc)|*.doc|Todos (*.*)|*.*");
  f.DlgCmd1->SetFileName("nuevo.doc");
  // The answer is set before ShowSave, and its path replaces nuevo.doc as the file name.
  CommonDialog::ResponderPrueba("/tmp/elegido.doc");
  frmmdi::Instancia().DlgCmd1->ShowSave();
  EXPECT_EQ(frmmdi::Instancia().DlgCmd1->FileName(), "/tmp/elegido.doc");

  // The settings stay for the next use; a cancel with CancelError set raises 32755
  // and leaves the file name as it was.
  EXPECT_TRUE(frmmdi::Instancia().DlgCmd1->CancelError());
  EXPECT_EQ(frmmdi::Instancia().DlgCmd1->Filter(), "Documentos (*.doc)|*.doc|Todos (*.*)|*.*");
  CommonDialog::ResponderCanceladoPrueba();
  try {
    f.DlgCmd1->ShowOpen();
    // Reached only if ShowOpen returns normally; without it a missing error would pass unnoticed.
    ADD_FAILURE() << "a cancel with CancelError set must raise";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 32755);
  }
  EXPECT_EQ(f.DlgCmd1->FileName(), "/tmp/elegido.doc");

  // With the flag off, the same cancel returns quietly and the earlier choice stays in FileName.
  f.DlgCmd1->SetCancelError(false);
  CommonDialog::ResponderCanceladoPrueba();
  EXPECT_NO_THROW(f.DlgCmd1->ShowOpen());
  EXPECT_EQ(f.DlgCmd1->FileName(), "/tmp/elegido.doc");
}

}  // namespace
