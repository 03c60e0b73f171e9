// Test kind: database
#include "BienesFixture.h"
#include "PlanillaFixture.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"
#include "platform/ui/Progreso.h"

namespace {

using R = RegPlanilla;
namespace G = GeneracionPlanillas;

class GeneracionPlanillasTest : public BienesFixture {
 protected:
  void SetUp() override {
    BienesFixture::SetUp();
    G::SetObservadorAvance([this](const QString& l1, const QString& l2) { lineas << (l1 + l2); });
  }

  // Index 100 every month of 2022 to 2025 but the closing of 2025 (125) and March
  // 2025 (110): coefficient 1.25 for earlier purchases, 1.1364 for one of March.
  void AniosEIndices() {
    Ejercicios(2022, 2025);
    for (int y = 2022; y <= 2025; ++y)
      for (int m = 1; m <= 12; ++m) Indice(y, m, 100);
    Indice(2025, 12, 125);
    Indice(2025, 3, 110);
    CuentaDeBienes(QStringLiteral("1.5.01"), QStringLiteral("1"));
    CuentaDeBienes(QStringLiteral("1.5.02"), QStringLiteral("1"));
  }

  void Armar(const QString& desde = QStringLiteral("1.5.01"), const QString& hasta = QStringLiteral("1.5.99")) {
    G::ArmaPlanillas(planilla, desde, hasta, cajas);
  }

  QList<RegPlanilla> Registros() {
    QList<RegPlanilla> out;
    ArchivoPlanilla archivo;
    archivo.Abrir(planilla.ArchivoPlanillas);
    for (qint64 n = 1; n <= archivo.CantidadRegistros(); ++n) out << archivo.Leer(n);
    return out;
  }

  // Each record as "sheet:year/ordinal/coefficient/saved".
  QStringList Resumen() {
    QStringList out;
    for (const RegPlanilla& r : Registros())
      out << QStringLiteral("%1:%2/%3/%4/%5")
                 .arg(r.Recortado(R::NroPlanilla), r.Recortado(R::Ejercicio), r.Recortado(R::PeriodosTranscurridos),
                      r.Recortado(R::COEFICIENTE), r.Recortado(R::Grabado));
    return out;
  }

