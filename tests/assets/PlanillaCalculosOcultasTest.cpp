// Test kind: database
// The listing of the stored depreciation calculations read by a user whose chart
// hides an asset account: its calculations are not listed, those of the accounts he
// sees are; the administrator on the same file is listed all of them.
#include "support/AppFixture.h"
#include "support/UsuarioSinDerechos.h"

#include "assets/AlmacenBienes.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "schema/DemoEmpresa.h"

namespace {

namespace cu = DemoEmpresa::cuentas;

class PlanillaCalculosOcultas : public AppFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PlanillaCalculosOcultas, SoloListaLosCalculosDeLasCuentasQueSuPlanMuestra) {
  const bool administrador = GetParam();
  const QString archivo = CopiarDemo();
  Filas(archivo, QStringLiteral("DELETE FROM MV_CALCULO_BIENES"));
  Filas(archivo, QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, PERIODO_DE_CALCULO) VALUES "
                                "(1, 0, '%1', 2025, '2025'), (2, 0, '%2', 2025, '2025'), (3, 0, 'SIN PLAN', 2025, '2025')")
                     .arg(cu::Rodados, cu::Muebles));
  prueba::UsuarioSinDerechos(archivo, {cu::Muebles}, administrador);
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));

  QStringList cuentas;
  ado::Recordset rs;
  gDB().AbrirRecordset(AlmacenBienes::PlanillaCalculos(), rs, &gDB().gCnn);
  ASSERT_TRUE(rs.IsOpen());
  for (; !rs.Eof(); rs.MoveNext()) cuentas << rs.Value(QStringLiteral("CUENTA")).ToString().trimmed();
  gDB().CierraRecordset(rs);
  // An account in no chart at all keeps showing, as everywhere the chart is read.
  const QStringList esperadas = administrador ? QStringList{cu::Rodados, cu::Muebles, QStringLiteral("SIN PLAN")}
                                              : QStringList{cu::Rodados, QStringLiteral("SIN PLAN")};
  EXPECT_EQ(cuentas, esperadas);
}

INSTANTIATE_TEST_SUITE_P(SinDerechosYAdministrador, PlanillaCalculosOcultas, ::testing::Bool());

}  // namespace
