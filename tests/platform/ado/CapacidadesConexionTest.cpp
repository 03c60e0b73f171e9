// Test kind: database
// What a connection says its engine can do: the embedded file is the program's own
// (built and upgraded by it) and runs its functions; a server, or a file opened as
// one, is neither, whatever engine is really underneath.
#include "AdoPaths.h"

#include "platform/ado/EmbeddedFiles.h"

using namespace ado;
using adotest::AdoPathTest;
using adotest::ConnectionStringFor;
using adotest::Path;

namespace {

class CapacidadesConexion : public AdoPathTest {};

TEST_P(CapacidadesConexion, SoloElArchivoEmbebidoEsDelProgramaYCorreSusFunciones) {
  const bool embebido = GetParam() == Path::Embedded;
  EXPECT_EQ(cn_.OwnsSchema(), embebido);
  EXPECT_EQ(cn_.HasProgramFunctions(), embebido);
  EXPECT_EQ(cn_.Kind() == EngineKind::Sqlite, embebido);
  cn_.Close();
  EXPECT_EQ(cn_.Kind(), EngineKind::None);
  EXPECT_FALSE(cn_.OwnsSchema());
  EXPECT_FALSE(cn_.HasProgramFunctions());
}

INSTANTIATE_TEST_SUITE_P(Paths, CapacidadesConexion, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

TEST(CapacidadesArchivoDeServidor, UnArchivoAbiertoComoDeServidorNiSeActualizaNiEsDelPrograma) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("servidor.db"));
  const QString texto = ConnectionStringFor(Path::Embedded, file);
  int actualizaciones = 0;
  SetEmbeddedUpgrader([&](Connection&) { ++actualizaciones; });
  {
    Connection propio;
    propio.Open(texto);  // a new file: built, not upgraded
    propio.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    propio.Close();
    propio.Open(texto);
    EXPECT_EQ(actualizaciones, 1);
    EXPECT_TRUE(propio.OwnsSchema());
    propio.Close();
  }
  SimulateServerFile(file);
  Connection servidor;
  servidor.Open(texto);
  EXPECT_EQ(actualizaciones, 1);
  EXPECT_EQ(servidor.Kind(), EngineKind::SqlServer);
  EXPECT_FALSE(servidor.OwnsSchema());
  EXPECT_FALSE(servidor.HasProgramFunctions());
  servidor.Close();
}

}  // namespace
