/*
 * Runs one save three times against a trigger that refuses a chosen row, answering the error box
 * differently each time. A pass disarms the trigger, lays down the earlier data, arms it, saves,
 * and compares the rows and the boxes shown. Trigger and message service meet in the single row of
 * T_RECHAZO: the trigger reads ENESIMA to decide, and a Retry sets it to 0.
 */
#include "support/TodoONada.h"

#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

namespace TodoONada {

namespace {

// Answers the first box with `respuesta`; on Retry the refusal is lifted first, as a
// user who fixed the cause before retrying.
class Respuesta : public ScriptedMessageService {
 public:
  Respuesta(ado::Connection& cn, int respuesta) : cn_(cn) { answers.enqueue(respuesta); }
  int Mostrar(const CajaMensaje& caja) override {
    // The answer is only peeked at, so it is still queued for the base call; head() needs a
    // non-empty queue, hence the check for later boxes.
    if (!answers.isEmpty() && answers.head() == vb::Retry)
      cn_.Execute(QStringLiteral("UPDATE T_RECHAZO SET ENESIMA = 0"));
    return ScriptedMessageService::Mostrar(caja);
  }

 private:
  ado::Connection& cn_;
};

void Ejecutar(ado::Connection& cn, const QString& sql) {
  QSqlQuery q(cn.Database());
  ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

}  // namespace

void Comprobar(ado::Connection& cn, const QString& tabla, int enesima, const Grabacion& g,
               ScriptedMessageService& mensajes, const QString& sentencia) {
  Ejecutar(cn, QStringLiteral("CREATE TABLE IF NOT EXISTS T_RECHAZO (ENESIMA INT, CUENTA INT)"));
  Ejecutar(cn, QStringLiteral("DELETE FROM T_RECHAZO"));
  // ENESIMA 0 keeps the trigger dormant. With 2, the first row takes CUENTA to 1 and passes; the
  // second makes it 2 and is refused.
  Ejecutar(cn, QStringLiteral("INSERT INTO T_RECHAZO VALUES (0, 0)"));
  // The count of a refused insert goes back with it, so the refusal holds until lifted.
  Ejecutar(cn, QStringLiteral("CREATE TRIGGER T_RECHAZO_%2 BEFORE %2 ON \"%1\" BEGIN "
                              "UPDATE T_RECHAZO SET CUENTA = CUENTA + 1; "
                              "SELECT RAISE(ABORT, 'rechazado') FROM T_RECHAZO "
                              "WHERE ENESIMA > 0 AND CUENTA >= ENESIMA; END")
                   .arg(tabla, sentencia));
  struct Caso {
    int respuesta;
    bool grabada;
  };
  for (const Caso c : {Caso{vb::Abort, false}, Caso{vb::Ignore, false}, Caso{vb::Retry, true}}) {
    SCOPED_TRACE(testing::Message() << "respuesta " << c.respuesta);
    cn.Execute(QStringLiteral("UPDATE T_RECHAZO SET ENESIMA = 0"));
    g.preparar();
    EXPECT_EQ(g.filas(), g.anteriores) << "the earlier data";
    // CUENTA restarts here because rows written by preparar() may have been counted.
    cn.Execute(QStringLiteral("UPDATE T_RECHAZO SET ENESIMA = ?, CUENTA = 0"), {Variant(enesima)});
    Respuesta respuesta(cn, c.respuesta);
    SetMessageService(&respuesta);
    g.grabar();
    // Put back before the ASSERT below can return, since `respuesta` dies with the pass.
    SetMessageService(&mensajes);
    QStringList textos;
    for (const auto& s : respuesta.shown) textos << s.text;
    ASSERT_FALSE(textos.isEmpty()) << "the refusal was never met";
    if (c.grabada) {
      EXPECT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(g.filas(), g.completas);
    } else {
      // The first text is compared with itself: this checks that exactly two boxes came and what
      // the second said.
      EXPECT_EQ(textos, (QStringList{textos.first(), Transaccion::TextoNadaGrabado()}));
      EXPECT_EQ(g.filas(), g.anteriores);
    }
    EXPECT_EQ(cn.TransactionLevel(), 0);
    EXPECT_FALSE(Transaccion::Activa(cn));
  }
  Ejecutar(cn, QStringLiteral("DROP TRIGGER T_RECHAZO_%1").arg(sentencia));
}

}  // namespace TodoONada
