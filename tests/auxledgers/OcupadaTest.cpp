// Test kind: database
// Each work-table builder while another workstation holds the embedded file's write
// lock: the wait ends in the program's busy box, never in an error box or an error
// that escapes; Cancel leaves the user's rows as they were and Retry, once the
// other writer is done, runs the build to its end.
#include "CentrosCostoFixture.h"
#include "Mayores.h"
#include "data/BaseOcupada.h"
#include "data/Transaccion.h"
#include "platform/ui/Progreso.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace {

// Answers the busy box with Retry, after the other writer ended its work.
class OcupadaHastaQueTermine : public ScriptedMessageService {
 public:
  std::function<void()> terminar;
  int Mostrar(const CajaMensaje& caja) override {
    const int respuesta = ScriptedMessageService::Mostrar(caja);
    if (caja.prompt != BaseOcupada::Texto() || !terminar) return respuesta;
    std::exchange(terminar, nullptr)();
    return vb::Retry;
  }
};

}  // namespace

class OcupadaTest : public CentrosCostoFixture {
 protected:
  void SetUp() override {
    CentrosCostoFixture::SetUp();
    gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
    Agregar(centros::Linea{QStringLiteral("1"), QDate(2025, 3, 10), QStringLiteral("1101"), QStringLiteral("10")});
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    for (const char* tabla : {"AUX_MAYORES", "AUX_SALDOSMENSUALES", "AUX_SUBDIARIOS"})
      Sql(QStringLiteral("INSERT INTO %1 (Usuario) VALUES ('ana')").arg(QLatin1String(tabla)));
  }
  long Cuantas(const char* tabla) {
    return Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Usuario = 'ana'").arg(QLatin1String(tabla))).toInt();
  }
  // The user's rows, every column, as one text.
  QString Huella(const char* tabla) {
    QSqlQuery q(base->Db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE Usuario = 'ana' ORDER BY ID").arg(QLatin1String(tabla))));
    QStringList filas;
    while (q.next()) {
      QStringList f;
      for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
      filas << f.join(QLatin1Char('|'));
    }
    return filas.join(QLatin1Char('\n'));
  }
  int CajasOcupada(const ScriptedMessageService& m) const {
    int n = 0;
    for (const auto& s : m.shown) n += s.text == BaseOcupada::Texto() ? 1 : 0;
    return n;
  }
};

TEST_F(OcupadaTest, CadaArmadorEsperaAOtroEscritorConElAvisoDeOcupada) {
  const struct {
    const char* nombre;
    const char* tabla;
    std::function<void()> correr;
    long filas;  // the user's rows after a whole run
  } casos[] = {
      {"general ledger", "AUX_MAYORES",
       [] {
         QStringList centros;
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")), centros);
       },
       2},
      {"trial balance", "AUX_MAYORES",
       [] {
         QStringList centros;
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), false), centros);
       },
       1},
      {"cost-centre ledger", "AUX_MAYORES",
       [] {
         QStringList centros{QStringLiteral("1")};
         Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), true, true), centros);
       },
       1},
      {"monthly balances", "AUX_SALDOSMENSUALES",
       [] { Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("03/2025"), QStringLiteral("03/2025"), false); },
       0},
      {"subledger journal", "AUX_SUBDIARIOS",
       [] {
         QString desde = QStringLiteral("01/03/2025"), hasta = QStringLiteral("31/03/2025");
         Mayores().GeneraAuxiliarSubdiarios(desde, hasta, QStringLiteral("VT"));
       },
       1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ado::Connection otro;
    otro.Open(base->ConnectionString());
    otro.BeginTrans();
    otro.Execute(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA2) VALUES (99, 1)"));

    // Cancel: the user's earlier table as it was, no error box, and word that
    // nothing was written.
    const long antes = Cuantas(c.tabla);
    const QString huella = Huella(c.tabla);
    ASSERT_GT(antes, 0);
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({vb::Cancel});
    EXPECT_NO_THROW(c.correr());
    EXPECT_EQ(CajasOcupada(mensajes), 1);
    for (const auto& s : mensajes.shown) EXPECT_FALSE(s.text.contains(QStringLiteral("Rutina:"))) << s.text.toStdString();
    EXPECT_EQ(mensajes.LastText(), Transaccion::TextoNadaGrabado());
    EXPECT_EQ(Cuantas(c.tabla), antes);
    EXPECT_EQ(Huella(c.tabla), huella);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);

    // Retry once the other writer is done: the build runs to its end.
    OcupadaHastaQueTermine m;
    m.terminar = [&] { otro.RollbackTrans(); };
    SetMessageService(&m);
    EXPECT_NO_THROW(c.correr());
    SetMessageService(&mensajes);
    EXPECT_EQ(CajasOcupada(m), 1);
    for (const auto& s : m.shown) EXPECT_FALSE(s.text.contains(QStringLiteral("Rutina:"))) << s.text.toStdString();
    EXPECT_EQ(Cuantas(c.tabla), c.filas);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    if (QLatin1String(c.tabla) != QLatin1String("AUX_SUBDIARIOS")) {
      EXPECT_TRUE(Mayores().AuxiliarCompleto(QString::fromLatin1(c.tabla)));
    }
  }
}
