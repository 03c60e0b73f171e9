// Test kind: process
// One login on two workstations: two processes on one embedded file build the same
// user's work table, the second starting 0, 200 or 400 ms after the first. Whatever
// the timing, the table ends equal to one lone run's, row for row and in the same
// order, and is marked complete. The second workstation is this test executable
// run again on OtroPuestoDelMismoUsuario.Corre, told the file and the builder through the
// environment.
#include "Mayores.h"
#include "accounting/ContableFixture.h"
#include "data/BaseOcupada.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

namespace {

constexpr char kCadena[] = "VELMAR_DOS_PUESTOS_CADENA";
constexpr char kObra[] = "VELMAR_DOS_PUESTOS_OBRA";
const QString kUsuario = QStringLiteral("ana");

struct Obra {
  const char* nombre;
  const char* tabla;
  std::function<void()> correr;
};

const std::vector<Obra>& Obras() {
  static const std::vector<Obra> obras{
      {"mayor", "AUX_MAYORES",
       [] {
         QStringList centros;
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")), centros);
       }},
      {"balance", "AUX_MAYORES",
       [] {
         QStringList centros;
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), false), centros);
       }},
      {"centros", "AUX_MAYORES",
       [] {
         QStringList centros{QStringLiteral("ADM"), QStringLiteral("COM")};
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), true, true), centros);
       }},
      {"mensuales", "AUX_SALDOSMENSUALES",
       [] { Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("01/2025"), QStringLiteral("12/2025"), false); }},
  };
  return obras;
}

const Obra* Buscar(const QString& nombre) {
  for (const Obra& o : Obras())
    if (nombre == QLatin1String(o.nombre)) return &o;
  return nullptr;
}

// The second workstation's user waits on the first: every busy box is answered
// Retry; any other box is kept to be reported.
class EsperaAlOtro : public ScriptedMessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    if (caja.prompt == BaseOcupada::Texto()) return vb::Retry;
    return ScriptedMessageService::Mostrar(caja);
  }
};

class DosPuestos : public ContableFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ContableFixture::SetUp());
    // Every journal line of the demo company has a cost-centre line of its own.
    Sql(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], Secuencia, "
                       "Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) SELECT CASE WHEN ID % 3 = 0 THEN 'COM' ELSE "
                       "'ADM' END, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, MES_OPERATIVO, "
                       "[DEBE-HABER], IMPORTE FROM MV_ASIENTOS WHERE ESRESUMEN = 0"));
    // And every account of the chart is subject to inflation adjustment, the
    // previous fiscal year's closing known.
    Sql(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 1"));
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31), true);
    gContable().gUsuarioLogeado = kUsuario;
  }

  // The user's rows in the order they were written, every column but the
  // identity, each value with its type.
  QStringList Volcado(const QString& tabla) {
    QStringList filas;
    ado::Recordset rs =
        Cn().Execute(QStringLiteral("SELECT * FROM %1 WHERE Usuario = ? ORDER BY ID").arg(tabla), {Variant(kUsuario)});
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int i = 0; i < rs.Fields().Count(); ++i) {
        const ado::Field c = rs.Fields().Item(i);
        if (c.Name().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
        const Variant v = c.Value();
        f << (v.IsNull() ? QStringLiteral("<null>") : QString::number(static_cast<int>(v.Type())) + QLatin1Char(':') + v.ToString());
      }
      filas << f.join(QLatin1Char('|'));
    }
    return filas;
  }

  // What a run cut short left: a stray row of the user, and the run marked begun.
  void Cortada(const QString& tabla) {
    Cn().Execute(QStringLiteral("DELETE FROM %1 WHERE Usuario = ?").arg(tabla), {Variant(kUsuario)});
    Cn().Execute(QStringLiteral("INSERT INTO %1 (Usuario, Cuenta) VALUES (?, 'X')").arg(tabla), {Variant(kUsuario)});
    Cn().Execute(QStringLiteral("UPDATE AUX_CORRIDAS SET Completa = 0 WHERE Tabla = ? AND Usuario = ?"),
                 {Variant(tabla), Variant(kUsuario)});
  }

  std::unique_ptr<QProcess> Puesto(const Obra& obra) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kCadena), base->ConnectionString());
    entorno.insert(QString::fromLatin1(kObra), QString::fromLatin1(obra.nombre));
    p->setProcessEnvironment(entorno);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtroPuestoDelMismoUsuario.Corre")});
    return p;
  }
};

TEST_F(DosPuestos, LaMismaTablaDelMismoUsuarioDesdeDosPuestosQuedaComoUnaSolaCorrida) {
  for (const Obra& obra : Obras()) {
    SCOPED_TRACE(obra.nombre);
    const QString tabla = QString::fromLatin1(obra.tabla);
    obra.correr();
    const QStringList sola = Volcado(tabla);
    QStringList cajas;
    for (const auto& c : mensajes.shown) cajas << c.text;
    ASSERT_FALSE(sola.isEmpty()) << cajas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Mayores().AuxiliarCompleto(tabla));
    for (const int demora : {0, 200, 400}) {
      for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(QStringLiteral("%1 ms, vuelta %2").arg(demora).arg(vuelta).toStdString());
        Cortada(tabla);
        const std::unique_ptr<QProcess> primero = Puesto(obra);
        ASSERT_TRUE(primero->waitForStarted());
        QThread::msleep(static_cast<unsigned long>(demora));
        const std::unique_ptr<QProcess> segundo = Puesto(obra);
        ASSERT_TRUE(segundo->waitForStarted());
        for (QProcess* p : {primero.get(), segundo.get()}) {
          ASSERT_TRUE(p->waitForFinished(600000));
          EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
          EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
        const QStringList juntas = Volcado(tabla);
        EXPECT_EQ(juntas.size(), sola.size());
        if (juntas != sola) {
          qsizetype i = 0;
          while (i < juntas.size() && i < sola.size() && juntas[i] == sola[i]) ++i;
          ADD_FAILURE() << "the rows differ from a lone run's from row " << i;
        }
        mensajes.shown.clear();
        EXPECT_TRUE(Mayores().AuxiliarCompleto(tabla)) << mensajes.LastText().toStdString();
      }
    }
  }
}

// The second workstation: runs the builder it was told on the file it was told,
// as user "ana", and fails on any box but the busy one.
TEST(OtroPuestoDelMismoUsuario, Corre) {
  const QString cadena = qEnvironmentVariable(kCadena);
  if (cadena.isEmpty()) GTEST_SKIP() << "run by DosPuestos as the other workstation";
  const Obra* obra = Buscar(qEnvironmentVariable(kObra));
  ASSERT_NE(obra, nullptr);
  QTemporaryDir carpeta;
  DB_Dll::CarpetaPrograma = [&carpeta] { return carpeta.path(); };
  DB_Dll::TerminarPrograma = [] {};
  EsperaAlOtro mensajes;
  SetMessageService(&mensajes);
  gDB().OpenServerADODB(false, 3, cadena, true, true);
  ASSERT_TRUE(gDB().gOpenFlag);
  KTStuffContable::gPeriodo = QStringLiteral("2025");
  gContable().gUsuarioLogeado = kUsuario;
  obra->correr();
  for (const auto& s : mensajes.shown) ADD_FAILURE() << s.title.toStdString() << ": " << s.text.toStdString();
  gDB().gCnn.Close();
  SetMessageService(nullptr);
}

}  // namespace
