// Rewrites one SQL Server statement into SQLite's dialect. The statement is cut into
// tokens and nested parentheses; each parenthesised list is rewritten on its own, so
// a TOP inside a sub-query becomes a LIMIT at the end of that sub-query, and nothing
// inside a literal, a comment, a quoted or a bracketed name is ever touched.
//
// "+" is SQL Server's addition and its text concatenation at once, and which one a
// statement means depends on the operands' types, which the text does not show for
// columns. Every binary "+" therefore becomes PLUS_(a, b), a registered function that
// decides on the values at run time (texts join, numbers add as exact decimals, a
// text meets a number as a number, a date text plus a number moves the date by
// days). The operands are found by precedence: "+" and "-" chain left to right between the clause keywords,
// commas and comparisons, and "*", "/", "%" stay inside their operand.
#include "platform/ado/SqliteDialect.h"
#include "platform/ado/SqlText.h"

#include <QSet>
#include <algorithm>

#include <vector>

namespace SqliteDialect {
namespace detail {
namespace {

using SqlText::Token;
using SqlText::Tokenize;

struct Node {
  Token tok;  // the token, or "(" of a group
  bool group = false;
  std::vector<Node> kids;
  Token close;  // ")" of a group (empty when it was never closed)
};

using List = std::vector<Node>;

Node Leaf(Token::Kind kind, const QString& text) { return Node{Token{kind, text}, false, {}, {}}; }

List BuildTree(const std::vector<Token>& tokens, std::size_t& i, bool nested) {
  List out;
  while (i < tokens.size()) {
    const Token& t = tokens[i];
    if (t.IsPunct(")") && nested) return out;
    ++i;
    if (t.IsPunct("(")) {
      Node g{t, true, BuildTree(tokens, i, true), {}};
      if (i < tokens.size()) g.close = tokens[i++];
      out.push_back(std::move(g));
    } else {
      out.push_back(Node{t, false, {}, {}});
    }
  }
  return out;
}

QString Flatten(const List& list, std::size_t from = 0, std::size_t to = std::size_t(-1));

QString FlattenNode(const Node& n) {
  if (!n.group) return n.tok.text;
  return n.tok.text + Flatten(n.kids) + n.close.text;
}

QString Flatten(const List& list, std::size_t from, std::size_t to) {
  QString s;
  for (std::size_t i = from; i < list.size() && i < to; ++i) s += FlattenNode(list[i]);
  return s;
}

bool Trivia(const Node& n) { return !n.group && n.tok.IsTrivia(); }
bool IsWord(const Node& n, const char* w) { return !n.group && n.tok.IsWord(w); }
bool IsPunct(const Node& n, const char* p) { return !n.group && n.tok.IsPunct(p); }

std::size_t NextSig(const List& l, std::size_t i) {
  while (i < l.size() && Trivia(l[i])) ++i;
  return i;
}

std::size_t PrevSig(const List& l, std::size_t i) {  // index before i, or npos
  while (i > 0) {
    --i;
    if (!Trivia(l[i])) return i;
  }
  return std::size_t(-1);
}

QString Unbracket(const QString& name) {
  if (name.startsWith(u'[') && name.endsWith(u']')) return name.mid(1, name.size() - 2);
  if (name.startsWith(u'"') && name.endsWith(u'"')) return name.mid(1, name.size() - 2);
  return name;
}

QString Quote(const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

const QSet<QString>& TableHints() {
  static const QSet<QString> hints = {QStringLiteral("NOLOCK"),   QStringLiteral("ROWLOCK"),  QStringLiteral("UPDLOCK"),
                                      QStringLiteral("HOLDLOCK"), QStringLiteral("READPAST"), QStringLiteral("READUNCOMMITTED"),
                                      QStringLiteral("TABLOCK"),  QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"),
                                      QStringLiteral("XLOCK"),    QStringLiteral("NOWAIT"),   QStringLiteral("READCOMMITTED")};
  return hints;
}

bool IsHintGroup(const Node& g) {
  if (!g.group) return false;
  bool any = false;
  for (const Node& k : g.kids) {
    if (Trivia(k) || IsPunct(k, ",")) continue;
    if (k.group || k.tok.kind != Token::Word || !TableHints().contains(k.tok.text.toUpper())) return false;
    any = true;
  }
  return any;
}

// Functions whose result is text: compared with the text collation, as the server
// compares them, instead of SQLite's byte order for expressions.
const QSet<QString>& TextFunctions() {
  static const QSet<QString> names = {QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),   QStringLiteral("TRIM"),
                                      QStringLiteral("UPPER"),     QStringLiteral("LOWER"),   QStringLiteral("SUBSTRING"),
                                      QStringLiteral("SUBSTR"),    QStringLiteral("LEFT_"),   QStringLiteral("RIGHT_"),
                                      QStringLiteral("REPLACE"),   QStringLiteral("REPLICATE"), QStringLiteral("SPACE"),
                                      QStringLiteral("STR")};
  return names;
}

bool IsDateType(const QString& type) {
  const QString t = type.trimmed().toLower();
  return t.startsWith(u"datetime") || t.startsWith(u"smalldatetime") || t == u"date";
}

// ---------------------------------------------------------------- TOP

struct Limit {
  bool present = false;
  QString count;       // the row count or the percentage, as written
  bool percent = false;
  std::size_t selectIndex = 0;
};

// Removes "TOP n [PERCENT] [WITH TIES]" after the first SELECT of the list.
Limit TakeTop(List& l) {
  Limit limit;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (!IsWord(l[i], "SELECT")) continue;
    std::size_t j = NextSig(l, i + 1);
    if (j < l.size() && (IsWord(l[j], "DISTINCT") || IsWord(l[j], "ALL"))) j = NextSig(l, j + 1);
    if (j >= l.size() || !IsWord(l[j], "TOP")) return limit;
    const std::size_t top = j;
    std::size_t k = NextSig(l, j + 1);
    if (k >= l.size()) return limit;
    if (l[k].group) {
      limit.count = u'(' + Flatten(l[k].kids) + u')';
    } else if (l[k].tok.kind == Token::Number) {
      limit.count = l[k].tok.text;
    } else {
      return limit;
    }
    std::size_t end = k + 1;
    std::size_t m = NextSig(l, end);
    if (m < l.size() && IsWord(l[m], "PERCENT")) {
      limit.percent = true;
      end = m + 1;
      m = NextSig(l, end);
    }
    if (m < l.size() && IsWord(l[m], "WITH")) {
      const std::size_t ties = NextSig(l, m + 1);
      if (ties < l.size() && IsWord(l[ties], "TIES")) end = ties + 1;
    }
    // Drop the TOP clause and the blanks after it, keeping the blank before it.
    std::size_t after = end;
    while (after < l.size() && Trivia(l[after]) && l[after].tok.kind == Token::Space) ++after;
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(top), l.begin() + static_cast<std::ptrdiff_t>(after));
    limit.present = true;
    limit.selectIndex = i;
    return limit;
  }
  return limit;
}

void AppendLimit(List& l, const Limit& limit) {
  if (!limit.present) return;
  QString count = limit.count;
  if (limit.percent) {
    bool ok = false;
    const double p = count.toDouble(&ok);
    if (ok && p >= 100) return;  // every row
    // TOP p PERCENT rounds the row count up.
    std::size_t from = l.size(), order = l.size();
    for (std::size_t i = limit.selectIndex; i < l.size(); ++i) {
      if (IsWord(l[i], "FROM") && from == l.size()) from = i;
      if (IsWord(l[i], "ORDER")) {
        const std::size_t by = NextSig(l, i + 1);
        if (by < l.size() && IsWord(l[by], "BY")) order = i;
      }
    }
    const QString rows = from < order ? QStringLiteral("(SELECT 1 ") + Flatten(l, from, order).trimmed() + u')'
                                      : QStringLiteral("(SELECT 1)");
    count = QStringLiteral("(SELECT CAST((COUNT(*) * %1 + 99.999999) / 100 AS INTEGER) FROM %2)").arg(count, rows);
  }
  std::size_t end = l.size();
  while (end > 0 && Trivia(l[end - 1]) && l[end - 1].tok.kind == Token::Space) --end;
  l.insert(l.begin() + static_cast<std::ptrdiff_t>(end), Leaf(Token::Word, QStringLiteral(" LIMIT ") + count));
}

// ---------------------------------------------------------------- "+"

bool IsBoundaryWord(const QString& upper) {
  static const QSet<QString> words = {
      QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),   QStringLiteral("AND"),
      QStringLiteral("OR"),     QStringLiteral("NOT"),    QStringLiteral("ON"),      QStringLiteral("AS"),
      QStringLiteral("WHEN"),   QStringLiteral("THEN"),   QStringLiteral("ELSE"),    QStringLiteral("END"),
      QStringLiteral("CASE"),   QStringLiteral("SET"),    QStringLiteral("BY"),      QStringLiteral("ORDER"),
      QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("LIKE"),    QStringLiteral("IN"),
      QStringLiteral("BETWEEN"), QStringLiteral("IS"),    QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
      QStringLiteral("UNION"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("JOIN"),
      QStringLiteral("INNER"),  QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),   QStringLiteral("OUTER"),
      QStringLiteral("CROSS"),  QStringLiteral("FULL"),   QStringLiteral("VALUES"),  QStringLiteral("INTO"),
      QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"), QStringLiteral("ESCAPE"),  QStringLiteral("EXISTS"),
      QStringLiteral("ASC"),    QStringLiteral("DESC"),   QStringLiteral("TOP"),     QStringLiteral("UPDATE"),
      QStringLiteral("DELETE"), QStringLiteral("INSERT"), QStringLiteral("WITH"),    QStringLiteral("PERCENT"),
      QStringLiteral("RETURN"), QStringLiteral("DEFAULT")};
  return words.contains(upper);
}

