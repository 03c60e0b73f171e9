// Test kind: database
// The statement observer: it sees each statement the program sends, a batch once,
// and what it throws fails that statement as the engine's own refusal, inside a
// transaction that stays open for the caller to roll back.
#include "AdoPaths.h"

#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"

using namespace ado;
using adotest::AdoPathTest;
using adotest::ErrorOf;
using adotest::Path;

namespace {

class ObservadorSentencias : public AdoPathTest {};

TEST_P(ObservadorSentencias, VeCadaSentenciaYRechazaLaQueSeLePide) {
  cn_.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
  QStringList vistas;
  cn_.SetStatementObserver([&](const QString& sentencia) {
    vistas << sentencia.simplified();
    if (sentencia.contains(QStringLiteral("(3)")))
      throw EngineFailure{{Error{err::ErrorsInCommand, QStringLiteral("rechazada"), QString(), QStringLiteral("42000"), 50000}}};
  });
  cn_.BeginTrans();
  cn_.Execute(QStringLiteral("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)"));
  EXPECT_EQ(cn_.ExecuteBatch(QStringLiteral("INSERT INTO T VALUES (?)"), {{Variant(10)}, {Variant(11)}}), 2);
  EXPECT_EQ(ErrorOf([&] { cn_.Execute(QStringLiteral("INSERT INTO T VALUES (3)")); }), err::ErrorsInCommand);
  ASSERT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors()[0].NativeError, 50000);
  EXPECT_EQ(cn_.TransactionLevel(), 1);
  {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM T"), &cn_);
    EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), 4);
  }
  cn_.RollbackTrans();
  cn_.SetStatementObserver({});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM T")), 0);
  EXPECT_EQ(vistas, (QStringList{"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)", "INSERT INTO T VALUES (?)",
                                 "INSERT INTO T VALUES (3)", "SELECT COUNT(*) AS N FROM T"}));
}

INSTANTIATE_TEST_SUITE_P(Paths, ObservadorSentencias, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

}  // namespace
