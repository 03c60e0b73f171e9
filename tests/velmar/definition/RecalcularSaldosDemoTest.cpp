// Test kind: database
// The rebuild on the demo company, and the one-statement runner.
#include "RecalcularSaldosFixture.h"

#include "velmar/definition/KtVelmRp.h"

#include <map>

namespace {

class RebuildDemo : public RecalcularSaldosFixture {
 protected:
  // The test needs the demo journal and the definition FF2025 in place, so it asks for the
  // database that holds them.
  RebuildDemo() : RecalcularSaldosFixture(TempDatabase::ConDemo) {}
};

// Every counterpart of the demo journal sits in the definition with the sign of its
// flow, so each month's balances add up to the net movement of the principal
// accounts in that month, to the cent.
TEST_F(RebuildDemo, LosSaldosMensualesSumanElMovimientoNetoDeLasCuentasPrincipales) {
  const QString codigo = QStringLiteral("FF2025");
  KtVelmRp::ArmarSaldosVelm(codigo);
  ASSERT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();

  std::map<int, Currency> neto;
  ado::Recordset diario;
  // Works out the expected figures from the journal alone, without the rebuild's own tables of
  // results: lines of principal accounts in 2025, leaving out summary and opening-balance entries.
  diario.Open(QStringLiteral("SELECT a.FECHA, a.[DEBE-HABER], a.IMPORTE FROM MV_ASIENTOS a "
                             "WHERE a.ESRESUMEN = 0 AND a.ES_SALDO_APERTURA = 0 AND YEAR(a.FECHA) = 2025 AND a.CUENTA IN "
                             "(SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM = ?)"),
              &Cn(), {Variant(codigo)});
  long lineas = 0;
  for (; !diario.Eof(); diario.MoveNext(), ++lineas) {
    const int mes = diario.Value(QStringLiteral("FECHA")).ToDate().date().month();
    const Currency imp = diario.Value(QStringLiteral("IMPORTE")).ToCurrency();
    // Debits add and credits subtract: a debit of 100 and a credit of 30 in one month give 70.
    // Whatever is not D after trimming counts as a credit.
    neto[mes] += diario.Value(QStringLiteral("DEBE-HABER")).ToString().trimmed().toUpper() == QLatin1String("D") ? imp : -imp;
  }
  // Makes sure the journal was really read; an empty one would make the comparison worthless.
  ASSERT_GT(lineas, 100);

  const auto saldos = Saldos(codigo);
  // Saldos returns one flat list, twelve balances for each row, so its size must be a multiple of
  // twelve.
  ASSERT_EQ(saldos.size() % 12, 0u);
  for (int n = 1; n <= 12; ++n) {
    Currency suma;
    // Steps through one period's column: for n = 3 it reads positions 2, 14, 26 and so on.
    for (size_t i = n - 1; i < saldos.size(); i += 12) suma += saldos[i];
    EXPECT_EQ(suma.ToString(), neto[n].ToString()) << "period " << n;
    // A month of zero on both sides would match without proving anything.
    EXPECT_NE(suma, Currency()) << "period " << n;
  }
  // Subgroup rows stay at zero.
  ado::Recordset sub;
  // Subgroup rows are those with a blank account.
  sub.Open(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = ? AND LTRIM(RTRIM(CUENTA)) = ''"), &Cn(),
           {Variant(codigo)});
  for (; !sub.Eof(); sub.MoveNext())
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(sub.Value(QStringLiteral("SALDOPERIODO%1").arg(n)).ToCurrency(), Currency());
}

using RebuildEjecutarSQL = RecalcularSaldosFixture;

TEST_F(RebuildEjecutarSQL, CorreDentroDeLaTransaccionDelLlamador) {
  fixtures::AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 1, 'D'}, {"4101", 1, 'H'}});
  Cn().BeginTrans();
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE CUENTA = '4101'"));
  // The runner must leave the caller's transaction open: the delete is visible inside it, and the
  // rollback below brings the second line back.
  EXPECT_EQ(Cn().TransactionLevel(), 1);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MV_ASIENTOS")), 1);
  Cn().RollbackTrans();
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MV_ASIENTOS")), 2);

  // With no transaction open, the statement takes effect by itself.
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM MV_ASIENTOS"));
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MV_ASIENTOS")), 0);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(RebuildEjecutarSQL, UnaFallaSeInformaEIgnorarSigueConLaTransaccion) {
  Cn().BeginTrans();
  KtVelmRp::EjecutarSQL(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES ('A', '1')"));
  // Queued before the failing statement, because the error box takes its answer from this queue.
  mensajes.answers.enqueue(vb::Ignore);
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM TABLA_QUE_NO_EXISTE"));
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al Operador"));
  EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Rutina: EjecutarSQL\n")));
  EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("TABLA_QUE_NO_EXISTE"), Qt::CaseInsensitive))
      << mensajes.shown[0].text.toStdString();
  // Ignoring the failure must not undo the caller's work: the row inserted before it is still
  // there after the commit.
  EXPECT_EQ(Cn().TransactionLevel(), 1);
  Cn().CommitTrans();
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CTAS_PRINCIPALES")), 1);
}

TEST_F(RebuildEjecutarSQL, ReintentarEnviaLaSentenciaDeNuevo) {
  // The text fails on each attempt, so the answers decide the end: two retries and an abort make
  // three attempts and three boxes.
  mensajes.answers.enqueue(vb::Retry);
  mensajes.answers.enqueue(vb::Retry);
  mensajes.answers.enqueue(vb::Abort);
  KtVelmRp::EjecutarSQL(QStringLiteral("esto no es SQL"));
  EXPECT_EQ(mensajes.shown.size(), 3);
}

TEST_F(RebuildEjecutarSQL, UnaSentenciaVaciaMuestraElErrorDeLaBase) {
  mensajes.answers.enqueue(vb::Ignore);
  // An empty statement is not skipped silently: it ends in one error box like any other failure.
  KtVelmRp::EjecutarSQL(QString());
  EXPECT_EQ(mensajes.shown.size(), 1);
}

}  // namespace