bool IsBoundary(const Node& n) {
  if (n.group) return false;
  if (n.tok.kind == Token::Word) return IsBoundaryWord(n.tok.text.toUpper());
  if (n.tok.kind == Token::Punct) {
    static const QSet<QString> ops = {QStringLiteral(","),  QStringLiteral(";"),  QStringLiteral("="),
                                      QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                      QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("==")};
    return ops.contains(n.tok.text);
  }
  return false;
}

bool EndsOperand(const Node& n) {
  if (n.group) return true;
  switch (n.tok.kind) {
    case Token::Word: return !IsBoundaryWord(n.tok.text.toUpper()) || n.tok.IsWord("END");
    case Token::Bracket:
    case Token::Quoted:
    case Token::String:
    case Token::Number: return true;
    default: return false;
  }
}


void RewritePlusSegment(List& l, std::size_t from, std::size_t to) {
  // Binary + and - of the segment.
  std::vector<std::size_t> ops;
  bool anyPlus = false;
  std::size_t prev = std::size_t(-1);
  for (std::size_t i = from; i < to; ++i) {
    if (Trivia(l[i])) continue;
    if ((IsPunct(l[i], "+") || IsPunct(l[i], "-")) && prev != std::size_t(-1) && EndsOperand(l[prev])) {
      ops.push_back(i);
      anyPlus = anyPlus || IsPunct(l[i], "+");
      prev = std::size_t(-1);
      continue;
    }
    prev = i;
  }
  if (!anyPlus) return;
  // Keep the blanks around the segment where they were.
  std::size_t first = from, last = to;
  while (first < last && Trivia(l[first])) ++first;
  while (last > first && Trivia(l[last - 1])) --last;
  QString acc = Flatten(l, first, ops.front()).trimmed();
  for (std::size_t k = 0; k < ops.size(); ++k) {
    const std::size_t termEnd = k + 1 < ops.size() ? ops[k + 1] : last;
    const QString term = Flatten(l, ops[k] + 1, termEnd).trimmed();
    if (IsPunct(l[ops[k]], "+")) {  // even two numbers: PLUS_ adds decimals exactly
      acc = QStringLiteral("PLUS_(%1, %2)").arg(acc, term);
    } else {
      acc = acc + u' ' + l[ops[k]].tok.text + u' ' + term;
    }
  }
  l.erase(l.begin() + static_cast<std::ptrdiff_t>(first), l.begin() + static_cast<std::ptrdiff_t>(last));
  l.insert(l.begin() + static_cast<std::ptrdiff_t>(first), Leaf(Token::Word, acc));
}

