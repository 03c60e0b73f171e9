// Test kind: database
// Statement batches: the INSERT built from (column, value) pairs, its values bound,
// and a list of statements written whole or not at all, on the embedded file and
// through ODBC; a refused batch leaves its record in AUX_ERR and tells the user.
#include "support/AppFixture.h"
#include "support/OtroPuesto.h"

#include "app/KTStuffContable.h"
#include "data/Transaccion.h"
#include "platform/ado/AdoPaths.h"

using namespace KTStuffContable;

namespace {

const QString kTexto = QStringLiteral("O'Brien; DROP TABLE T_LOTE_TX; --x");
const QString kAviso = QStringLiteral("Aviso al Operador!");

void Responder(ScriptedMessageService& m, const QList<int>& respuestas) {
  m.answers.clear();
  for (int r : respuestas) m.answers.enqueue(r);
}

// One INSERT of the test table, built as a caller builds it.
SentenciaLote Fila(int n, const QString& texto, const QString& importe) {
  AgregarCampoValor(QStringLiteral("N"), QString::number(n), QStringLiteral("@"), true);
  AgregarCampoValor(QStringLiteral("TEXTO"), texto, QStringLiteral("'"), false);
  AgregarCampoValor(QStringLiteral("IMPORTE"), importe, QStringLiteral("@"), false);
  SentenciaLote s{QStringLiteral("INSERT INTO T_LOTE_TX "), {}};
  ArmarInsert(s, gCamposInsert, true);
  return s;
}

class LotesTransaccionTest : public AppFixture, public ::testing::WithParamInterface<adotest::Path> {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo_ = carpeta_ + "VELMAR.db";
    gDB().gCnn.Execute("CREATE TABLE T_LOTE_TX (N INT PRIMARY KEY, TEXTO VARCHAR(60), IMPORTE MONEY)");
    // The second row is refused, as a server refuses a statement half way through.
    OtraConexion(archivo_, [](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("CREATE TRIGGER T_LOTE_TX_FALLA BEFORE INSERT ON T_LOTE_TX WHEN NEW.N = 2 "
                         "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    });
    if (GetParam() == adotest::Path::Odbc) {
      if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "the SQLite3 ODBC driver is not installed";
      ResetGlobalDB();
      gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, archivo_), false, true);
      ASSERT_TRUE(gDB().gOpenFlag);
      ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
    }
    mensajes_.shown.clear();
  }

  QList<QStringList> Tabla() { return Filas(archivo_, "SELECT N, TEXTO, printf('%.4f', IMPORTE) FROM T_LOTE_TX ORDER BY N"); }
  QList<QStringList> Errores() { return Filas(archivo_, "SELECT Error, Descripcion, SQL FROM AUX_ERR ORDER BY ID"); }

  struct Resultado {
    bool fallo = false;
    long nativo = -1;
  };
  Resultado Ejecutar(const QList<SentenciaLote>& sentencias, bool ignorarDuplicados = false) {
    Resultado r;
    EjecutarTransaccion(sentencias, r.fallo, r.nativo, ignorarDuplicados);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    return r;
  }