  QByteArray BytesDelArchivo() {
    QFile f(planilla.ArchivoPlanillas);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  PlanillaCalculo planilla;
  CajasGeneracion cajas{QString(), QString(), QStringLiteral("12")};
  QStringList lineas;
};

TEST_F(GeneracionPlanillasTest, UnaHojaPorBienYPorMejoraConSusFilas) {
  AniosEIndices();
  // Sheet 1: bought three years back, nothing stored; sheet 2: its improvement.
  AgregarBien({.codigo = 10, .compra = "2022-05-10"});
  AgregarNovedad(10, 1, "2024-02-15");
  AgregarNovedad(10, 2, "2026-02-15");  // of a later year: left out
  // Sheet 3: stored rows ending two years back.
  AgregarBien({.codigo = 11, .compra = "2022-07-01"});
  AgregarGuardada({.codigo = 11, .periodo = 2022, .idControl = 3});
  AgregarGuardada({.codigo = 11, .periodo = 2023, .costo = "1000", .depAcumulada = "360", .idControl = 4});
  // Sheet 4: bought this year.
  AgregarBien({.codigo = 12, .compra = "2025-03-01"});
  // Sheet 5: written off this year, its stored rows only.
  AgregarBien({.codigo = 13, .compra = "2023-01-20", .baja = "2025-06-30"});
  AgregarGuardada({.codigo = 13, .periodo = 2023});
  AgregarGuardada({.codigo = 13, .periodo = 2024});
  // Sheet 6: written off with nothing stored; sheet 7: its improvement, no record.
  AgregarBien({.codigo = 14, .compra = "2023-01-20", .baja = "2025-01-15"});
  AgregarNovedad(14, 1, "2024-03-01");
  // Written off after the current year: in service.
  AgregarBien({.codigo = 16, .compra = "2025-01-10", .baja = "2026-01-10"});
  // Of a later year: left out.
  AgregarBien({.codigo = 15, .compra = "2026-01-10"});
  // Sheet 9: another account comes after.
  AgregarBien({.codigo = 5, .cuenta = "1.5.02", .compra = "2025-12-01"});

  Armar();

  EXPECT_EQ(cajas.IdDesde, QStringLiteral("1"));
  EXPECT_EQ(cajas.IdHasta, QStringLiteral("9999999"));
  EXPECT_EQ(planilla.CantidadPlanillas, 9);
  EXPECT_EQ(Resumen(), (QStringList{
                           "1:2022/1/1/0", "1:2023/2/1/0", "1:2024/3/1/0", "1:2025/4/1.25/0",
                           "2:2024/1/1/0", "2:2025/2/1.25/0",
                           "3:2022/1/1/-1", "3:2023/2/1/-1", "3:2024/3/1/0", "3:2025/4/1.25/0",
                           "4:2025/1/1.1364/0",
                           "5:2023/1/1/-1", "5:2024/2/1/-1",
                           "6:2025//1.00/0",
                           "8:2025/1/1.25/0",
                           "9:2025/1/1/0",
                       }));
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  EXPECT_EQ(Progreso::Ventana(), nullptr);

  const QList<RegPlanilla> rs = Registros();
  // Stored rows keep their own figures and control; the new rows after them start
  // from the last one.
  EXPECT_EQ(rs[7].Recortado(R::DEP_ACUMULADA), QStringLiteral("360"));
  EXPECT_EQ(rs[7].Recortado(R::IDCONTROL), QStringLiteral("4"));
  EXPECT_EQ(rs[7].Texto(R::Cant_Meses), QStringLiteral("12  "));
  EXPECT_EQ(rs[8].Recortado(R::COSTO), QStringLiteral("1000.00"));
  // An improvement's sheet: its own cost, date and year, the asset's accounts.
  EXPECT_EQ(rs[4].Recortado(R::ID), QStringLiteral("1"));
  EXPECT_EQ(rs[4].Recortado(R::Fecha_Compra), QStringLiteral("15/02/2024"));
  EXPECT_EQ(rs[4].Recortado(R::Valor_RecuperoOriginal), QStringLiteral("0.0"));
  EXPECT_EQ(rs[4].Recortado(R::PORCENTAJE_DEP), QStringLiteral("10.00"));
  EXPECT_EQ(rs[4].Recortado(R::Cuenta_Ejercicio), QStringLiteral("5.2.01"));
  // Written off after the year's end: in service, with its date.
  EXPECT_EQ(rs[14].Recortado(R::DadoDeBaja), QStringLiteral("0"));
  EXPECT_EQ(rs[14].Recortado(R::Fecha_Baja), QStringLiteral("10/01/2026"));
  EXPECT_EQ(rs[11].Recortado(R::DadoDeBaja), QStringLiteral("-1"));

  // The written-off asset's single row, never recalculated, byte for byte.
  Renglon baja;
  baja.nro = "6";
  baja.periodos = "";
  baja.codigo = "14";
  baja.id = "";
  baja.cuenta = "1.5.01";
  baja.ctaEjercicio = "5.2.01";
  baja.ctaAcumulada = "1.5.99";
  baja.meses = "12";
  baja.ejercicio = "2025";
  baja.periodoCompra = "2023";
  baja.fechaCompra = "20/01/2023";
  baja.fechaCierre = "31/12/2025";
  baja.costo = "1000";
  baja.importe = "1000";
  baja.vidaUtil = "5";
  baja.coef = "1.00";
  baja.recupero = "100";
  baja.recuperoOriginal = "100";
  baja.porcentaje = "20";
  baja.grabado = "0";
  baja.dadoDeBaja = "-1";
  baja.fechaBaja = "15/01/2025";
  EXPECT_EQ(QString::fromLatin1(rs[13].Bytes()), QString::fromLatin1(ARegistro(baja).Bytes()));

  // Sheet 1 on show; the saved-rows line runs code and number together.
  EXPECT_EQ(planilla.Encabezado().lblPagina, QStringLiteral("1"));
  EXPECT_TRUE(lineas.contains(QStringLiteral("Obteniendo Datos guardados (Código 110 )")));
  EXPECT_TRUE(lineas.contains(QStringLiteral("Obteniendo Novedades (Código 10 - ID 1)")));
}

TEST_F(GeneracionPlanillasTest, SinBienesEnElRangoLoDiceYNoDejaArchivo) {
  AniosEIndices();
  AgregarBien({.codigo = 10, .compra = "2022-05-10"});
  cajas.IdDesde = QStringLiteral("20");
  cajas.IdHasta = QStringLiteral("30");
  Armar();
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.LastText(), QStringLiteral("No Hay datos para generar con esos parametros"));
  EXPECT_EQ(mensajes.shown.last().style, vb::Critical | vb::OKOnly);
  EXPECT_EQ(planilla.CantidadPlanillas, 0);
  EXPECT_TRUE(planilla.ArchivoPlanillas.isEmpty());
  EXPECT_TRUE(ArchivosDeHojas().isEmpty());
  EXPECT_EQ(Progreso::Ventana(), nullptr);
  EXPECT_EQ(cajas.IdDesde, QStringLiteral("20"));
}

TEST_F(GeneracionPlanillasTest, UnaNuevaGeneracionBorraElArchivoAnterior) {
  AniosEIndices();
  AgregarBien({.codigo = 10, .compra = "2022-05-10"});
  Armar();
  Armar();
  EXPECT_EQ(ArchivosDeHojas(), QStringList{QFileInfo(planilla.ArchivoPlanillas).fileName()});
}

// The second sheet's asset passes its depreciable amount in 2024: cut there, blanked
// after, and the file holds consistent figures without anyone paging to it.
TEST_F(GeneracionPlanillasTest, UnTopeEnUnaHojaPosteriorQuedaCoherenteEnElArchivo) {
  Ejercicios(2022, 2025);
  for (int y = 2022; y <= 2025; ++y) Indice(y, 12, 100);
  CuentaDeBienes(QStringLiteral("1.5.01"), QStringLiteral("1"));
  AgregarBien({.codigo = 1, .compra = "2025-01-10"});
  AgregarBien({.codigo = 2, .compra = "2022-01-10", .porcentaje = "40", .recupero = "0"});

  Armar();
  ASSERT_EQ(planilla.CantidadPlanillas, 2);
  EXPECT_EQ(planilla.Encabezado().lblPagina, QStringLiteral("1"));
  const QList<RegPlanilla> rs = Registros();
  ASSERT_EQ(rs.size(), 5);
  QStringList cifras;
  for (int i = 1; i < rs.size(); ++i)
    cifras << QStringList{rs[i].Recortado(R::DEP_EJERCICIO), rs[i].Recortado(R::DEP_AJUSTADA),
                          rs[i].Recortado(R::DEP_ACUMULADA), rs[i].Recortado(R::Topeado), rs[i].Recortado(R::Blanqueado)}
                   .join(u' ');
  EXPECT_EQ(cifras, (QStringList{"400.00 0.00 400.00 0 0", "400.00 400.00 800.00 0 0",
                                 "200.00 800.00 1000.00 -1 0", "0.00 1000.00 1000.00 0 -1"}));

  // Paging through every sheet finds the file as it is.
  const QByteArray antes = BytesDelArchivo();
  for (int n = 1; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
  EXPECT_EQ(BytesDelArchivo(), antes);
}

TEST_F(GeneracionPlanillasTest, UnaFallaAMitadNoDejaHojasNiVentana) {
  AniosEIndices();
  // A company file whose stored rows may lack their months (another engine's table).
  QString ddl = Leer(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'MV_CALCULO_BIENES'")).toString();
  ddl.replace(QStringLiteral("COLLATE TEXTO NOT NULL"), QStringLiteral("COLLATE TEXTO"));
  Ejecutar(QStringLiteral("DROP TABLE MV_CALCULO_BIENES"));
  Ejecutar(ddl);
  AgregarBien({.codigo = 10, .compra = "2022-05-10"});
  AgregarBien({.codigo = 11, .compra = "2022-05-10"});
  AgregarGuardada({.codigo = 11, .periodo = 2022, .meses = nullptr});

  Armar();
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraPlanillas"))) << mensajes.LastText().toStdString();
  EXPECT_EQ(Progreso::Ventana(), nullptr);
  EXPECT_EQ(planilla.CantidadPlanillas, 0);
  EXPECT_EQ(planilla.CantidadFilas(), 0);
  EXPECT_TRUE(planilla.ArchivoPlanillas.isEmpty());
  EXPECT_TRUE(ArchivosDeHojas().isEmpty());
}

}  // namespace
