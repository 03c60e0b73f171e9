// Test kind: screen
// Every statement of the purge and of a received batch's annulment refused in turn,
// each answer of the error box given. The purge goes table by table, each step whole
// or not at all: a refusal stops it with the earlier tables purged and says where.
// The annulment is whole or nothing.
#include "PurgasFixture.h"
#include "data/DB_Dll.h"
#include "platform/ado/Engine.h"
#include "platform/util/EstadoPrograma.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"
#include "support/Barrido.h"
#include "support/Fixtures.h"
#include "support/MovimientosDepurables.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

using depurables::kTablas;

const QString kExito = QStringLiteral("El proceso finalizó con éxito!!!");

class BarridoPurges : public PurgasFixture {
 protected:
  void Fresco() {
    EstadoPrograma::RestablecerTodo();
    AppFixture::SetUp();
    Conectar();
    fixtures::SoloEjercicioActual(gDB().gCnn);
    // Only the test lines stay in the journal, so every picture is small.
    Sql("DELETE FROM MV_ASIENTOS");
  }
  void Stock(const QString& fecha, const QString& articulo, const QString& deposito, double cantidad) {
    Sql("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, "
        "IDDEPOSITO, ANULADO) VALUES ('RE', '000100000001R', 1, ?, ?, 'Articulo', 'UN', ?, ?, 0)",
        {fecha, articulo, cantidad, deposito});
  }
  // A closed year 2024 and rows on both sides of its end in every table of the purge.
  void Movimientos() {
    Sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, \"Fecha Desde\", \"fecha hasta\", CERRADO, CANCELACION, CIERRE) "
        "VALUES (2024, 'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00', 1, 0, 0)");
    Sql("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION) VALUES ('  SI', 'Saldo inicial')");
    Linea("15/06/2024", 901, 1, "00000001");
    Linea("15/06/2024", 901, 2, "00000002");
    Linea("02/01/2025", 991, 1, "00000991");
    ComprobantesAmbosLados(QStringLiteral("30/12/2024"));
    Stock("10/05/2024", "A1", "1", 10);
    Stock("11/05/2024", "A2", "1", 5);
    Stock("05/01/2025", "A1", "1", 7);
  }
  // A trigger on the program's own handle (no transaction is open between runs).
  void Disparador(const QString& sql) {
    QSqlQuery q(gDB().gCnn.Database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << q.lastError().text().toStdString();
    gDB().gCnn.GetEngine().ForgetStatements();
  }
  void Depurar() {
    dep->txtFields->setEditText(QStringLiteral("2024"));
    dep->CmdAceptar->click();
  }

  std::unique_ptr<FrmDep> dep;
  std::unique_ptr<FrmTransmisiones> recepciones;
  void TearDown() override {
    dep.reset();
    recepciones.reset();
  }
};

TEST_F(BarridoPurges, DepuracionPorEjercicio) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  // Built once; each run starts from a copy of it.
  std::unique_ptr<Barrido::Copia> copia;
  e.preparar = [&] {
    dep.reset();
    if (!copia) {
      Fresco();
      Movimientos();
      copia = std::make_unique<Barrido::Copia>(gDB().gCnn);
    } else {
      copia->Restaurar(gDB().gCnn);
    }
    dep = std::make_unique<FrmDep>();
    mensajes_.shown.clear();
  };
  e.grabar = [&] { Depurar(); };
  e.responder = [](const QString&, int estilo) {
    return (estilo & 7) == vb::YesNo ? int(vb::Yes) : (estilo & 7) == vb::AbortRetryIgnore ? int(vb::Abort) : int(vb::OK);
  };
  e.textoExito = kExito;
  // Run again after it stopped past the stock step, the purge sums its own opening
  // rows once more under the next voucher number: the same balances, another number.
  e.variables = {QStringLiteral("V_MV_STOCK.ID"), QStringLiteral("V_MV_STOCK.IDCOMPROBANTE")};
  // Stopped at each table: the earlier ones purged, that one and the later ones as
  // they were.
  for (const QString& tabla : kTablas)
    e.etapas.push_back({QStringLiteral("stopped at ") + tabla,
                        [this, tabla] {
                          Disparador(QStringLiteral("CREATE TRIGGER NO_BORRAR BEFORE DELETE ON %1 "
                                                    "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END").arg(tabla));
                          mensajes_.answers.clear();
                          mensajes_.answers << vb::Yes << vb::Abort;
                          Depurar();
                          Disparador(QStringLiteral("DROP TRIGGER NO_BORRAR"));
                        },
                        false,
                        QStringLiteral("Atención, la depuración se detuvo en la tabla ") + tabla +
                            QStringLiteral(", que quedó como estaba. Los pasos siguientes no se ejecutaron!!!")});
  Barrido::Recorrer(e);
}

TEST_F(BarridoPurges, AnulacionDeRecepcion) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] {
    recepciones.reset();
    Fresco();
    for (int id : {9, 10})
      Sql("INSERT INTO TESTIGO_RECEPCION (ID, Fecha_Hora, Usuario, Archivo, Registros_Leidos, Registros_Ignorados, "
          "Total_Lineas, ANULADA) VALUES (?, '01/02/2025 10:00:00', 'ADMIN', 'a.txt', 3, 0, 3, 0)",
          {id});
    for (int s = 1; s <= 3; ++s) Linea("03/02/2025", 801, s, "00000123", 9);
    Linea("03/02/2025", 802, 1, "00000200", 10);
    recepciones = std::make_unique<FrmTransmisiones>();
    mensajes_.shown.clear();
  };
  e.grabar = [&] {
    QTreeWidgetItem* i = recepciones->ListView1->topLevelItem(0);
    recepciones->ListView1->setCurrentItem(i);
    recepciones->ListView1_ItemClick(i);
    recepciones->CmdAnular->click();
  };
  e.responder = [](const QString&, int estilo) {
    return (estilo & 7) == vb::YesNo ? int(vb::Yes) : (estilo & 7) == vb::AbortRetryIgnore ? int(vb::Abort) : int(vb::OK);
  };
  Barrido::Recorrer(e);
}

}  // namespace
