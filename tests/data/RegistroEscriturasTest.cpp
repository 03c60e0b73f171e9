// Test kind: unit
// What the recorder of the run reads in a statement: the tables it writes, named as the
// database names them, and the values its text carries.
#include "data/RegistroRuta.h"
#include "support/RegistroEscrituras.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistroEscrituras, CadaSentenciaNombraLasTablasQueEscribe) {
  const struct {
    const char* sentencia;
    QStringList tablas;
  } casos[] = {
      {"DELETE FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = ?", {"MA_VELM-DETALLE"}},
      {"delete [MA_VELM_CTAS_PRINCIPALES] where CODIGO_VELM = ?", {"MA_VELM_CTAS_PRINCIPALES"}},
      {"UPDATE dbo.ma_cuentas SET BLOQUEO = 1", {"MA_CUENTAS"}},
      {"UPDATE [dbo].[MA_CUENTAS] SET BLOQUEO = 1", {"MA_CUENTAS"}},
      {"INSERT INTO @Admin_MV_ASIENTOS (A) SELECT A FROM MV_ASIENTOS", {"MV_ASIENTOS"}},
      {"INSERT MA_BIENES (A) VALUES (?)", {"MA_BIENES"}},
      {"DELETE TOP (10) FROM MV_ASIENTOS WHERE A < ?", {"MV_ASIENTOS"}},
      {"TRUNCATE TABLE AUX_TOTALES", {"AUX_TOTALES"}},
      {"SELECT A INTO T2 FROM MA_CUENTAS", {"T2"}},
      {"CREATE INDEX I1 ON MA_BIENES (CODIGO)", {"MA_BIENES"}},
      {"SET NOCOUNT ON; UPDATE A SET X = 1; DELETE FROM B", {"A", "B"}},
      // Reads, and a trigger's events, write nothing.
      {"SELECT * FROM MA_CUENTAS WHERE NOMBRE = 'DELETE FROM X'", {}},
      {"CREATE TRIGGER T1 ON MA_CUENTAS FOR UPDATE AS SELECT 1", {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(RegistroRuta::TablasQueEscribe(QString::fromUtf8(c.sentencia)), c.tablas) << c.sentencia;
}

TEST(RegistroEscrituras, LosValoresDeUnaSentenciaSonSusLiteralesYSusNumeros) {
  EXPECT_EQ(ValoresDeSentencia(QStringLiteral("SELECT TOP 5 A FROM T WHERE B = 'it''s' AND C = N'x' AND D = ?")),
            (QStringList{"5", "it's", "x"}));
  EXPECT_TRUE(ValoresDeSentencia(QStringLiteral("SELECT [A 1] FROM T -- 'comment'")).isEmpty());
}

}  // namespace
