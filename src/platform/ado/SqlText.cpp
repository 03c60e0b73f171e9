#include "platform/ado/SqlText.h"

#include <QRegularExpression>
#include <QSet>

namespace SqlText {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// Index just past a quoted stretch that opens at `from` and closes with `close`
// (the close character written twice stands for itself); the end when unclosed.
qsizetype QuotedEnd(const QString& s, qsizetype from, QChar close) {
  qsizetype i = from + 1;
  while (i < s.size()) {
    if (s.at(i) == close) {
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

// Calls token(kind, begin, end) for each token of the text, in order.
template <typename F>
void Scan(const QString& sql, F&& token) {
  const qsizetype n = sql.size();
  qsizetype i = 0;
  const auto push = [&](Token::Kind kind, qsizetype end) {
    token(kind, i, end);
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
    } else if (c == u'`') {
      push(Token::Quoted, QuotedEnd(sql, i, u'`'));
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
}


}  // namespace

std::vector<Token> Tokenize(const QString& sql) {
  std::vector<Token> out;
  Scan(sql, [&](Token::Kind kind, qsizetype begin, qsizetype end) { out.push_back({kind, sql.mid(begin, end - begin)}); });
  return out;
}

QList<Piece> Pieces(const QString& sql) {
  QList<Piece> out;
  for (const Token& t : Tokenize(sql)) {
    if (t.kind == Token::String) {
      out.append({Piece::Literal, t.text});
    } else if (t.IsLiteral()) {
      out.append({Piece::Protected, t.text});
    } else if (!out.isEmpty() && out.last().kind == Piece::Outside) {
      out.last().text += t.text;
    } else {
      out.append({Piece::Outside, t.text});
    }
  }
  return out;
}

QString Join(const QList<Piece>& pieces) {
  QString s;
  for (const Piece& p : pieces) s += p.text;
  return s;
}

QStringList TopLevelWords(const QString& sql) {
  const std::vector<Token> tokens = Tokenize(sql);
  const auto isName = [](const Token& t) {
    return t.kind == Token::Word || t.kind == Token::Bracket || t.kind == Token::Quoted;
  };
  QStringList out;
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.IsTrivia()) continue;
    if (t.IsPunct("(")) {
      ++depth;
      continue;
    }
    if (t.IsPunct(")")) {
      --depth;
      continue;
    }
    QString word = t.kind == Token::String ? QStringLiteral("'") : t.text;
    if (isName(t)) {
      // An owner-qualified name is one word: dbo.T, [dbo].[T], T.[C].
      while (i + 2 < tokens.size() && tokens[i + 1].IsPunct(".") && isName(tokens[i + 2])) {
        word += tokens[i + 1].text + tokens[i + 2].text;
        i += 2;
      }
    }
    if (depth == 0) out << word;
  }
  return out;
}

QString MapOutsideLiterals(const QString& sql, const std::function<QString(const QString&)>& edit) {
  QString out;
  for (const Piece& p : Pieces(sql)) out += p.kind == Piece::Outside ? edit(p.text) : p.text;
  return out;
}

QString ReplaceWord(const QString& sql, const QString& word, const QString& replacement) {
  if (word.isEmpty()) return sql;
  if (word.startsWith(u'[')) {
    QString out;
    for (const Token& t : Tokenize(sql)) {
      out += (t.kind == Token::Bracket && t.text.compare(word, Qt::CaseInsensitive) == 0) ? replacement : t.text;
    }
    return out;
  }
  // Word edges are checked only where the word itself begins or ends with a
  // character that can continue a name ("dbo." needs no boundary after its dot).
  static const QString nameChar = QStringLiteral("[\\w@#$]");
  const bool openEdge = QRegularExpression(QStringLiteral("^") + nameChar).match(word).hasMatch();
  const bool closeEdge = QRegularExpression(nameChar + QStringLiteral("$")).match(word).hasMatch();
  const QRegularExpression re((openEdge ? QStringLiteral("(?<![\\w@#$])") : QString()) +
                                  QRegularExpression::escape(word) +
                                  (closeEdge ? QStringLiteral("(?![\\w@#$])") : QString()),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return MapOutsideLiterals(sql, [&](const QString& stretch) {
    QString s = stretch;
    QString r = replacement;
    r.replace(u'\\', QStringLiteral("\\\\"));  // no back-references in the replacement
    return s.replace(re, r);
  });
}

namespace {

// A character that continues a name for ReplaceWord's regular expression
// ([\w@#$] with Unicode properties): letters, digits, marks, connectors.
bool ContinuesName(QChar c) {
  if (c.isLetterOrNumber() || c == u'@' || c == u'#' || c == u'$') return true;
  const QChar::Category k = c.category();
  return k == QChar::Mark_NonSpacing || k == QChar::Punctuation_Connector;
}

}  // namespace

QString ReplaceWords(const QString& sql, const std::vector<std::pair<QString, QString>>& words) {
  if (words.empty()) return sql;
  // Read through the scanner without copying a token: most statements name no
  // protected word and go back as they came.
  struct Seen {
    Token::Kind kind = Token::Space;
    qsizetype begin = 0, end = 0;
  };
  Seen before, word, after;
  QString out;
  qsizetype copied = 0;  // sql[0, copied) is in out
  const auto continues = [&](const Seen& t, bool last) {
    if (t.kind == Token::String || t.kind == Token::Comment || t.kind == Token::Quoted || t.kind == Token::Bracket)
      return false;
    return ContinuesName(sql.at(last ? t.end - 1 : t.begin));
  };
  // Replaces `word` when it is one of the words and neither neighbour continues it.
  const auto judge = [&](bool hasBefore, bool hasAfter) {
    if (word.kind != Token::Word) return;
    const QStringView text = QStringView(sql).mid(word.begin, word.end - word.begin);
    for (const auto& [name, replacement] : words) {
      if (name.size() != text.size() || text.compare(name, Qt::CaseInsensitive) != 0) continue;
      if ((hasBefore && continues(before, true)) || (hasAfter && continues(after, false))) return;
      out += QStringView(sql).mid(copied, word.begin - copied);
      out += replacement;
      copied = word.end;
      return;
    }
  };
  int seen = 0;
  Scan(sql, [&](Token::Kind kind, qsizetype begin, qsizetype end) {
    before = word;
    word = after;
    after = {kind, begin, end};
    if (++seen >= 2) judge(seen > 2, true);
  });
  // The last token has nothing after it.
  before = word;
  word = after;
  if (seen >= 1) judge(seen > 1, false);
  if (copied == 0) return sql;
  out += QStringView(sql).mid(copied);
  return out;
}

namespace {

bool IsLineBreak(const Token& t) { return t.kind == Token::Space && (t.text.contains(u'\n') || t.text.contains(u'\r')); }

// Words that start a statement of their own at the beginning of a line.
bool StartsStatement(const std::vector<Token>& tokens, std::size_t i, const QString& firstKeyword,
                     const QString& lastWord) {
  static const QSet<QString> always = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),  QStringLiteral("DELETE"),
                                       QStringLiteral("CREATE"), QStringLiteral("DROP"),    QStringLiteral("ALTER"),
                                       QStringLiteral("TRUNCATE"), QStringLiteral("BEGIN"), QStringLiteral("COMMIT"),
                                       QStringLiteral("ROLLBACK"), QStringLiteral("EXEC"),  QStringLiteral("EXECUTE"),
                                       QStringLiteral("DECLARE"), QStringLiteral("PRINT"),  QStringLiteral("GRANT")};
  static const QSet<QString> setOptions = {QStringLiteral("NOCOUNT"), QStringLiteral("DATEFORMAT"),
                                           QStringLiteral("XACT_ABORT"), QStringLiteral("ANSI_NULLS"),
                                           QStringLiteral("ANSI_WARNINGS"), QStringLiteral("QUOTED_IDENTIFIER"),
                                           QStringLiteral("TRANSACTION"), QStringLiteral("LANGUAGE")};
  const QString word = tokens[i].text.toUpper();
  if (always.contains(word)) return true;
  if (word == u"SET") {
    std::size_t j = i + 1;
    while (j < tokens.size() && tokens[j].IsTrivia()) ++j;
    return j < tokens.size() && setOptions.contains(tokens[j].text.toUpper());
  }
  if (word == u"SELECT") {
    // INSERT ... SELECT, CREATE ... AS SELECT and the branches of a UNION belong together.
    static const QSet<QString> joins = {QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("EXCEPT"),
                                        QStringLiteral("INTERSECT"), QStringLiteral("AS")};
    static const QSet<QString> holders = {QStringLiteral("INSERT"), QStringLiteral("CREATE"), QStringLiteral("ALTER")};
    return !joins.contains(lastWord) && !holders.contains(firstKeyword);
  }
  return false;
}

}  // namespace

QStringList SplitStatements(const QString& sql) {
  // Most texts are one statement on one line: nothing to split.
  if (!sql.contains(u';') && !sql.contains(u'\n') && !sql.contains(u'\r') && !sql.contains(QLatin1String("--")) &&
      !sql.contains(QLatin1String("/*"))) {
    const QString s = sql.trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) return {};
    return {s};
  }
  const std::vector<Token> tokens = Tokenize(sql);
  QStringList out;
  QString current;
  QString firstKeyword;
  QString lastWord;
  int depth = 0;
  bool atLineStart = true;
  bool hasContent = false;
  // A trigger's body (CREATE TRIGGER ... BEGIN ...; ...; END) is one statement
  // whatever its semicolons and lines hold; CASE ... END nests inside it.
  bool trigger = false;
  int body = 0;
  const auto flush = [&] {
    const QString s = current.trimmed();
    if (hasContent && !s.isEmpty()) out << s;
    current.clear();
    firstKeyword.clear();
    lastWord.clear();
    depth = 0;
    hasContent = false;
    trigger = false;
    body = 0;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Space) {
      if (IsLineBreak(t)) atLineStart = true;
      current += t.text;
      continue;
    }
    if (t.kind == Token::Comment) {
      current += t.text;
      continue;
    }
    if (t.IsPunct(";") && depth == 0 && body == 0) {
      flush();
      atLineStart = false;
      continue;
    }
    if (atLineStart && t.IsWord("GO")) {
      // "GO" alone on its line separates batches.
      std::size_t j = i + 1;
      while (j < tokens.size() && tokens[j].kind == Token::Space && !IsLineBreak(tokens[j])) ++j;
      if (j == tokens.size() || IsLineBreak(tokens[j])) {
        flush();
        atLineStart = false;
        continue;
      }
    }
    if (atLineStart && depth == 0 && body == 0 && hasContent && t.kind == Token::Word &&
        StartsStatement(tokens, i, firstKeyword, lastWord)) {
      // A batch written as one statement a line ("BEGIN TRANSACTION", the inserts, ...).
      const bool previousIsBegin = firstKeyword == u"BEGIN" && !lastWord.startsWith(u"TRAN");
      if (!previousIsBegin) flush();
    }
    atLineStart = false;
    if (t.IsPunct("(")) ++depth;
    if (t.IsPunct(")") && depth > 0) --depth;
    if (t.kind == Token::Word) {
      if (!hasContent) firstKeyword = t.text.toUpper();
      lastWord = t.text.toUpper();
      if (firstKeyword == u"CREATE" && lastWord == u"TRIGGER") trigger = true;
      if (trigger && (lastWord == u"BEGIN" || (body > 0 && lastWord == u"CASE"))) ++body;
      if (trigger && body > 0 && lastWord == u"END") --body;
    } else {
      lastWord.clear();
    }
    hasContent = true;
    current += t.text;
  }
  flush();
  return out;
}