void RewritePlus(List& l, std::size_t from, std::size_t to);

// CASE ... END is one operand; its inside is rewritten on its own.
std::size_t CaseEnd(const List& l, std::size_t caseIndex, std::size_t to) {
  int depth = 0;
  for (std::size_t i = caseIndex; i < to; ++i) {
    if (IsWord(l[i], "CASE")) ++depth;
    if (IsWord(l[i], "END") && --depth == 0) return i;
  }
  return to;
}

void RewritePlus(List& l, std::size_t from, std::size_t to) {
  // Cut the range into segments at boundaries; segments are rewritten from the last
  // to the first, so earlier indexes stay valid.
  std::vector<std::pair<std::size_t, std::size_t>> segments;
  std::size_t start = from;
  for (std::size_t i = from; i < to; ++i) {
    if (IsWord(l[i], "CASE")) {
      const std::size_t end = CaseEnd(l, i, to);
      if (end < to) {
        List inner(l.begin() + static_cast<std::ptrdiff_t>(i + 1), l.begin() + static_cast<std::ptrdiff_t>(end));
        RewritePlus(inner, 0, inner.size());
        const std::size_t removed = end - (i + 1);
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i + 1), l.begin() + static_cast<std::ptrdiff_t>(end));
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(i + 1), inner.begin(), inner.end());
        to = to - removed + inner.size();
        i = i + 1 + inner.size();  // the END
        continue;
      }
    }
    if (IsBoundary(l[i]) && !IsWord(l[i], "END")) {
      if (i > start) segments.emplace_back(start, i);
      start = i + 1;
    }
  }
  if (to > start) segments.emplace_back(start, to);
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) RewritePlusSegment(l, it->first, it->second);
}

