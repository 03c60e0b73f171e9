#include "platform/ado/SqlText.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlText, MapOutsideLiteralsLeavesLiteralsCommentsAndNamesAlone) {
  const QString sql = QStringLiteral("select 'a''b' , [x y] -- c\n, \"q\" /* d */ from t");
  QStringList seen;
  const QString out = SqlText::MapOutsideLiterals(sql, [&](const QString& s) {
    seen << s;
    return s.toUpper();
  });
  EXPECT_EQ(out, QStringLiteral("SELECT 'a''b' , [x y] -- c\n, \"q\" /* d */ FROM T"));
  EXPECT_FALSE(seen.join(QString()).contains(u'\''));
}

TEST(SqlText, ReplaceWordMatchesWholeWordsOutsideLiterals) {
  struct Case {
    const char* sql;
    const char* word;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"SELECT * FROM MA_CUENTAS", "MA_CUENTAS", "SS_MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
      {"select * from ma_cuentas,ma_cuentasadic", "MA_CUENTAS", "X", "select * from X,ma_cuentasadic"},
      {"(MA_CUENTAS)\nMA_CUENTAS", "ma_cuentas", "X", "(X)\nX"},
      {"WHERE T = 'MA_CUENTAS' AND MA_CUENTAS.C = 1", "MA_CUENTAS", "X", "WHERE T = 'MA_CUENTAS' AND X.C = 1"},
      {"FROM [MA_VELM-GRUPO] G, MA_VELM", "[MA_VELM-GRUPO]", "[SS_MA_VELM-GRUPO]", "FROM [SS_MA_VELM-GRUPO] G, MA_VELM"},
      {"FROM [ma_velm-grupo]", "[MA_VELM-GRUPO]", "X", "FROM X"},
      {"ALTER TABLE dbo.T", "dbo.", "", "ALTER TABLE T"},
      {"a$b", "a", "X", "a$b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SqlText::ReplaceWord(QString::fromUtf8(c.sql), QString::fromUtf8(c.word), QString::fromUtf8(c.replacement))
                  .toStdString(),
              c.expected)
        << c.sql;
  }
}

TEST(SqlText, SplitStatementsCutsAtSemicolonsGoLinesAndStatementLines) {
  EXPECT_EQ(SqlText::SplitStatements(QStringLiteral("DELETE FROM A; INSERT INTO B VALUES ('x;y');;")),
            (QStringList{QStringLiteral("DELETE FROM A"), QStringLiteral("INSERT INTO B VALUES ('x;y')")}));
  EXPECT_EQ(SqlText::SplitStatements(QStringLiteral("SET NOCOUNT ON\r\nDELETE FROM A\r\nGO\r\ndelete from B\ngo")),
            (QStringList{QStringLiteral("SET NOCOUNT ON"), QStringLiteral("DELETE FROM A"), QStringLiteral("delete from B")}));
  // The transaction batch: one statement a line, joined by carriage returns only.
  EXPECT_EQ(SqlText::SplitStatements(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T (A) VALUES ('GO')\r"
                                                    "UPDATE T SET A = 'x'\rDELETE FROM T\r")),
            (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("INSERT INTO T (A) VALUES ('GO')"),
                         QStringLiteral("UPDATE T SET A = 'x'"), QStringLiteral("DELETE FROM T")}));
  // Lines that continue a statement stay with it.
  const QString one = QStringLiteral(
      "INSERT INTO T (A)\nSELECT A FROM U\nUNION\nSELECT A FROM V\nWHERE A IN (\nSELECT A FROM W)");
  EXPECT_EQ(SqlText::SplitStatements(one), QStringList{one});
  const QString update = QStringLiteral("UPDATE T\nSET A = 1\nWHERE B = 2");
  EXPECT_EQ(SqlText::SplitStatements(update), QStringList{update});
  EXPECT_TRUE(SqlText::SplitStatements(QStringLiteral(" ;\nGO\n ")).isEmpty());
  EXPECT_EQ(SqlText::SplitStatements(QStringLiteral("SELECT 'a\nGO\nb' AS X")), QStringList{QStringLiteral("SELECT 'a\nGO\nb' AS X")});
}

TEST(SqlText, FirstKeyword) {
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("  select * from t")), QStringLiteral("SELECT"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("-- note\n/* x */ (SELECT 1)")), QStringLiteral("SELECT"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("with x as (select 1) select * from x")), QStringLiteral("WITH"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("'x'")), QString());
  EXPECT_EQ(SqlText::FirstKeyword(QString()), QString());
}

}  // namespace
