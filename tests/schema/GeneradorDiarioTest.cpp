// Test kind: database
// The journal generator: exactly the lines asked for, every entry balanced, the
// same journal for the same seed, numbered after what the months already hold.
#include "support/TempDatabase.h"
#include "platform/util/Currency.h"
#include "schema/GeneradorDiario.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

using prueba::Valor;

// Entries whose debits and credits differ, counted exactly.
int AsientosDesbalanceados(QSqlDatabase& db) {
  QSqlQuery q(db);
  // The month is part of the key because entry numbers are repeated from month to month; by number
  // alone, different entries would be added together. The bars keep month 1, entry 12 apart from
  // month 11, entry 2.
  EXPECT_TRUE(q.exec(QStringLiteral("SELECT PERIODO || '|' || MES_OPERATIVO || '|' || \"NUMERO ASIENTO\", "
                                    "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS")));
  QMap<QString, Currency> saldo;
  while (q.next()) {
    // Going through text into Currency keeps the sum exact, so the test against zero needs no
    // tolerance; sums in double could leave a tiny remainder.
    const Currency importe = Currency::FromText(q.value(2).toString());
    // A key seen for the first time starts from a default Currency, which is zero. Debits add and
    // every other side subtracts, so a balanced entry ends at zero.
    saldo[q.value(0).toString()] += q.value(1).toString() == QLatin1String("D") ? importe : -importe;
  }
  int desbalanceados = 0;
  for (const Currency& s : saldo)
    if (s != Currency()) ++desbalanceados;
  return desbalanceados;
}

// Writes the journal out as text, one line per row in ID order, so two journals are equal only if
// the same lines were written in the same order.
QString Huella(QSqlDatabase& db) {
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec(QStringLiteral("SELECT MES_OPERATIVO, \"NUMERO ASIENTO\", SECUENCIA, CUENTA, FECHA, "
                                    "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS ORDER BY ID")));
  QString texto;
  while (q.next())
    for (int i = 0; i < 7; ++i) texto += q.value(i).toString() + QLatin1Char(i == 6 ? '\n' : '|');
  return texto;
}

// The parameter is the number of lines to ask for.
class LineasPedidas : public ::testing::TestWithParam<int> {};

TEST_P(LineasPedidas, EscribeExactamenteEsasLineasBalanceadas) {
  TempDatabase base;
  const int pedidas = GetParam();
  EXPECT_EQ(GeneradorDiario::Generar(base.Db(), pedidas, 2024, 7u), pedidas);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")).toInt(), pedidas);
  EXPECT_EQ(AsientosDesbalanceados(base.Db()), 0);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA < '01/01/2024' OR "
                                            "FECHA > '31/12/2024' OR PERIODO <> '2024'"))
                .toInt(),
            0);
}

// 2 is the least that can balance. The odd counts cannot be made up of two-line entries alone: 3
// lines need one entry of three.
INSTANTIATE_TEST_SUITE_P(Generador, LineasPedidas, ::testing::Values(2, 3, 5, 13, 25, 37, 1001));

// One line has no counterpart to balance it, so the generator must report 0 and leave the table
// empty.
TEST(GeneradorDiario, MenosDeDosLineasNoEscribeNada) {
  TempDatabase base;
  EXPECT_EQ(GeneradorDiario::Generar(base.Db(), 1, 2025, 1u), 0);
  EXPECT_EQ(Valor(base.Db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")).toInt(), 0);
}

TEST(GeneradorDiario, LaMismaSemillaDaElMismoDiario) {
  // Each run gets its own empty database, because existing entries would shift the numbering and
  // hide what the seed does.
  TempDatabase a, b, c;
  GeneradorDiario::Generar(a.Db(), 500, 2025, 42u);
  GeneradorDiario::Generar(b.Db(), 500, 2025, 42u);
  GeneradorDiario::Generar(c.Db(), 500, 2025, 43u);
  EXPECT_EQ(Huella(a.Db()), Huella(b.Db()));
  EXPECT_NE(Huella(a.Db()), Huella(c.Db()));
}

TEST(GeneradorDiario, NumeraDespuesDeLosAsientosExistentes) {
  TempDatabase demo(TempDatabase::ConDemo);
  const int antes = Valor(demo.Db(), QStringLiteral("SELECT MAX(\"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE "
                                                    "MES_OPERATIVO = 6"))
                        .toInt();
  // MAX over no rows is NULL, read as 0; the case needs June to hold entries already.
  ASSERT_GT(antes, 0);
  GeneradorDiario::Generar(demo.Db(), 240, 2025, 99u);
  // No entry number is used twice in a month: each entry's lines are 1..n.
  EXPECT_EQ(Valor(demo.Db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT MES_OPERATIVO, \"NUMERO ASIENTO\", SECUENCIA "
                                            "FROM MV_ASIENTOS GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"))
                .toInt(),
            0);
  // The new lines are the last 240 IDs: if the highest is 1240, those above 1000.
  EXPECT_EQ(Valor(demo.Db(), QStringLiteral("SELECT MIN(\"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE MES_OPERATIVO = 6 "
                                            "AND ID > (SELECT MAX(ID) - 240 FROM MV_ASIENTOS)"))
                .toInt(),
            antes + 1);
  EXPECT_EQ(AsientosDesbalanceados(demo.Db()), 0);
}

}  // namespace