// ---------------------------------------------------------------- one list

void RewriteList(List& l, bool insideTextFunction);

// CONVERT(type, value[, style]) → CONVERT_('type', value[, style]);
// CAST(value AS type) → CONVERT_('type', value). Returns the type name, empty when
// the call is left alone.
QString RewriteConversion(Node& name, Node& call) {
  List& kids = call.kids;
  if (name.tok.IsWord("CONVERT")) {
    std::size_t comma = 0;
    while (comma < kids.size() && !IsPunct(kids[comma], ",")) ++comma;
    if (comma == kids.size()) return {};
    const QString type = Flatten(kids, 0, comma).trimmed();
    kids.erase(kids.begin(), kids.begin() + static_cast<std::ptrdiff_t>(comma));
    kids.insert(kids.begin(), Leaf(Token::String, Quote(type)));
    name.tok.text = QStringLiteral("CONVERT_");
    return type;
  }
  // CAST: the last AS of the list separates the value from the type.
  std::size_t as = kids.size();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (IsWord(kids[i], "AS")) as = i;
  }
  if (as == kids.size()) return {};
  const QString type = Flatten(kids, as + 1).trimmed();
  // BLOB is no server type: a CAST to it was written for this engine (the work
  // tables' length checks count bytes with it) and stays as it is.
  if (type.compare(u"BLOB", Qt::CaseInsensitive) == 0) return {};
  List value(kids.begin(), kids.begin() + static_cast<std::ptrdiff_t>(as));
  while (!value.empty() && Trivia(value.back())) value.pop_back();
  kids.clear();
  kids.push_back(Leaf(Token::String, Quote(type)));
  kids.push_back(Leaf(Token::Punct, QStringLiteral(",")));
  kids.push_back(Leaf(Token::Space, QStringLiteral(" ")));
  kids.insert(kids.end(), value.begin(), value.end());
  name.tok.text = QStringLiteral("CONVERT_");
  return type;
}

