// Test kind: unit
// An error the program goes on without leaves a line in the log, only when the
// category is switched on, and never with the error's text.
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/VbError.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QStringList gLineas;

void Guardar(QtMsgType, const QMessageLogContext& contexto, const QString& texto) {
  if (QByteArray(contexto.category) == "velmar.ignorados") gLineas << texto;
}

void FallarYSeguir() {
  try {
    throw VbError(3704, QStringLiteral("Pwd=secreto"), QStringLiteral("ADODB.Connection"));
  } catch (...) {
    ErrorIgnorado("CerrarConexion");
  }
}

TEST(ErroresIgnorados, UnaLineaSoloConLaCategoriaEncendidaYSinElTexto) {
  gLineas.clear();
  const QtMessageHandler anterior = qInstallMessageHandler(Guardar);
  FallarYSeguir();
  EXPECT_TRUE(gLineas.isEmpty());
  QLoggingCategory::setFilterRules(QStringLiteral("velmar.ignorados.debug=true"));
  FallarYSeguir();
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(anterior);
  ASSERT_EQ(gLineas.size(), 1);
  EXPECT_TRUE(gLineas[0].contains(QStringLiteral("CerrarConexion")));
  EXPECT_TRUE(gLineas[0].contains(QStringLiteral("3704")));
  EXPECT_FALSE(gLineas[0].contains(QStringLiteral("secreto")));
}

}  // namespace
