// Test kind: screen
// The chart's lookup read by a user whose chart hides an account that a row he sees
// names as its depreciation account: the row shows, the hidden code never does; the
// administrator on the same file sees it.
#include "support/AppFixture.h"
#include "support/UsuarioSinDerechos.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ListaConsulta.h"
#include "schema/DemoEmpresa.h"

#include <QPushButton>

namespace {

namespace cu = DemoEmpresa::cuentas;

class ConsultaConCuentasOcultas : public AppFixture, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
 protected:
  // Every cell of the chart's lookup as the user is shown it.
  QList<QStringList> Mostradas() {
    QList<QStringList> filas;
    Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
      for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i) {
        QStringList fila;
        for (int c = 0; c < f.ListView1->columnCount(); ++c) fila << f.ListView1->topLevelItem(i)->text(c).trimmed();
        filas << fila;
      }
      f.CmdCancelar->click();
    });
    gConsulta().CampoDevuelto = QStringLiteral("CODIGO");
    gConsulta().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    Lib_FrmCons3::SetPresentador(nullptr);
    return filas;
  }
};

TEST_P(ConsultaConCuentasOcultas, LasCuentasDeDepreciacionOcultasNoSeMuestran) {
  const auto [administrador, confidencialidad] = GetParam();
  Lib_ClsCons3::Instalar();
  const QString archivo = CopiarDemo();
  Filas(archivo, QStringLiteral("UPDATE MA_CUENTAS SET CODIGO_DEPREC_ACUMULADA = '%1', CODIGO_DEPREC_EJERCICIO = '%2' "
                                "WHERE TRIM(CODIGO) = '%3'")
                     .arg(cu::AmortAcumMuebles, cu::AmortRodados, cu::Rodados));
  prueba::UsuarioSinDerechos(archivo, {cu::AmortAcumMuebles}, administrador, confidencialidad);
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));

  const QList<QStringList> filas = Mostradas();
  ASSERT_GT(filas.size(), 10);
  bool rodados = false, oculta = false, visible = false;
  for (const QStringList& fila : filas) {
    rodados = rodados || fila.contains(QLatin1String(cu::Rodados));
    oculta = oculta || fila.contains(QLatin1String(cu::AmortAcumMuebles));
    visible = visible || fila.contains(QLatin1String(cu::AmortRodados));
  }
  EXPECT_TRUE(rodados);
  EXPECT_TRUE(visible);
  EXPECT_EQ(oculta, administrador);
}

// His chart hides the account with the confidentiality switch on and off alike.
INSTANTIATE_TEST_SUITE_P(SinDerechosYAdministrador, ConsultaConCuentasOcultas,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& i) {
                           return std::string(std::get<0>(i.param) ? "Administrador" : "SinDerechos") +
                                  (std::get<1>(i.param) ? "ConfidencialidadActiva" : "ConfidencialidadApagada");
                         });

}  // namespace
