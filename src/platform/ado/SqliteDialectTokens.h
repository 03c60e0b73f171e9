#pragma once
// The lexer behind SqlText and the dialect rewrites: SQL Server text cut into
// tokens that, joined again, give back the text exactly.
#include <QString>

#include <vector>

namespace SqliteDialect::detail {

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

}  // namespace SqliteDialect::detail