void RewriteList(List& l, bool insideTextFunction) {
  // Tokens rewritten in place.
  for (std::size_t i = 0; i < l.size(); ++i) {
    Node& n = l[i];
    if (n.group) continue;
    if (n.tok.kind == Token::String && (n.tok.text.startsWith(u'N') || n.tok.text.startsWith(u'n'))) {
      n.tok.text.remove(0, 1);  // N'...': every text is Unicode here
      continue;
    }
    if ((n.tok.IsWord("dbo") || n.tok.text.compare(u"[dbo]", Qt::CaseInsensitive) == 0) && i + 1 < l.size() &&
        IsPunct(l[i + 1], ".")) {
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(i), l.begin() + static_cast<std::ptrdiff_t>(i + 2));
      --i;
      continue;
    }
    if (n.tok.IsWord("@@IDENTITY")) {
      n.tok.text = QStringLiteral("last_insert_rowid()");
      continue;
    }
  }
  // Table hints: "WITH (NOLOCK)", "with(nolock)", "(NOLOCK)" after a table.
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (!l[i].group || !IsHintGroup(l[i])) continue;
    std::size_t begin = i;
    const std::size_t before = PrevSig(l, i);
    if (before != std::size_t(-1) && IsWord(l[before], "WITH")) begin = before;
    else if (before == std::size_t(-1) || l[before].group || l[before].tok.kind == Token::Punct) continue;
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(begin), l.begin() + static_cast<std::ptrdiff_t>(i + 1));
    i = begin;
  }
  // Function calls: renamed, arguments rewritten, conversions rebuilt.
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (!l[i].group) continue;
    const std::size_t before = PrevSig(l, i);
    Node* name = (before != std::size_t(-1) && !l[before].group && l[before].tok.kind == Token::Word) ? &l[before] : nullptr;
    const QString upper = name ? name->tok.text.toUpper() : QString();
    if (upper == u"ISNULL") name->tok.text = QStringLiteral("IFNULL");
    if (upper == u"LEFT") name->tok.text = QStringLiteral("LEFT_");
    if (upper == u"RIGHT") name->tok.text = QStringLiteral("RIGHT_");
    if (upper == u"SCOPE_IDENTITY") name->tok.text = QStringLiteral("last_insert_rowid");
    if (upper == u"DATEPART" || upper == u"DATEADD" || upper == u"DATEDIFF" || upper == u"DATENAME") {
      const std::size_t first = NextSig(l[i].kids, 0);
      if (first < l[i].kids.size() && !l[i].kids[first].group && l[i].kids[first].tok.kind == Token::Word)
        l[i].kids[first] = Leaf(Token::String, Quote(l[i].kids[first].tok.text.toLower()));
    }
    // The collation of a function's argument does not reach its result, except for MIN and MAX.
    RewriteList(l[i].kids, name && upper != u"MIN" && upper != u"MAX" && !IsBoundaryWord(upper));
    QString collation;
    if (upper == u"CONVERT" || upper == u"CAST") {
      const QString type = RewriteConversion(*name, l[i]);
      if (!type.isEmpty()) collation = IsDateType(type) ? QStringLiteral("FECHA") : QStringLiteral("TEXTO");
      const QString t = type.trimmed().toLower();
      if (!(t.contains(u"char") || t.contains(u"text") || IsDateType(type))) collation.clear();
    } else if (name && TextFunctions().contains(name->tok.text.toUpper())) {
      collation = QStringLiteral("TEXTO");
    } else if (upper == u"GETDATE" || upper == u"DATEADD") {
      collation = QStringLiteral("FECHA");
    }
    if (!collation.isEmpty() && !insideTextFunction) {
      const std::size_t after = NextSig(l, i + 1);
      if (after >= l.size() || !IsWord(l[after], "COLLATE")) {
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(i + 1), Leaf(Token::Word, QStringLiteral(" COLLATE ") + collation));
      }
    }
  }
  const Limit limit = TakeTop(l);
  RewritePlus(l, 0, l.size());
  AppendLimit(l, limit);
}

