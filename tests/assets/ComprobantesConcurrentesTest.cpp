// Test kind: process
// Two workstations posting and annulling at once on one company file: this test
// process and a second one (this executable started again on the disabled case
// below), both posting from the same proposed voucher number. No voucher is shared
// by two entries and the counter ends one past the highest number used.
#include "assets/AnularControl.h"
#include "assets/ContabilizacionPlanilla.h"

#include "AsientosFixture.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

const char* const kBase = "VELMAR_OTRA_ESTACION_BASE";
const char* const kHoja = "VELMAR_OTRA_ESTACION_HOJA";
constexpr int kVueltas = 12;

// A database held by the other workstation is waited for, as a user would answer
// Retry; every other box takes its default answer.
class Reintentar : public ScriptedMessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    const int r = ScriptedMessageService::Mostrar(caja);
    return caja.title == QLatin1String("Base de datos ocupada") ? vb::Retry : r;
  }
};

// What one workstation does: it posts the sheet again and again from the proposal
// "00000100", and annuls every other posting it made.
void Trabajar(const QString& hoja, Lbc_Asiento& asiento, const QString& quien) {
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    SCOPED_TRACE(vuelta);
    CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
    Resumen resumen;
    ASSERT_TRUE(ContabilizacionPlanilla::GeneraAsientos(hoja, cajas, asiento, 0, &resumen)) << quien.toStdString();
    ASSERT_EQ(resumen.asientos, 3);
    if (vuelta % 2 == 0) continue;
    ado::Recordset rs = gDB().gCnn.Execute(
        QStringLiteral("SELECT ID FROM CONTROL_MV_CALCULO WHERE PERIODO = '2025' AND MES_OPERATIVO = 12 AND "
                       "\"NUMERO ASIENTO\" = ?"),
        {Variant(resumen.primerAsiento)});
    ASSERT_FALSE(rs.Eof());
    QString id = rs.Value(QStringLiteral("ID")).ToString();
    rs.Close();
    ASSERT_TRUE(AnularControl::Anular_Control(id, asiento)) << quien.toStdString();
  }
}

class ComprobantesConcurrentesTest : public AsientosFixture {};

TEST_F(ComprobantesConcurrentesTest, DosPuestosQueContabilizanYAnulanNuncaCompartenComprobante) {
  Reintentar reintentar;
  SetMessageService(&reintentar);
  const QString hoja = Escribir(UnBien());

  QProcess otra;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QString::fromLatin1(kBase), base->Path());
  entorno.insert(QString::fromLatin1(kHoja), hoja);
  otra.setProcessEnvironment(entorno);
  otra.setProcessChannelMode(QProcess::MergedChannels);
  otra.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=OtraEstacion.DISABLED_ContabilizaYAnulaEnElArchivoCompartido"),
              QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(otra.waitForStarted(-1));
  Trabajar(hoja, *asiento, QStringLiteral("esta estación"));
  otra.waitForFinished(-1);
  const QString salida = QString::fromLocal8Bit(otra.readAll());
  ASSERT_EQ(otra.exitStatus(), QProcess::NormalExit) << salida.toStdString();
  ASSERT_EQ(otra.exitCode(), 0) << salida.toStdString();
  ASSERT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();

  // Both stations posted 12 times (3 entries each) and reversed 6 postings each.
  EXPECT_EQ(Filas("SELECT COUNT(DISTINCT \"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE TRIM(TC) = 'AS'"),
            QStringList{QString::number(2 * (3 * kVueltas + 3 * kVueltas / 2))});
  EXPECT_EQ(Filas("SELECT TRIM(TC), SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE TRIM(TC) = 'AS' "
                  "GROUP BY TRIM(TC), SUCURSAL, NUMERO, LETRA HAVING COUNT(DISTINCT \"NUMERO ASIENTO\") > 1"),
            QStringList{});
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TRIM(TC) = 'AS' GROUP BY \"NUMERO ASIENTO\" "
                  "HAVING COUNT(*) <> 2"),
            QStringList{});
  const QStringList mayor = Filas("SELECT MAX(NUMERO) FROM MV_ASIENTOS WHERE TRIM(TC) = 'AS'");
  ASSERT_EQ(mayor.size(), 1);
  EXPECT_EQ(Contador(), QString::number(mayor.first().toLongLong() + 1));
  EXPECT_EQ(Filas("SELECT COUNT(DISTINCT NUMERO) FROM MV_ASIENTOS WHERE TRIM(TC) = 'AS'"),
            QStringList{QString::number(2 * (3 * kVueltas + 3 * kVueltas / 2))});
  SetMessageService(&mensajes);
}

// The second workstation; run only by the case above, on the file it names.
TEST(OtraEstacion, DISABLED_ContabilizaYAnulaEnElArchivoCompartido) {
  const QString archivo = qEnvironmentVariable(kBase);
  const QString hoja = qEnvironmentVariable(kHoja);
  ASSERT_FALSE(archivo.isEmpty());
  Reintentar reintentar;
  SetMessageService(&reintentar);
  vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  DB_Dll::TerminarPrograma = [] {};
  gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, true);
  ASSERT_TRUE(gDB().gOpenFlag);
  KTStuffContable::gPeriodo = QStringLiteral("2025");
  KTStuffContable::gUsuarioSesion = QStringLiteral("LUIS");
  KTStuffContable::gUNegocio = QStringLiteral("   1");
  Lbc_Asiento asiento;
  Trabajar(hoja, asiento, QStringLiteral("la otra estación"));
  gDB().gCnn.Close();
}

}  // namespace
