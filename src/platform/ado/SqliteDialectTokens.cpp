/*
 * Cuts SQL text into tokens in one pass from left to right, the characters at the current position
 * choosing the kind. Each branch of Tokenize finds where its token ends, and push cuts the text
 * there and moves on. The order of the branches matters: comments come before operators, and an N
 * before a quote comes before words. An unclosed quote or block comment runs to the end of the
 * text.
 */
#include "platform/ado/SqliteDialectTokens.h"

namespace SqliteDialect::detail {
namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// Index just past a quoted stretch that opens at `from` and closes with `close`
// (the close character written twice stands for itself); the end when unclosed.
qsizetype QuotedEnd(const QString& s, qsizetype from, QChar close) {
  qsizetype i = from + 1;
  while (i < s.size()) {
    if (s.at(i) == close) {
      // A doubled close is passed over as a pair: in 'a''b' the quotes at 2 and 3 are skipped and
      // the one at 5 ends it, giving 6.
      if (i + 1 < s.size() && s.at(i + 1) == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return s.size();
}

}  // namespace

std::vector<Token> Tokenize(const QString& sql) {
  std::vector<Token> out;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  // The end given must lie past i, or the loop would never finish.
  const auto push = [&](Token::Kind kind, qsizetype end) {
    out.push_back({kind, sql.mid(i, end - i)});
    i = end;
  };
  while (i < n) {
    const QChar c = sql.at(i);
    const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
    if (c.isSpace()) {
      qsizetype j = i;
      while (j < n && sql.at(j).isSpace()) ++j;
      push(Token::Space, j);
    } else if (c == u'-' && next == u'-') {
      qsizetype j = i;
      while (j < n && sql.at(j) != u'\n' && sql.at(j) != u'\r') ++j;
      push(Token::Comment, j);
    } else if (c == u'/' && next == u'*') {
      const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
      push(Token::Comment, close < 0 ? n : close + 2);
    } else if (c == u'\'') {
      push(Token::String, QuotedEnd(sql, i, u'\''));
    } else if ((c == u'N' || c == u'n') && next == u'\'') {
      push(Token::String, QuotedEnd(sql, i + 1, u'\''));
    } else if (c == u'"') {
      push(Token::Quoted, QuotedEnd(sql, i, u'"'));
    } else if (c == u'[') {
      push(Token::Bracket, QuotedEnd(sql, i, u']'));
    } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
      qsizetype j = i;
      while (j < n && sql.at(j).isDigit()) ++j;
      if (j < n && sql.at(j) == u'.') {
        ++j;
        while (j < n && sql.at(j).isDigit()) ++j;
      }
      if (j < n && (sql.at(j) == u'e' || sql.at(j) == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (sql.at(k) == u'+' || sql.at(k) == u'-')) ++k;
        // The exponent is taken only when a digit follows: 1e+5 is one number, while 1e+x gives 1,
        // e, + and x.
        if (k < n && sql.at(k).isDigit()) {
          while (k < n && sql.at(k).isDigit()) ++k;
          j = k;
        }
      }
      push(Token::Number, j);
    } else if (IsWordStart(c)) {
      qsizetype j = i + 1;
      while (j < n && IsWordChar(sql.at(j))) ++j;
      push(Token::Word, j);
    } else {
      static const char* const pairs[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "=="};
      qsizetype end = i + 1;
      for (const char* p : pairs) {
        if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) end = i + 2;
      }
      push(Token::Punct, end);
    }
  }
  return out;
}

}  // namespace SqliteDialect::detail
