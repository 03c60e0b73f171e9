// Test kind: unit
#include "platform/ado/SqlText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The callback upper-cases what it is given, so the result shows which stretches it saw: select
// and from t change, while the literal, [x y], "q" and both comments keep their small letters.
TEST(SqlText, MapFueraDeLiteralesNoTocaLiteralesComentariosNiNombres) {
  const QString sql = QStringLiteral("select 'a''b' , [x y] -- c\n, \"q\" /* d */ from t");
  QStringList seen;
  const QString out = SqlText::MapOutsideLiterals(sql, [&](const QString& s) {
    seen << s;
    return s.toUpper();
  });
  EXPECT_EQ(out, QStringLiteral("SELECT 'a''b' , [x y] -- c\n, \"q\" /* d */ FROM T"));
  // Upper-casing leaves a quote mark as it is, so the comparison above could not show one being
  // handed over. Looking at the collected pieces proves that a literal's delimiters are withheld
  // along with its text.
  EXPECT_FALSE(seen.join(QString()).contains(u'\''));
}

// Matching ignores case, yet what is not replaced keeps its own spelling. A longer name such as
// ma_cuentasadic is another word and stays.
TEST(SqlText, ReplaceWordMatchesWholeWordsOutsideLiterals) {
  struct Case {
    const char* sql;
    const char* word;
    const char* replacement;
    const char* expected;
  };
  // The edges of a word decide these cases. "$" belongs to a name, so a is not found in a$b.
  // "dbo." ends in a point, so the T right behind it does not prevent the match and dbo.T becomes
  // T. A bracketed name is matched with its brackets, hyphen included.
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

// One table for every way the program cuts SQL text: batches into statements (the
// connection, the Oracle script runner, the schema loader), statements into
// top-level words (the recordset's table finder) and into pieces (the Oracle rewrite).
enum class Cut { Statements, Words, Pieces };

// The prefix is found just in the Pieces rows; for Statements and Words the expected list holds
// the bare text.
struct ScanCase {
  const char* name;
  Cut cut;
  QString sql;
  QStringList expected;  // pieces as "O:", "L:" or "P:" (outside, literal, protected) and the text
};

// Brings the three cuts to one shape, a list of strings, so that a single loop can compare them
// all.
QStringList Scan(Cut cut, const QString& sql) {
  switch (cut) {
    case Cut::Statements: return SqlText::SplitStatements(sql);
    case Cut::Words: return SqlText::TopLevelWords(sql);
    case Cut::Pieces: {
      QStringList out;
      const QList<SqlText::Piece> pieces = SqlText::Pieces(sql);
      // The kind is used as an index into "OLP", so its values must stay 0 for outside, 1 for
      // literal and 2 for protected.
      for (const SqlText::Piece& p : pieces)
        out << QStringLiteral("OLP").at(static_cast<int>(p.kind)) + QStringLiteral(":") + p.text;
      // Joined again, the pieces must give the input back unchanged: a cut may not lose or alter a
      // character between two pieces.
      EXPECT_EQ(SqlText::Join(pieces), sql);
      return out;
    }
  }
  return {};
}

TEST(SqlText, UnSoloLectorParaCadaCorte) {
  // Three of these lines begin with SELECT, which could pass for the start of a statement. They
  // belong to the INSERT, the UNION and the open parenthesis before them, so the whole text must
  // come back as one statement.
  const QString oneInsert = QStringLiteral(
      "INSERT INTO T (A)\nSELECT A FROM U\nUNION\nSELECT A FROM V\nWHERE A IN (\nSELECT A FROM W)");
  // SET opens a statement of its own in the session case below, but here it continues the UPDATE.
  const QString update = QStringLiteral("UPDATE T\nSET A = 1\nWHERE B = 2");
  const std::vector<ScanCase> cases = {
      {"semicolons outside literals", Cut::Statements, "DELETE FROM A; INSERT INTO B VALUES ('x;y');;",
       {"DELETE FROM A", "INSERT INTO B VALUES ('x;y')"}},
      {"GO lines and a session SET", Cut::Statements, "SET NOCOUNT ON\r\nDELETE FROM A\r\nGO\r\ndelete from B\ngo",
       {"SET NOCOUNT ON", "DELETE FROM A", "delete from B"}},
      {"one statement a line, carriage returns only", Cut::Statements,
       "BEGIN TRANSACTION \r\r\rINSERT INTO T (A) VALUES ('GO')\rUPDATE T SET A = 'x'\rDELETE FROM T\r",
       {"BEGIN TRANSACTION", "INSERT INTO T (A) VALUES ('GO')", "UPDATE T SET A = 'x'", "DELETE FROM T"}},
      {"lines that continue an insert", Cut::Statements, oneInsert, {oneInsert}},
      {"lines that continue an update", Cut::Statements, update, {update}},
      {"nothing but separators", Cut::Statements, " ;\nGO\n ", {}},
      {"GO inside a literal", Cut::Statements, "SELECT 'a\nGO\nb' AS X", {"SELECT 'a\nGO\nb' AS X"}},
      {"schema file: comments with ';' and a comment after the last statement", Cut::Statements,
       "-- accounts; one row a code\nCREATE TABLE A (X INT, -- the code; trimmed\n Y INT);\n"
       "CREATE VIEW V AS\nSELECT X FROM A;\n-- end of file\n",
       {"-- accounts; one row a code\nCREATE TABLE A (X INT, -- the code; trimmed\n Y INT)",
        "CREATE VIEW V AS\nSELECT X FROM A"}},
      {"top level only, literal as a quote", Cut::Words, "SELECT A, (SELECT B FROM C) FROM T WHERE D = 'x y'",
       {"SELECT", "A", ",", "FROM", "T", "WHERE", "D", "=", "'"}},
      {"qualified and bracketed names are one word", Cut::Words, "select * from [dbo].[MA VELM] g, dbo.T",
       {"select", "*", "from", "[dbo].[MA VELM]", "g", ",", "dbo.T"}},
      {"comments are no words", Cut::Words, "SELECT /* FROM X */ A -- FROM Y\nFROM \"T\"",
       {"SELECT", "A", "FROM", "\"T\""}},
      {"doubled quotes stay in their literal", Cut::Pieces, "WHERE D = 'a= ''b'''",
       {"O:WHERE D = ", "L:'a= ''b'''"}},
      {"names and comments are protected", Cut::Pieces, "SELECT [x] -- c\nFROM \"q\" WHERE N'15/03/2024' = ''",
       {"O:SELECT ", "P:[x]", "O: ", "P:-- c", "O:\nFROM ", "P:\"q\"", "O: WHERE ", "L:N'15/03/2024'", "O: = ",
        "L:''"}},
      {"an unclosed literal runs to the end", Cut::Pieces, "SELECT 'abc", {"O:SELECT ", "L:'abc"}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Scan(c.cut, c.sql), c.expected) << c.name;
}

// The keyword comes back in capitals, found behind blanks, comments and an opening parenthesis.
// Text that starts with a literal, or no text, has none and gives an empty string.
TEST(SqlText, PrimeraPalabraClave) {
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("  select * from t")), QStringLiteral("SELECT"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("-- note\n/* x */ (SELECT 1)")), QStringLiteral("SELECT"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("with x as (select 1) select * from x")), QStringLiteral("WITH"));
  EXPECT_EQ(SqlText::FirstKeyword(QStringLiteral("'x'")), QString());
  EXPECT_EQ(SqlText::FirstKeyword(QString()), QString());
}

}  // namespace
