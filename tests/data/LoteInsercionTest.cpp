// Test kind: database
// The batch insert: how many rows a statement carries on each kind of connection, and
// a statement refused half way through a batch, answered each way at its error box.
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "platform/ado/AdoPaths.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kFilas = 120;

// Answers the error box as the case says; Retry after lifting the refusal, as the
// user who fixed its cause.
class Respuesta : public ScriptedMessageService {
 public:
  Respuesta(ado::Connection& cn, int respuesta) : cn_(cn), respuesta_(respuesta) {}
  int cajas = 0;
  int Mostrar(const CajaMensaje& caja) override {
    ++cajas;
    // On the save's own connection: it holds the write lock.
    if (respuesta_ == vb::Retry) cn_.Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
    answers.enqueue(respuesta_);
    return ScriptedMessageService::Mostrar(caja);
  }

 private:
  ado::Connection& cn_;
  int respuesta_;
};

class LoteInsercionTest : public ::testing::TestWithParam<adotest::Path> {
 protected:
  void SetUp() override {
    // Row 75 is refused while the flag row says so: on a server the statement that
    // carries it, on the embedded file that row's own.
    prueba::Consultar(base.Db(), QStringLiteral("CREATE TABLE T_LOTE (N INT, TEXTO VARCHAR(10))"));
    prueba::Consultar(base.Db(), QStringLiteral("CREATE TABLE T_FALLA (ACTIVA INT)"));
    prueba::Consultar(base.Db(), QStringLiteral("INSERT INTO T_FALLA VALUES (1)"));
    prueba::Consultar(base.Db(), QStringLiteral("CREATE TRIGGER T_LOTE_FALLA BEFORE INSERT ON T_LOTE WHEN NEW.N = 75 "
                                                "AND (SELECT ACTIVA FROM T_FALLA) = 1 "
                                                "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    if (GetParam() == adotest::Path::Embedded) {
      cn = &base.Cn();
    } else {
      if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "the SQLite3 ODBC driver is not installed";
      odbc = std::make_unique<ado::Connection>();
      odbc->Open(adotest::ConnectionStringFor(adotest::Path::Odbc, base.Path()));
      cn = odbc.get();
    }
  }
  void TearDown() override {
    if (odbc && odbc->State() == ado::adStateOpen) odbc->Close();
  }

  // The rows 1..kFilas written as one batch of one save; whether it was committed.
  bool Grabar(int& sentencias) {
    sentencias = 0;
    cn->SetStatementObserver([&](const QString& s) { sentencias += s.contains(QLatin1String("T_LOTE")) ? 1 : 0; });
    Procedimiento p(QStringLiteral("Grabar"));
    bool ok = false;
    {
      Transaccion t(*cn);
      LoteInsercion lote(*cn, QStringLiteral("INSERT INTO T_LOTE (N, TEXTO) VALUES (?, ?)"));
      for (int n = 1; n <= kFilas; ++n) lote.Agregar({Variant(n), Variant(QString::number(n))});
      lote.Escribir(t, p);
      ok = t.Confirmar();
    }
    cn->SetStatementObserver({});
    return ok;
  }

  TempDatabase base;
  std::unique_ptr<ado::Connection> odbc;
  ado::Connection* cn = nullptr;
};

// One row a statement on the embedded file; fifty where each statement is a round trip.
TEST_P(LoteInsercionTest, CadaConexionDecideCuantasFilasLlevaUnaSentencia) {
  prueba::Consultar(base.Db(), QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
  int sentencias = 0;
  ASSERT_TRUE(Grabar(sentencias));
  EXPECT_EQ(sentencias, cn->RoundTripPerStatement() ? 2 + 20 : kFilas);
  EXPECT_EQ(cn->RoundTripPerStatement(), GetParam() == adotest::Path::Odbc);
  EXPECT_EQ(prueba::Valor(base.Db(), QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT N) || '/' || SUM(N) "
                                                    "FROM T_LOTE WHERE TEXTO = N")).toString(),
            QStringLiteral("%1/%1/%2").arg(kFilas).arg(kFilas * (kFilas + 1) / 2));
}

// A statement refused after others of the batch went in: Abort and Ignore leave
// nothing; Retry, the refusal lifted, sends only what was not written and ends with
// every row exactly once.
TEST_P(LoteInsercionTest, UnaFilaRechazadaAMitadDelLoteSeReintentaSinRepetirNada) {
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Retry}) {
    SCOPED_TRACE(respuesta);
    prueba::Consultar(base.Db(), QStringLiteral("DELETE FROM T_LOTE"));
    prueba::Consultar(base.Db(), QStringLiteral("UPDATE T_FALLA SET ACTIVA = 1"));
    Respuesta cajas(*cn, respuesta);
    MessageService* antes = &Messages();
    SetMessageService(&cajas);
    int sentencias = 0;
    const bool ok = Grabar(sentencias);
    SetMessageService(antes);
    EXPECT_EQ(cajas.cajas, 1);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(ok, respuesta == vb::Retry);
    if (respuesta == vb::Retry) {
      // Only the refused statement went again.
      EXPECT_EQ(sentencias, cn->RoundTripPerStatement() ? 2 + 20 + 1 : kFilas + 1);
      EXPECT_EQ(prueba::Valor(base.Db(), QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT N) || '/' || SUM(N) "
                                                        "FROM T_LOTE")).toString(),
                QStringLiteral("%1/%1/%2").arg(kFilas).arg(kFilas * (kFilas + 1) / 2));
    } else {
      EXPECT_EQ(prueba::Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM T_LOTE")).toInt(), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Caminos, LoteInsercionTest,
                         ::testing::Values(adotest::Path::Embedded, adotest::Path::Odbc),
                         [](const ::testing::TestParamInfo<adotest::Path>& i) {
                           return std::string(adotest::PathName(i.param));
                         });

}  // namespace
