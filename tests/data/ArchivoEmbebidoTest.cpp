// Test kind: database
// The embedded file shared by several workstations: a reader is never stopped by a
// writer, a second writer is told the database is busy (never that the connection
// was lost), a save whose connection was lost is not resumed after the reconnect,
// and a file that cannot be the company's database is said so once, when opened.
#include "BaseDatosPrueba.h"

#include "data/BaseOcupada.h"
#include "data/Transaccion.h"
#include "platform/util/Procedimiento.h"

namespace {

// Answers the busy box with Retry once, after the other user's work ended.
class OcupadaHastaQueTermine : public ScriptedMessageService {
 public:
  std::function<void()> terminar;
  int Mostrar(const CajaMensaje& caja) override {
    if (caja.prompt == BaseOcupada::Texto() && terminar) {
      terminar();
      terminar = nullptr;
      ScriptedMessageService::Mostrar(caja);
      return vb::Retry;
    }
    return ScriptedMessageService::Mostrar(caja);
  }
};

class ArchivoEmbebido : public BaseDatosPrueba {
 protected:
  long Cuentas(ado::Connection& cn) {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"));
    return static_cast<long>(rs(0).Value().ToLong());
  }
  // One save through the guard on the program's connection: false when undone.
  bool Grabar() {
    Procedimiento p(QStringLiteral("Grabar"));
    auto t = Transaccion::Abrir(gDB().gCnn, p);
    if (!t) return false;
    t->Paso(p, [&] {
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9991', 'Nueva')"));
    });
    return t->Confirmar();
  }
};

TEST_F(ArchivoEmbebido, UnLectorLeeMientrasOtroEscribeYUnSegundoEscritorSabeQueLaBaseEstaOcupada) {
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
  const long antes = Cuentas(gDB().gCnn);
  ado::Connection otro;
  otro.Open(base->ConnectionString());
  otro.BeginTrans();
  otro.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9990', 'Del otro')"));

  // The reader is not stopped, and sees what was committed.
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS"), rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), antes);
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // The second writer is told, and Cancel leaves nothing half done.
  mensajes.answers.enqueue(vb::Cancel);
  EXPECT_FALSE(Grabar());
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, BaseOcupada::Texto());
  EXPECT_EQ(mensajes.shown[0].style, vb::RetryCancel + vb::Exclamation);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_EQ(finesPedidos, 0);

  // Retry once the other user's work is over: the save goes through.
  OcupadaHastaQueTermine m;
  m.terminar = [&] { otro.CommitTrans(); };
  SetMessageService(&m);
  EXPECT_TRUE(Grabar());
  SetMessageService(&mensajes);
  ASSERT_EQ(m.shown.size(), 1);
  EXPECT_EQ(Cuentas(gDB().gCnn), antes + 2);

  EXPECT_TRUE(gDB().gOpenFlag);
}

TEST_F(ArchivoEmbebido, UnaGrabacionCuyaConexionSePerdioNoSigueTrasReconectar) {
  const long antes = Cuentas(gDB().gCnn);
  Procedimiento p(QStringLiteral("Grabar"));
  {
    auto t = Transaccion::Abrir(gDB().gCnn, p);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Paso(p, [&] {
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9991', 'Antes')"));
    }));
    gDB().gCnn.SimularPerdida();
    ado::Recordset rs;
    // The save the query belonged to is over: no reconnect under it, no retry offered.
    EXPECT_FALSE(t->Paso(p, [&] { gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs, nullptr, 2, 3); }));
    EXPECT_FALSE(t->Paso(p, [&] {
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9992', 'Despues')"));
    }));
    EXPECT_FALSE(t->Confirmar());
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  // The next query, outside the save, finds the database again.
  mensajes.answers.enqueue(vb::Retry);
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
  EXPECT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(Cuentas(gDB().gCnn), antes);
}

TEST_F(ArchivoEmbebido, UnArchivoVacioOSoloLecturaSeDiceAlAbrir) {
  ResetGlobalDB();
  const QString vacio = carpeta.filePath(QStringLiteral("vacia.db"));
  QFile(vacio).open(QIODevice::WriteOnly);
  struct Caso {
    QString cadena;
    bool abre;
    const char* titulo;
  } casos[] = {
      {QStringLiteral("Provider=SQLOLEDB;Data Source=") + vacio, false, "Base de datos vacía"},
      {base->ConnectionString() + QStringLiteral(";Mode=Read"), true, "Base de datos de solo lectura"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    ResetGlobalDB();
    mensajes.shown.clear();
    gDB().OpenServerADODB(false, 3, c.cadena, true, true);
    EXPECT_EQ(gDB().gOpenFlag, c.abre);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QString::fromUtf8(c.titulo));
  }
  EXPECT_EQ(QFileInfo(vacio).size(), 0);  // left as it was found
  // Read-only: reads work, a save is refused and undone.
  EXPECT_NO_THROW(Cuentas(gDB().gCnn));
  mensajes.shown.clear();
  EXPECT_FALSE(Grabar());
  EXPECT_FALSE(mensajes.shown.isEmpty());
}

}  // namespace
