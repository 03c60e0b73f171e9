#pragma once
// The program's one SQL scanner: every place that cuts SQL text (the dialect
// rewrites, the statement splitter, the recordset's table finder, the schema
// loader) reads it through here, the way a parser would: string literals ('...'
// with doubled quotes), quoted and bracketed names and comments are never rewritten.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace SqlText {

// A token of SQL Server text; joined again, the tokens give back the text exactly.
struct Token {
  enum Kind { Space, Comment, Word, Bracket, Quoted, String, Number, Punct };
  Kind kind = Space;
  QString text;

  bool IsTrivia() const { return kind == Space || kind == Comment; }
  bool IsWord(const char* upper) const { return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0; }
  bool IsPunct(const char* p) const { return kind == Punct && text == QLatin1String(p); }
  // A literal stretch: never rewritten.
  bool IsLiteral() const { return kind == String || kind == Comment || kind == Quoted || kind == Bracket; }
};

std::vector<Token> Tokenize(const QString& sql);

// A piece of a statement: text outside literals and comments, a string literal
// (quotes included), or another protected stretch (a quoted or bracketed name, a
// comment). Joined again, the pieces give back the text exactly.
struct Piece {
  enum Kind { Outside, Literal, Protected };
  Kind kind = Outside;
  QString text;
};
QList<Piece> Pieces(const QString& sql);
QString Join(const QList<Piece>& pieces);

// The words of a statement at parenthesis depth 0, outside comments: a string
// literal stands as "'", a bracketed, quoted or owner-qualified name ([dbo].[T],
// dbo.T) as one word, any other character as itself.
QStringList TopLevelWords(const QString& sql);

// Calls `edit` on each stretch of text that lies outside string literals and
// comments and replaces it with what edit returns; literals are kept verbatim.
QString MapOutsideLiterals(const QString& sql, const std::function<QString(const QString&)>& edit);

// Replaces `word` (letter case ignored) wherever it stands as a whole word outside
// literals: at the start or end of the text, before ")" or ",", after a line break.
// Bracketed names ([MA_VELM-GRUPO]) count as words when `word` is written with its brackets.
QString ReplaceWord(const QString& sql, const QString& word, const QString& replacement);

// Replaces, in one pass, each word of `words` (a name and its replacement; letter
// case ignored) wherever it stands as a whole word outside literals, as ReplaceWord
// does for one word. Bracketed names are left alone.
QString ReplaceWords(const QString& sql, const std::vector<std::pair<QString, QString>>& words);

// Splits a batch into statements at ";" and at lines holding only "GO", outside
// literals; empty statements (blanks and comments only) are dropped. A batch written
// one statement a line ("BEGIN TRANSACTION", CR, "INSERT ...", CR, "UPDATE ...") is
// split too: outside
// parentheses, a line that begins with INSERT, UPDATE, DELETE, CREATE, DROP, ALTER,
// TRUNCATE, BEGIN, COMMIT, ROLLBACK, EXEC, DECLARE, a session SET or a SELECT that does
// not continue an INSERT, CREATE or UNION starts a new statement.
QStringList SplitStatements(const QString& sql);

// The first keyword of a statement, upper-cased ("SELECT", "INSERT", "WITH", ...).
QString FirstKeyword(const QString& sql);

// Where a clause of one or more words ("ORDER BY", "WHERE") first stands at the top
// level of the statement: outside literals, comments, bracketed names and
// parentheses; letter case and the blanks between its words ignored. -1 when none.
int IndexOfClause(const QString& sql, const QString& clause);

}  // namespace SqlText
