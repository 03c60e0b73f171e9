// The transaction guard: a save stands whole or not at all, whatever the answer to
// the error box, and nested guards on one connection make one transaction.
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class TransaccionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageService(&mensajes);
    cn().Execute(QStringLiteral("CREATE TABLE T_GUARDA (N INT)"));
    // The third insert is refused while the flag row says so, as a server refuses
    // a statement half way through a save.
    cn().Execute(QStringLiteral("CREATE TABLE T_FALLA (ACTIVA INT)"));
    cn().Execute(QStringLiteral("INSERT INTO T_FALLA VALUES (1)"));
    base.Db().exec(QStringLiteral(
        "CREATE TRIGGER T_GUARDA_FALLA BEFORE INSERT ON T_GUARDA WHEN NEW.N = 3 AND "
        "(SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
  }

 public:
  ado::Connection& cn() { return base.Cn(); }
  long Filas() {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM T_GUARDA"), &cn());
    return static_cast<long>(rs(0).Value().ToLong());
  }
  // Five inserts as one save; returns whether it was committed.
  bool Grabar() {
    Procedimiento p(QStringLiteral("Grabar"));
    Transaccion t(cn());
    for (int n = 1; n <= 5; ++n)
      if (!t.Paso(p, [&] {
            cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (%1)").arg(n));
            if (n == 3) cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
          }))
        break;
    return t.Confirmar();
  }

 protected:
  TempDatabase base;
  ScriptedMessageService mensajes;
};

TEST_F(TransaccionTest, EveryAnswerToAFailedStatementLeavesNothingOrAWholeSave) {
  struct Caso {
    int respuesta;
    bool grabado;
    long filas;
    int cajas;
  };
  const Caso casos[] = {
      {vb::Abort, false, 0, 1},
      {vb::Ignore, false, 0, 1},  // Ignore cannot go on inside a save
      {vb::Retry, true, 5, 1},    // the retried statement finds the refusal lifted
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    cn().Execute(QStringLiteral("DELETE FROM T_GUARDA"));
    cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 1"));
    mensajes.shown.clear();
    mensajes.answers.clear();
    mensajes.answers.enqueue(c.respuesta);
    if (c.respuesta == vb::Retry) {
      // Lift the refusal from the error box itself, as the user fixing the cause.
      struct Levanta : MessageService {
        TransaccionTest* t;
        int MsgBox(const QString&, int, const QString&) override {
          t->cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
          return vb::Retry;
        }
        QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
      } levanta;
      levanta.t = this;
      SetMessageService(&levanta);
      EXPECT_EQ(Grabar(), c.grabado);
      SetMessageService(&mensajes);
    } else {
      EXPECT_EQ(Grabar(), c.grabado);
      EXPECT_EQ(mensajes.shown.size(), c.cajas);
    }
    EXPECT_EQ(Filas(), c.filas);
    EXPECT_EQ(cn().TransactionLevel(), 0);
    EXPECT_FALSE(Transaccion::Activa(cn()));
  }
}

TEST_F(TransaccionTest, NestedGuardsMakeOneTransactionAndAnInnerFailureFailsTheWhole) {
  cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
  {
    Transaccion exterior(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (10)"));
    {
      Transaccion interior(cn());
      EXPECT_TRUE(Transaccion::Activa(cn()));
      cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (11)"));
      EXPECT_TRUE(interior.Confirmar());  // nothing is committed yet
    }
    EXPECT_EQ(cn().TransactionLevel(), 1);
    {
      Transaccion interior(cn());
      // leaves without confirming, as an exception would
    }
    EXPECT_TRUE(exterior.Fallida());
    EXPECT_FALSE(exterior.Confirmar());
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(cn().TransactionLevel(), 0);
}

TEST_F(TransaccionTest, AGuardLeftUnconfirmedRollsBack) {
  cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
  {
    Transaccion t(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (1)"));
  }
  EXPECT_EQ(Filas(), 0);
  {
    Transaccion t(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (1)"));
    t.Fallar();
    EXPECT_FALSE(t.Confirmar());
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(cn().TransactionLevel(), 0);
}

}  // namespace
