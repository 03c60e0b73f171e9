#pragma once
// Helpers that read SQL text the way a parser would: string literals ('...' with
// doubled quotes), quoted and bracketed names and comments are never rewritten.
#include <QString>
#include <QStringList>
#include <functional>

namespace SqlText {

// Calls `edit` on each stretch of text that lies outside string literals and
// comments and replaces it with what edit returns; literals are kept verbatim.
QString MapOutsideLiterals(const QString& sql, const std::function<QString(const QString&)>& edit);

// Replaces `word` (letter case ignored) wherever it stands as a whole word outside
// literals: at the start or end of the text, before ")" or ",", after a line break.
// Bracketed names ([MA_VELM-GRUPO]) count as words when `word` is written with its brackets.
QString ReplaceWord(const QString& sql, const QString& word, const QString& replacement);

// Splits a batch into statements at ";" and at lines holding only "GO", outside
// literals; empty statements are dropped. A batch written one statement a line
// ("BEGIN TRANSACTION", CR, "INSERT ...", CR, "UPDATE ...") is split too: outside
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