  QString archivo_;
};

// The text rule: "(" + the columns + ") VALUES (" + a placeholder a pair + ")", with
// no blank added, the values carried in call order; NULL in any letter case is a
// null whatever the kind; "@" is an amount; the clear flag empties the list, and an
// empty list is the subscript error.
TEST(LotesTransaccion, ArmarInsertSigueLaReglaDelTextoYLlevaLosValores) {
  AgregarCampoValor("Y", "viejo", "'", true);
  AgregarCampoValor("CODIGO", "A'1", "'", true);  // starts again: "Y" goes
  AgregarCampoValor("IMPORTE", Variant(Currency::FromText("1234.5")), "@", false);
  AgregarCampoValor("NOTA", "nUlL", "'", false);
  AgregarCampoValor("CANTIDAD", "NULL", "@", false);
  AgregarCampoValor("VACIO", "", "@", false);
  AgregarCampoValor("ENTERO", "1234", "@", false);
  SentenciaLote s{"INSERT INTO T ", {Variant(7)}};
  ArmarInsert(s, gCamposInsert, false);
  EXPECT_EQ(s.Texto, "INSERT INTO T (CODIGO,IMPORTE,NOTA,CANTIDAD,VACIO,ENTERO) VALUES (?,?,?,?,?,?)");
  ASSERT_EQ(s.Valores.size(), 7);
  EXPECT_EQ(s.Valores[0].ToLong(), 7);  // what the statement carried before stays first
  EXPECT_EQ(s.Valores[1].ToString(), "A'1");
  EXPECT_EQ(s.Valores[2].Type(), VarType::Currency);
  EXPECT_EQ(s.Valores[2].ToCurrency(), Currency::FromText("1234.5"));
  EXPECT_TRUE(s.Valores[3].IsNull());
  EXPECT_TRUE(s.Valores[4].IsNull());
  EXPECT_EQ(s.Valores[5].ToCurrency(), Currency());
  EXPECT_EQ(s.Valores[6].ToCurrency(), Currency::FromInt(1234));
  EXPECT_EQ(gCamposInsert.size(), 6);  // kept without the clear flag

  SentenciaLote dos{"INSERT INTO U ", {}};
  AgregarCampoValor("A", "1", "@", true);
  AgregarCampoValor("B", "x", "'", false);
  ArmarInsert(dos, gCamposInsert, true);
  EXPECT_EQ(dos.Texto, "INSERT INTO U (A,B) VALUES (?,?)");
  EXPECT_TRUE(gCamposInsert.isEmpty());
  try {
    ArmarInsert(dos, gCamposInsert, true);
    ADD_FAILURE() << "an empty pair list must raise";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
  EXPECT_EQ(dos.Texto, "INSERT INTO U (A,B) VALUES (?,?)");
}

// A batch that stands: every statement written, blank ones skipped, a value with a
// quote, a semicolon and a "--" stored as it was; nothing told, nothing recorded.
TEST_P(LotesTransaccionTest, UnLoteQueSeGrabaEntero) {
  const Resultado r = Ejecutar({Fila(1, kTexto, "10"), {"   ", {}}, Fila(3, "tres", "0"),
                                {"UPDATE T_LOTE_TX SET IMPORTE = ? WHERE N = ?", {Variant(Currency::FromText("0.0001")), Variant(3)}}});
  EXPECT_FALSE(r.fallo);
  EXPECT_EQ(r.nativo, 0);
  EXPECT_EQ(Tabla(), (QList<QStringList>{{"1", kTexto, "10.0000"}, {"3", "tres", "0.0001"}}));
  EXPECT_TRUE(Errores().isEmpty());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// A statement refused after the first went in: nothing stays, whatever the answer
// to the box (it only tells); AUX_ERR keeps the batch as sent, its values shown,
// and the error; the user reads the error and that nothing was written.
TEST_P(LotesTransaccionTest, UnLoteRechazadoEnSuSegundaSentenciaNoDejaNada) {
  const QList<SentenciaLote> lote{Fila(1, kTexto, "10"), Fila(2, "dos", "20"), Fila(3, "tres", "30")};
  const QString cr(QChar(13));
  EXPECT_EQ(TextoLote(lote), "BEGIN TRANSACTION " + cr + cr + cr +
                                 "INSERT INTO T_LOTE_TX (N,TEXTO,IMPORTE) VALUES (?,?,?) [1, 'O''Brien; DROP TABLE "
                                 "T_LOTE_TX; --x', 10]" + cr +
                                 "INSERT INTO T_LOTE_TX (N,TEXTO,IMPORTE) VALUES (?,?,?) [2, 'dos', 20]" + cr +
                                 "INSERT INTO T_LOTE_TX (N,TEXTO,IMPORTE) VALUES (?,?,?) [3, 'tres', 30]" + cr);
  int vez = 0;
  for (const int respuesta : {vb::Abort, vb::Retry, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    mensajes_.shown.clear();
    Responder(mensajes_, {respuesta});
    const Resultado r = Ejecutar(lote);
    EXPECT_TRUE(r.fallo);
    EXPECT_TRUE(Tabla().isEmpty());
    const QList<QStringList> errores = Errores();
    ASSERT_EQ(errores.size(), ++vez);
    EXPECT_EQ(errores.last()[0], QString::number(r.nativo));
    EXPECT_TRUE(errores.last()[1].startsWith(QString::number(r.nativo) + " : ")) << errores.last()[1].toStdString();
    EXPECT_TRUE(errores.last()[1].contains("rechazado"));
    EXPECT_TRUE(errores.last()[1].endsWith("\r\n"));
    EXPECT_EQ(errores.last()[2], TextoLote(lote));
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].title, kAviso);
    EXPECT_EQ(mensajes_.shown[0].style, vb::Critical | vb::OKOnly);
    EXPECT_EQ(mensajes_.shown[0].text, errores.last()[1] + Transaccion::TextoNadaGrabado());
  }
  // The table was never written as text: it is still there, and takes the batch.
  OtraConexion(archivo_, [](QSqlDatabase& db) {
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec("DROP TRIGGER T_LOTE_TX_FALLA"));
  });
  EXPECT_FALSE(Ejecutar(lote).fallo);
  EXPECT_EQ(Tabla().size(), 3);
  EXPECT_EQ(Tabla()[0][1], kTexto);
}

// Run inside a caller's save, a batch refused half way fails that save whole, and its
// record in AUX_ERR, which would roll back with it, is written once the save has
// ended: it stands whatever the answer to the box. Another workstation taking the
// file just then gives the record's write the busy box; once it is done, the record
// stands.
TEST_P(LotesTransaccionTest, UnLoteRechazadoDentroDeOtraGrabacionDejaSuRegistroAlTerminarla) {
  const QList<SentenciaLote> lote{Fila(1, kTexto, "10"), Fila(2, "dos", "20")};
  const bool embebido = GetParam() == adotest::Path::Embedded;
  int vez = 0;
  for (const int respuesta : {vb::Abort, vb::Retry, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    OcupadaHastaQueTermine cajas;
    SetMessageService(&cajas);
    Responder(cajas, {respuesta});
    std::unique_ptr<OtroPuesto> otro;
    if (embebido && respuesta == vb::Ignore) {
      cajas.antes = [&] { otro->Terminar(); };
      gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
        if (!otro && sentencia.contains(QLatin1String("AUX_ERR"))) otro = std::make_unique<OtroPuesto>(gDB().gConnString);
      });
    }
    {
      const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn);
      ASSERT_TRUE(t);
      Resultado r;
      EjecutarTransaccion(lote, r.fallo, r.nativo, false);
      EXPECT_TRUE(r.fallo);
      EXPECT_NE(r.nativo, 0);
      EXPECT_FALSE(t->Confirmar());
    }
    gDB().gCnn.SetStatementObserver(nullptr);
    SetMessageService(&mensajes_);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    EXPECT_TRUE(Tabla().isEmpty());
    const QList<QStringList> errores = Errores();
    ASSERT_EQ(errores.size(), ++vez);
    EXPECT_TRUE(errores.last()[1].contains("rechazado")) << errores.last()[1].toStdString();
    EXPECT_EQ(errores.last()[2], TextoLote(lote));
    EXPECT_EQ(cajas.CajasOcupada(), otro ? 1 : 0);
    ASSERT_FALSE(cajas.shown.isEmpty());
    EXPECT_EQ(cajas.shown[0].title, kAviso);
  }
}

