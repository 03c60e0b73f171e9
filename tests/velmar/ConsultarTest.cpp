// Test kind: screen
// "Consultar" on both Velmar screens opens the grid lookup over the screen's
// statement: the chosen value is confirmed in the box as if typed; a cancelled pick
// leaves the box and the screen as they were.
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "velmar/definition/FrmVelmarFixture.h"
#include "velmar/projection/PantallaProyeccionFixture.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

// The grid lookup driven as a user would: the value typed into the first search box
// (the incremental search selects its row) and "Aceptar", or "Cancelar" for none.
struct Seleccion {
  QString valor;
  QStringList sentencias;
  QStringList titulos;

  void Instalar() {
    Lib_ClsCons3::Instalar();
    Lib_FrmCons3::SetPresentador([this](Lib_FrmCons3& f) {
      sentencias << f.SQL.trimmed();
      titulos.clear();
      for (int c = 0; c < f.ListView1->columnCount(); ++c) titulos << f.ListView1->headerItem()->text(c);
      if (valor.isEmpty()) return f.CmdCancelar_Click();
      QTest::keyClicks(f.CmbSearch[0], valor);
      f.CmdAceptar_Click();
    });
  }
};

class ConsultarDefinicion : public FrmVelmarFixture {
 protected:
  void SetUp() override {
    FrmVelmarFixture::SetUp();
    seleccion_.Instalar();
  }
  Seleccion seleccion_;
};

class ConsultarProyeccion : public PantallaProyeccionFixture {
 protected:
  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    ProyeccionGuardada();
    seleccion_.Instalar();
  }
  Seleccion seleccion_;
};

}  // namespace

TEST_F(ConsultarDefinicion, ElegirUnCodigoCargaLaDefinicion) {
  Caja(0)->setFocus();
  seleccion_.valor = "";
  Boton("CONSULTAR");
  EXPECT_EQ(Caja(0)->text(), "");  // cancelled: no definition "CODIGO" is started
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_FALSE(frm_->EsAlta());

  seleccion_.valor = "FF2";
  Boton("CONSULTAR");
  ASSERT_EQ(seleccion_.sentencias.size(), 2);
  EXPECT_EQ(seleccion_.sentencias[1], "SELECT CODIGO,NOMBRE FROM [MA_VELMAR]");
  EXPECT_EQ(seleccion_.titulos, (QStringList{"CODIGO", "NOMBRE"}));
  EXPECT_EQ(Caja(0)->text(), "FF2025");
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_FALSE(Caja(1)->text().isEmpty());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

TEST_F(ConsultarProyeccion, ElegirUnNombreYUnCodigo) {
  // The end-month box has no lookup.
  QTest::mouseClick(Caja(2), Qt::RightButton);
  EXPECT_TRUE(seleccion_.sentencias.isEmpty());

  seleccion_.valor = "";
  QTest::mouseClick(Caja(0), Qt::RightButton);
  ASSERT_EQ(seleccion_.sentencias.size(), 1);
  EXPECT_EQ(seleccion_.sentencias[0], "SELECT NOMBRE FROM MA_VELM_PROYECTADO GROUP BY NOMBRE ORDER BY NOMBRE");
  EXPECT_EQ(Caja(0)->text(), "");  // cancelled: the screen stays idle
  EXPECT_FALSE(frm_->EsAlta());
  EXPECT_FALSE(frm_->DatosCargados);

  seleccion_.valor = "guar";
  QTest::mouseClick(Caja(0), Qt::RightButton);
  EXPECT_EQ(Caja(0)->text(), "GUARDADA");
  EXPECT_EQ(cargas_, QStringList{"GUARDADA"});
  EXPECT_TRUE(frm_->EsModificacion());

  // A new projection: the code box's lookup lists the definitions.
  Boton("NUEVO");
  Escribir(0, "NUEVA");
  ASSERT_TRUE(Caja(1)->isEnabled());
  Caja(1)->setFocus();
  seleccion_.valor = "FF";
  Boton("CONSULTAR");
  EXPECT_EQ(seleccion_.sentencias.last(), "SELECT CODIGO,NOMBRE FROM [MA_VELMAR] ORDER BY CODIGO");
  EXPECT_EQ(seleccion_.titulos, (QStringList{"CODIGO", "NOMBRE"}));
  EXPECT_EQ(Caja(1)->text(), "FF2025");
  EXPECT_EQ(Caja(2)->text(), "12/2026");  // the chosen code was confirmed
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}
