// Test kind: screen
// Every statement of the publications' rewrite and of the account grouping's save
// refused in turn, each answer of the error box given: the whole save or nothing.
#include "publications/frmPublicaciones.h"

#include "MoverCuenta.h"
#include "support/AppFixture.h"
#include "platform/util/EstadoPrograma.h"
#include "publications/FrmMarcadores.h"
#include "schema/DemoEmpresa.h"
#include "support/Barrido.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

class BarridoPublicaciones : public AppFixture {
 protected:
  void TearDown() override {
    publicaciones.reset();
    marcadores.reset();
  }
  // The demo company afresh, with `datos` written before the screen opens.
  void Fresco(const std::function<void()>& datos) {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    AppFixture::SetUp();
    Conectar();
    datos();
  }
  Barrido::Escritura Base() {
    Barrido::Escritura e;
    e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
    return e;
  }

  std::unique_ptr<frmPublicaciones> publicaciones;
  std::unique_ptr<FrmMarcadores> marcadores;
};

TEST_F(BarridoPublicaciones, ReescrituraDePublicaciones) {
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco([] {
      gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Vieja', 'v')",
                         {Variant(KTStuffContable::gPeriodo.trimmed())});
      gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Otra', 'o')",
                         {Variant(KTStuffContable::gPeriodo.trimmed())});
    });
    publicaciones = std::make_unique<frmPublicaciones>();
    mensajes_.shown.clear();
  };
  // A list that could not be stored goes back to the stored one: the user types it
  // again before the next save.
  e.grabar = [&] {
    QTreeWidget* lista = publicaciones->lstPublicaciones();
    lista->clear();
    for (const char* r : {"A", "B", "C"})
      lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(r), QStringLiteral("x.doc")}));
    publicaciones->ActualizarDatos();
  };
  Barrido::Recorrer(e);
}

TEST_F(BarridoPublicaciones, Agrupamientos) {
  auto mover = [&](const QString& grupo, const QString& codigo) { MoverCuenta(*marcadores, grupo, codigo); };
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco([] {
      gDB().gCnn.Execute("DELETE FROM AUX_TOTALES");
      gDB().gCnn.Execute("DELETE FROM AUX_TOTALES_DET");
      gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-VIEJO')");
      gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-VIEJO', ?, 0)",
                         {Variant(QString(DemoEmpresa::cuentas::CajaCentral))});
    });
    marcadores = std::make_unique<FrmMarcadores>();
    mensajes_.inputs << "Nuevo" << "";
    marcadores->CmdAddGrupo_Click();
    mover("G|02-Nuevo|", DemoEmpresa::cuentas::BancoNacion);
    mover("G|02-Nuevo|", DemoEmpresa::cuentas::Capital);
    mensajes_.shown.clear();
  };
  e.grabar = [&] { marcadores->CmdAceptar_Click(); };
  Barrido::Recorrer(e);
}

}  // namespace