// The record's own write failing (no AUX_ERR table): on its own, the batch's caller
// hears it, the batch undone; inside a caller's save, written once the save has ended,
// the failure is logged there and the save ends as it would have, nothing written.
TEST_P(LotesTransaccionTest, UnRegistroQueNoSePuedeEscribirLlegaAlLlamadorODespuesDeSuGrabacion) {
  const QList<SentenciaLote> lote{Fila(1, kTexto, "10"), Fila(2, "dos", "20")};
  OtraConexion(archivo_, [](QSqlDatabase& db) {
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec("DROP TABLE AUX_ERR"));
  });
  Resultado r;
  EXPECT_ANY_THROW(EjecutarTransaccion(lote, r.fallo, r.nativo, false));
  EXPECT_TRUE(r.fallo);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_TRUE(Tabla().isEmpty());
  {
    const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn);
    ASSERT_TRUE(t);
    EXPECT_NO_THROW(EjecutarTransaccion(lote, r.fallo, r.nativo, false));
    EXPECT_TRUE(r.fallo);
    EXPECT_NO_THROW(EXPECT_FALSE(t->Confirmar()));
  }
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_TRUE(Tabla().isEmpty());
}

// A key already there: the batch is undone and recorded either way, its error the
// duplicate key's; only the caller that expects duplicates is spared the box.
TEST_P(LotesTransaccionTest, UnaClaveDuplicadaSeDeshaceYSeCallaSoloSiSePide) {
  ASSERT_FALSE(Ejecutar({Fila(5, "cinco", "5")}).fallo);
  for (const bool ignorar : {false, true}) {
    SCOPED_TRACE(ignorar);
    mensajes_.shown.clear();
    const Resultado r = Ejecutar({Fila(4, "cuatro", "4"), Fila(5, "otra", "6")}, ignorar);
    EXPECT_TRUE(r.fallo);
    EXPECT_EQ(r.nativo, ado::native::DuplicateKey);
    EXPECT_EQ(Tabla(), (QList<QStringList>{{"5", "cinco", "5.0000"}}));
    ASSERT_FALSE(Errores().isEmpty());
    EXPECT_EQ(Errores().last()[0], "2627");
    EXPECT_EQ(Errores().last()[1].isEmpty(), ignorar);
    EXPECT_EQ(mensajes_.shown.size(), ignorar ? 0 : 1);
    EXPECT_EQ(mensajes_.LastText().startsWith("2627 : "), !ignorar) << mensajes_.LastText().toStdString();
  }
  EXPECT_EQ(Errores().size(), 2);
}