// ---------------------------------------------------------------- statements

// DELETE T WHERE ... → DELETE FROM T WHERE ...; DELETE T FROM <source> WHERE ... →
// a DELETE FROM T that keeps the rows the join finds.
void RewriteDelete(List& l) {
  const std::size_t del = NextSig(l, 0);
  if (del >= l.size() || !IsWord(l[del], "DELETE")) return;
  std::size_t target = NextSig(l, del + 1);
  if (target >= l.size()) return;
  bool hasFrom = false;
  if (IsWord(l[target], "FROM")) {
    hasFrom = true;
    target = NextSig(l, target + 1);
    if (target >= l.size()) return;
  }
  if (l[target].group || (l[target].tok.kind != Token::Word && l[target].tok.kind != Token::Bracket &&
                          l[target].tok.kind != Token::Quoted))
    return;
  const std::size_t second = NextSig(l, target + 1);
  if (second >= l.size() || !IsWord(l[second], "FROM")) {
    if (!hasFrom) l.insert(l.begin() + static_cast<std::ptrdiff_t>(target), Leaf(Token::Word, QStringLiteral("FROM ")));
    return;
  }
  std::size_t where = l.size();
  for (std::size_t i = second + 1; i < l.size(); ++i) {
    if (IsWord(l[i], "WHERE")) {
      where = i;
      break;
    }
  }
  const QString targetName = Unbracket(l[target].tok.text);
  // The tables of the source and their aliases.
  QString table, alias;
  bool expectTable = true;
  const std::size_t sourceEnd = where;
  for (std::size_t i = NextSig(l, second + 1); i < sourceEnd; i = NextSig(l, i + 1)) {
    if (IsWord(l[i], "JOIN") || IsPunct(l[i], ",")) {
      expectTable = true;
      continue;
    }
    if (!expectTable) continue;
    expectTable = false;
    if (l[i].group) continue;  // a derived table is never the target
    const QString name = Unbracket(l[i].tok.text);
    QString as;
    std::size_t a = NextSig(l, i + 1);
    if (a < sourceEnd && IsWord(l[a], "AS")) a = NextSig(l, a + 1);
    if (a < sourceEnd && !l[a].group &&
        (l[a].tok.kind == Token::Bracket ||
         (l[a].tok.kind == Token::Word && !IsBoundaryWord(l[a].tok.text.toUpper())))) {
      as = Unbracket(l[a].tok.text);
    }
    if (as.compare(targetName, Qt::CaseInsensitive) == 0 ||
        (as.isEmpty() && name.compare(targetName, Qt::CaseInsensitive) == 0)) {
      table = l[i].tok.text;
      alias = as.isEmpty() ? l[i].tok.text : l[a].tok.text;
      break;
    }
  }
  const QString source = Flatten(l, second + 1, where).trimmed();
  const QString condition = where < l.size() ? QStringLiteral(" ") + Flatten(l, where).trimmed() : QString();
  QString sql;
  if (!table.isEmpty()) {
    sql = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT %2.rowid FROM %3%4)").arg(table, alias, source, condition);
  } else {
    sql = QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2%3)").arg(l[target].tok.text, source, condition);
  }
  l.clear();
  l.push_back(Leaf(Token::Word, sql));
}