QString FirstKeyword(const QString& sql) {
  // Every statement run asks this: read a growing head of the text instead of
  // the whole of a long statement. A token that reaches the end of the head may
  // be cut short there, so it is read again from a longer head.
  for (qsizetype largo = 64;; largo *= 2) {
    const bool entero = largo >= sql.size();
    const QString cabeza = entero ? sql : sql.left(largo);
    qsizetype fin = 0;
    for (const Token& t : Tokenize(cabeza)) {
      fin += t.text.size();
      if (!entero && fin >= cabeza.size()) break;
      if (t.IsTrivia() || t.IsPunct("(")) continue;
      return t.kind == Token::Word ? t.text.toUpper() : QString();
    }
    if (entero) return {};
  }
}

int IndexOfClause(const QString& sql, const QString& clause) {
  const QStringList words = clause.split(u' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return -1;
  const std::vector<Token> tokens = Tokenize(sql);
  int depth = 0;
  int at = 0;
  for (std::size_t i = 0; i < tokens.size(); at += tokens[i].text.size(), ++i) {
    const Token& t = tokens[i];
    if (t.IsPunct("(")) ++depth;
    if (t.IsPunct(")") && depth > 0) --depth;
    if (depth > 0 || t.kind != Token::Word || t.text.compare(words[0], Qt::CaseInsensitive) != 0) continue;
    std::size_t j = i + 1;
    int matched = 1;
    for (; j < tokens.size() && matched < words.size(); ++j) {
      if (tokens[j].IsTrivia()) continue;
      if (tokens[j].kind != Token::Word || tokens[j].text.compare(words[matched], Qt::CaseInsensitive) != 0) break;
      ++matched;
    }
    if (matched == words.size()) return at;
  }
  return -1;
}

}  // namespace SqlText