// A list of blank statements is an empty transaction that commits; a list never
// filled is the building error, answered at its box: Retry asks again, Ignore goes
// on with nothing to send, Abort leaves with nothing sent.
TEST_P(LotesTransaccionTest, UnaListaEnBlancoOVaciaNoEscribeNada) {
  const QString cr(QChar(13));
  EXPECT_EQ(TextoLote({{"", {}}, {"  ", {}}}), "BEGIN TRANSACTION " + cr + cr + cr);
  Resultado r = Ejecutar({{"", {}}, {"  ", {}}});
  EXPECT_FALSE(r.fallo);
  EXPECT_EQ(r.nativo, 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  const struct {
    QList<int> respuestas;
    int cajas;
    long nativo;  // -1: left untouched
  } casos[] = {{{vb::Abort}, 1, -1}, {{vb::Retry, vb::Abort}, 2, -1}, {{vb::Ignore}, 1, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuestas.first());
    mensajes_.shown.clear();
    Responder(mensajes_, c.respuestas);
    r = Ejecutar({});
    EXPECT_FALSE(r.fallo);
    EXPECT_EQ(r.nativo, c.nativo);
    ASSERT_EQ(mensajes_.shown.size(), c.cajas);
    EXPECT_EQ(mensajes_.shown[0].text, "Error 9: Subscript out of range");
  }
  EXPECT_TRUE(Tabla().isEmpty());
  EXPECT_TRUE(Errores().isEmpty());
}

// Another workstation holding the embedded file: the batch waits at the busy box; on
// Cancel nothing is written and the caller hears it failed, on Retry once the
// other is done the whole batch stands.
class LotesOcupadaTest : public LotesTransaccionTest {};

TEST_P(LotesOcupadaTest, OtroPuestoConLaBaseTomadaDaLaCajaDeOcupada) {
  for (const bool reintentar : {false, true}) {
    SCOPED_TRACE(reintentar);
    OcupadaHastaQueTermine cajas;
    SetMessageService(&cajas);
    {
      OtroPuesto otro(gDB().gConnString);
      if (reintentar) {
        cajas.antes = [&] { otro.Terminar(); };
      } else {
        Responder(cajas, {vb::Cancel});
      }
      const Resultado r = Ejecutar({Fila(1, kTexto, "1"), Fila(3, "tres", "3")});
      EXPECT_EQ(r.fallo, !reintentar);
      EXPECT_EQ(r.nativo, reintentar ? 0 : ado::native::LockTimeout);
    }
    SetMessageService(&mensajes_);
    EXPECT_EQ(cajas.CajasOcupada(), 1);
    EXPECT_EQ(cajas.shown.size(), 1);
    EXPECT_EQ(Tabla().size(), reintentar ? 2 : 0);
    EXPECT_TRUE(Errores().isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Caminos, LotesTransaccionTest, ::testing::Values(adotest::Path::Embedded, adotest::Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });
// The other workstation is the embedded engine's, whose transaction holds the file's
// write lock from its beginning.
INSTANTIATE_TEST_SUITE_P(Embebido, LotesOcupadaTest, ::testing::Values(adotest::Path::Embedded),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

}  // namespace
