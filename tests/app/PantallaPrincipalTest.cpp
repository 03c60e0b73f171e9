// Test kind: screen
// Choosing the main window from the command line's "@Menu": the named screen opens
// and has run the start-up routine; with none, or an unknown name, the start-up
// screen opens.
#include "support/AppFixture.h"

#include "app/pantallas/PantallaPrincipal.h"

#include <QMainWindow>
#include <memory>

namespace {

class PantallaPrincipalTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // A top-level screen as the later subsystems build them: its load runs the
    // start-up routine first.
    PantallaPrincipal::Registrar("FrmDep", [this] {
      auto* w = new QWidget;
      w->setObjectName("FrmDep");
      conexionAlCargar_ = KTStuffContable::IniciarSesion() && gDB().gCnn.State() == ado::adStateOpen;
      return w;
    });
    PantallaPrincipal::Registrar("FrmTreeCuentas", [] {
      auto* w = new QWidget;
      w->setObjectName("FrmTreeCuentas");
      return w;
    });
  }
  bool conexionAlCargar_ = false;
};

TEST_F(PantallaPrincipalTest, ElegirPorNombre) {
  const struct {
    const char* menu;
    const char* pantalla;
  } casos[] = {
      {"", "frm_Velmar"},
      {"FrmDep", "FrmDep"},
      {"frmdep", "FrmDep"},            // letter case ignored
      {"  FrmTreeCuentas ", "FrmTreeCuentas"},
      {"frm_velmar", "frm_Velmar"},
      {"NoExiste", "frm_Velmar"},      // an unknown name opens the start-up screen
  };
  for (const auto& c : casos) EXPECT_EQ(PantallaPrincipal::Elegir(c.menu), c.pantalla) << c.menu;
}

TEST_F(PantallaPrincipalTest, ConMenuSeAbreEsaPantallaConSuConexion) {
  CopiarDemo();
  std::unique_ptr<QWidget> w(PantallaPrincipal::Crear("@DbName=VELMAR;@Usuario=ADMIN;@Menu=frmdep;"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), "FrmDep");
  EXPECT_TRUE(conexionAlCargar_);
  EXPECT_EQ(KTStuffContable::gMenu, "frmdep");  // the start-up routine read it too
  EXPECT_EQ(finales_, 0);
  // The connection dialog is in place for the start-up routine.
  EXPECT_TRUE(static_cast<bool>(DB_Dll::MostrarDialogoConexion));
}

TEST_F(PantallaPrincipalTest, SinMenuSeAbreLaPantallaDeInicio) {
  CopiarDemo();
  for (const QString linea : {"@DbName=VELMAR;@Usuario=ADMIN;", "@DbName=VELMAR;@Usuario=ADMIN;@Menu=Otra;"}) {
    std::unique_ptr<QWidget> w(PantallaPrincipal::Crear(linea));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "frm_Velmar");
    EXPECT_EQ(w->windowTitle(), "Velmar-Armado Previo");
    EXPECT_NE(qobject_cast<QMainWindow*>(w.get()), nullptr);
  }
  // Its load ran the start-up: connection open, one access-log row per screen.
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(Filas(carpeta_ + "VELMAR.db", "SELECT NombreUsuario FROM Control_Acceso").size(), 2);
}

TEST_F(PantallaPrincipalTest, UnaPantallaRegistradaDeNuevoReemplazaALaAnterior) {
  PantallaPrincipal::Registrar("frm_velmar", [] {
    auto* w = new QWidget;
    w->setObjectName("EditorReal");
    return w;
  });
  EXPECT_EQ(PantallaPrincipal::Nombres(), QStringList({"frm_Velmar", "FrmDep", "FrmTreeCuentas"}));
  std::unique_ptr<QWidget> w(PantallaPrincipal::Crear(QString()));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), "EditorReal");
}

}  // namespace
