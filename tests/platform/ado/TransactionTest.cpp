// Test kind: database
// The transaction guard: begun when made, joined by a guard made inside it, all or
// nothing whichever way the unit ends, on a connection and on a bare handle.
#include "AdoPaths.h"

#include "platform/ado/Transaction.h"

#include <QSqlQuery>
#include <stdexcept>

using namespace ado;
using adotest::AdoPathTest;
using adotest::Path;

namespace {

class TransactionTest : public AdoPathTest {
 protected:
  void SetUp() override {
    AdoPathTest::SetUp();
    if (IsSkipped()) return;
    cn_.Execute(QStringLiteral("CREATE TABLE T (X INT)"));
  }
  long Count() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM T")); }
  void Insert() { cn_.Execute(QStringLiteral("INSERT INTO T VALUES (1)")); }
};

// How the outer and the inner guard end, and whether the rows stand.
TEST_P(TransactionTest, SoloSeConfirmaUnaUnidadEntera) {
  struct Case {
    const char* name;
    bool innerCommits, innerFails, outerCommits;
    long rows;
  } cases[] = {
      {"both commit", true, false, true, 2},
      {"the inner one fails", true, true, true, 0},
      {"the inner one is left unconfirmed", false, false, true, 0},
      {"the outer one is left unconfirmed", true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_.Execute(QStringLiteral("DELETE FROM T"));
    bool stands = false;
    {
      Transaction outer(cn_);
      EXPECT_TRUE(Transaction::Active(cn_));
      Insert();
      {
        Transaction inner(cn_);
        EXPECT_EQ(cn_.TransactionLevel(), 1);  // joined, not nested
        Insert();
        if (c.innerFails) inner.Fail();
        if (c.innerCommits) inner.Commit();
      }
      if (c.outerCommits) stands = outer.Commit();
    }
    EXPECT_EQ(stands, c.rows > 0);
    EXPECT_FALSE(Transaction::Active(cn_));
    EXPECT_EQ(cn_.TransactionLevel(), 0);
    EXPECT_EQ(Count(), c.rows);
  }
}

TEST_P(TransactionTest, InTransactionDeshaceLoQueLanzoYVuelveALanzar) {
  EXPECT_THROW(InTransaction(cn_, [&] {
                 Insert();
                 throw std::runtime_error("falla");
               }),
               std::runtime_error);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(InTransaction(cn_, [&] {
              Insert();
              return 7;
            }),
            7);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(cn_.TransactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, TransactionTest, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

// A bare handle of the embedded engine: its own unit, or the caller's when one is open.
TEST(TransactionHandle, UnManejadorDesnudoSeUneALaTransaccionYaAbierta) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("transaction_handle"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (X INT)")));
    const auto count = [&] {
      QSqlQuery c(db);
      c.exec(QStringLiteral("SELECT COUNT(*) FROM T"));
      c.next();
      return c.value(0).toInt();
    };
    EXPECT_THROW(InTransaction(db, [&] {
                   q.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
                   throw std::runtime_error("falla");
                 }),
                 std::runtime_error);
    EXPECT_EQ(count(), 0);
    ASSERT_TRUE(db.transaction());
    InTransaction(db, [&] { q.exec(QStringLiteral("INSERT INTO T VALUES (1)")); });
    ASSERT_TRUE(db.rollback());  // the caller's unit decides
    EXPECT_EQ(count(), 0);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("transaction_handle"));
}

}  // namespace