// SELECT ... INTO T FROM ... → CREATE TABLE T AS SELECT ... FROM ...
void RewriteSelectInto(List& l) {
  const std::size_t sel = NextSig(l, 0);
  if (sel >= l.size() || !IsWord(l[sel], "SELECT")) return;
  for (std::size_t i = sel + 1; i < l.size(); ++i) {
    if (IsWord(l[i], "FROM")) return;
    if (!IsWord(l[i], "INTO")) continue;
    const std::size_t name = NextSig(l, i + 1);
    if (name >= l.size() || l[name].group) return;
    const QString table = l[name].tok.text;
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(i), l.begin() + static_cast<std::ptrdiff_t>(name + 1));
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(sel), Leaf(Token::Word, QStringLiteral("CREATE TABLE %1 AS ").arg(table)));
    return;
  }
}

}  // namespace
}  // namespace detail

QString Rewrite(const QString& statement) {
  using namespace detail;
  const std::vector<Token> tokens = Tokenize(statement);
  std::vector<const Token*> words;
  for (const Token& t : tokens) {
    if (!t.IsTrivia()) words.push_back(&t);
  }
  if (words.empty()) return {};
  const auto word = [&](std::size_t i) { return i < words.size() ? words[i]->text.toUpper() : QString(); };
  // Session settings of the server mean nothing here.
  if (word(0) == u"GO" && words.size() == 1) return {};
  if (word(0) == u"SET" && words.size() >= 2) {
    static const QSet<QString> options = {QStringLiteral("NOCOUNT"), QStringLiteral("DATEFORMAT"),
                                          QStringLiteral("XACT_ABORT"), QStringLiteral("ANSI_NULLS"),
                                          QStringLiteral("ANSI_WARNINGS"), QStringLiteral("QUOTED_IDENTIFIER"),
                                          QStringLiteral("LANGUAGE"), QStringLiteral("ARITHABORT"),
                                          QStringLiteral("LOCK_TIMEOUT")};
    if (options.contains(word(1))) return {};
  }
  // Transactions, as the server spells them.
  if ((word(0) == u"BEGIN" || word(0) == u"COMMIT" || word(0) == u"ROLLBACK") &&
      (words.size() == 1 || word(1) == u"TRAN" || word(1) == u"TRANSACTION" || word(1) == u"WORK")) {
    return word(0) + QStringLiteral(" TRANSACTION");
  }
  if (word(0) == u"TRUNCATE" && word(1) == u"TABLE" && words.size() >= 3) {
    QString rest;
    bool seen = false;
    int count = 0;
    for (const Token& t : tokens) {
      if (!t.IsTrivia() && ++count == 3) seen = true;
      if (seen) rest += t.text;
    }
    return Rewrite(QStringLiteral("DELETE FROM ") + rest.trimmed());
  }
  // Comments go: a rewrite that appends to the statement must not land inside one.
  std::vector<Token> code;
  for (const Token& t : tokens) {
    if (t.kind == Token::Comment) code.push_back({Token::Space, QStringLiteral(" ")});
    else code.push_back(t);
  }
  // A TOP's count moves to the end of its query as LIMIT, and a share of the rows
  // (TOP n PERCENT) is counted over the statement's own selection, written a second
  // time: the placeholders are numbered first, so that a bound count ("TOP (?)")
  // keeps its value wherever it lands and the copy reads the values bound to the
  // original instead of values never given.
  const auto mueveValores = [](const Token& t) { return t.IsWord("PERCENT") || t.IsWord("TOP"); };
  if (std::any_of(code.begin(), code.end(), mueveValores)) {
    int numero = 0;
    for (Token& t : code)
      if (t.IsPunct("?")) t.text = QStringLiteral("?") + QString::number(++numero);
  }
  std::size_t i = 0;
  List tree = BuildTree(code, i, false);
  RewriteList(tree, false);
  RewriteDelete(tree);
  RewriteSelectInto(tree);
  return Flatten(tree).trimmed();
}

}  // namespace SqliteDialect
