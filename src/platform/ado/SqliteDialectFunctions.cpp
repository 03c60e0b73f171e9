// The SQL Server functions the program's SQL calls, registered on the SQLite handle.
// Several replace SQLite built-ins of the same name (upper, lower, replace, round,
// substring, like, sum, total, avg) so that they behave as SQL Server does. The text
// functions and LIKE are here; the numbers and the exact sums in SqliteDialectNumbers.cpp,
// the dates and CONVERT in SqliteDialectDates.cpp.
#include "platform/ado/SqliteDialectFunctionsInternal.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace SqliteDialect::detail {
namespace {

// ---------------------------------------------------------------- text functions

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const QString s = TrimRightBlanks(Text(argv[0]));
  sqlite3_result_int(ctx, static_cast<int>(s.toUcs4().size()));
}

void FnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, static_cast<int>(Text(argv[0]).toUcs4().size()));
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
  const auto n = sqlite3_value_int64(argv[1]);
  if (n < 0) return ResultError(ctx, QStringLiteral("Invalid length parameter passed to the left function."));
  ResultText(ctx, Text(argv[0]).left(static_cast<qsizetype>(n)));
}

void FnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
  const auto n = sqlite3_value_int64(argv[1]);
  if (n < 0) return ResultError(ctx, QStringLiteral("Invalid length parameter passed to the right function."));
  ResultText(ctx, Text(argv[0]).right(static_cast<qsizetype>(n)));
}

// SUBSTRING(text, start, length): the characters from start to start + length - 1,
// counted from 1; positions before the first character count but give nothing.
void FnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = Text(argv[0]);
  const auto start = sqlite3_value_int64(argv[1]);
  auto length = argc > 2 ? sqlite3_value_int64(argv[2]) : static_cast<sqlite3_int64>(s.size()) + 1;
  if (length < 0) return ResultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
  sqlite3_int64 from = start, to = start + length;  // [from, to)
  if (from < 1) from = 1;
  if (to > s.size() + 1) to = s.size() + 1;
  if (to <= from) return ResultText(ctx, QString());
  ResultText(ctx, s.mid(static_cast<qsizetype>(from - 1), static_cast<qsizetype>(to - from)));
}

// CHARINDEX(find, text[, start]): first position of find (letter case ignored), 0 when absent.
void FnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString find = Text(argv[0]);
  const QString text = Text(argv[1]);
  sqlite3_int64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
  if (start < 1) start = 1;
  if (find.isEmpty() || start > text.size()) return sqlite3_result_int(ctx, 0);
  const auto at = text.indexOf(find, static_cast<qsizetype>(start - 1), Qt::CaseInsensitive);
  sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void FnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
  const auto n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_null(ctx);
  const QString s = Text(argv[0]);
  if (s.size() * n > 8000 * 4) return ResultError(ctx, QStringLiteral("REPLICATE result too long."));
  ResultText(ctx, s.repeated(static_cast<qsizetype>(n)));
}

void FnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const auto n = sqlite3_value_int64(argv[0]);
  if (n < 0) return sqlite3_result_null(ctx);
  if (n > 8000) return ResultError(ctx, QStringLiteral("SPACE result too long."));
  ResultText(ctx, QString(static_cast<qsizetype>(n), u' '));
}

// STR(number[, length[, decimals]]): right-aligned in length (10), decimals (0)
// rounded half away from zero; decimals give way first, then the text becomes
// asterisks when the whole part does not fit.
void FnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  Decimal value;
  if (!ToDecimal(argv[0], &value)) return ResultError(ctx, QStringLiteral("Error converting data type varchar to float."));
  const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
  int decimals = argc > 2 ? std::min(sqlite3_value_int(argv[2]), 16) : 0;
  if (length <= 0 || length > 8000 || decimals < 0) return sqlite3_result_null(ctx);
  std::string text;
  for (;; --decimals) {
    text = DecimalToText(RoundDecimal(value, decimals));
    if (static_cast<int>(text.size()) <= length || decimals == 0) break;
  }
  if (static_cast<int>(text.size()) > length) return ResultText(ctx, QString(length, u'*'));
  ResultText(ctx, QString::fromLatin1(text).rightJustified(length, u' '));
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  // A text of ASCII characters, an account code compared in a journal's every line,
  // is changed byte by byte: the same bytes the Unicode way gives, without decoding.
  const std::string_view text = Bytes(argv[0]);
  constexpr std::size_t kCorto = 64;
  if (text.size() <= kCorto &&
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    char upper[kCorto];
    std::transform(text.begin(), text.end(), upper,
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return sqlite3_result_text(ctx, upper, static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  ResultText(ctx, Text(argv[0]).toUpper());
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, Text(argv[0]).toLower());
}

// REPLACE finds without regard to letter case, as under the server's usual collation.
// A pattern of ASCII characters that are no letters matches the same bytes whatever
// the letter case, and never inside a character of several bytes.
bool WithoutLetters(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return false;
  }
  return true;
}

void FnReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(3, argv)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
    // Such a pattern is replaced byte by byte, without decoding the text.
    const std::string_view find = Bytes(argv[1]);
    if (!find.empty() && WithoutLetters(find)) {
      const std::string_view text = Bytes(argv[0]);
      std::size_t at = text.find(find);
      if (at == std::string_view::npos) return sqlite3_result_value(ctx, argv[0]);
      const std::string_view with = Bytes(argv[2]);
      std::string out;
      std::size_t from = 0;
      for (; at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text.substr(from, at - from)).append(with);
        from = at + find.size();
      }
      out.append(text.substr(from));
      return sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
    }
  }
  QString s = Text(argv[0]);
  const QString find = Text(argv[1]);
  if (find.isEmpty()) return ResultText(ctx, s);
  ResultText(ctx, s.replace(find, Text(argv[2]), Qt::CaseInsensitive));
}

void FnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_int(ctx, 0);
  if (IsNumberType(argv[0])) return sqlite3_result_int(ctx, 1);
  Decimal d;
  sqlite3_result_int(ctx, ParseDecimal(Bytes(argv[0]), &d) ? 1 : 0);
}

void FnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const QString s = Text(argv[0]);
  if (s.isEmpty()) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, s.at(0).unicode());
}

// ---------------------------------------------------------------- LIKE

// SQL Server's pattern: % any run, _ one character, [abc] [a-z] [^a] classes; the
// escape character makes the next one literal. Letter case is ignored (ranges by the
// collation's weights, so Ñ and Á sit inside [A-Z]); trailing blanks do not count.
class LikeMatcher {
 public:
  LikeMatcher(std::vector<char32_t> pattern, char32_t escape) : p_(std::move(pattern)), escape_(escape) {}

  bool Match(const std::vector<char32_t>& s) const {
    std::size_t pi = 0, si = 0;
    std::size_t starP = std::string::npos, starS = 0;
    while (si < s.size()) {
      std::size_t next = 0;
      if (pi < p_.size() && p_[pi] == U'%') {
        starP = ++pi;
        starS = si;
        continue;
      }
      if (pi < p_.size() && MatchOne(pi, s[si], &next)) {
        pi = next;
        ++si;
        continue;
      }
      if (starP != std::string::npos) {
        pi = starP;
        si = ++starS;
        continue;
      }
      return false;
    }
    while (pi < p_.size() && p_[pi] == U'%') ++pi;
    return pi == p_.size();
  }

 private:
  // Whether the pattern element at i matches c; *next gets the index after it.
  bool MatchOne(std::size_t i, char32_t c, std::size_t* next) const {
    const char32_t pc = p_[i];
    if (escape_ != 0 && pc == escape_ && i + 1 < p_.size()) {
      *next = i + 2;
      return Same(p_[i + 1], c);
    }
    if (pc == U'_') {
      *next = i + 1;
      return true;
    }
    if (pc == U'[') {
      std::size_t j = i + 1;
      bool negate = false;
      if (j < p_.size() && p_[j] == U'^') {
        negate = true;
        ++j;
      }
      bool found = false;
      bool first = true;
      while (j < p_.size() && (p_[j] != U']' || first)) {
        first = false;
        if (j + 2 < p_.size() && p_[j + 1] == U'-' && p_[j + 2] != U']') {
          const auto w = PrimaryWeight(c);
          if (w >= PrimaryWeight(p_[j]) && w <= PrimaryWeight(p_[j + 2])) found = true;
          j += 3;
        } else {
          if (Same(p_[j], c)) found = true;
          ++j;
        }
      }
      if (j < p_.size()) {  // a closed class
        *next = j + 1;
        return found != negate;
      }
      // An unclosed "[" is an ordinary character.
    }
    *next = i + 1;
    return Same(pc, c);
  }

  static bool Same(char32_t a, char32_t b) { return a == b || QChar::toUpper(a) == QChar::toUpper(b); }

  std::vector<char32_t> p_;
  char32_t escape_;
};

std::vector<char32_t> CodePoints(const QString& s) {
  const QList<uint> ucs = TrimRightBlanks(s).toUcs4();
  return std::vector<char32_t>(ucs.begin(), ucs.end());
}

// like(pattern, value[, escape]), as SQLite calls it for "value LIKE pattern".
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  char32_t escape = 0;
  if (argc > 2) {
    const QList<uint> e = Text(argv[2]).toUcs4();
    if (e.size() != 1) return ResultError(ctx, QStringLiteral("ESCAPE expression must be a single character"));
    escape = e.at(0);
  }
  const LikeMatcher matcher(CodePoints(Text(argv[0])), escape);
  sqlite3_result_int(ctx, matcher.Match(CodePoints(Text(argv[1]))) ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- registration

void RegisterFunctions(sqlite3* db) {
  Scalar(db, "LEN", 1, &FnLen);
  Scalar(db, "DATALENGTH", 1, &FnDataLength);
  Scalar(db, "LEFT_", 2, &FnLeft);
  Scalar(db, "RIGHT_", 2, &FnRight);
  Scalar(db, "SUBSTRING", 3, &FnSubstring);
  Scalar(db, "SUBSTRING", 2, &FnSubstring);
  Scalar(db, "CHARINDEX", 2, &FnCharIndex);
  Scalar(db, "CHARINDEX", 3, &FnCharIndex);
  Scalar(db, "REPLICATE", 2, &FnReplicate);
  Scalar(db, "SPACE", 1, &FnSpace);
  Scalar(db, "STR", 1, &FnStr);
  Scalar(db, "STR", 2, &FnStr);
  Scalar(db, "STR", 3, &FnStr);
  Scalar(db, "UPPER", 1, &FnUpper);
  Scalar(db, "LOWER", 1, &FnLower);
  Scalar(db, "REPLACE", 3, &FnReplace);
  Scalar(db, "ISNUMERIC", 1, &FnIsNumeric);
  Scalar(db, "ASCII", 1, &FnAscii);
  Scalar(db, "like", 2, &FnLike);
  Scalar(db, "like", 3, &FnLike);
  RegisterNumberFunctions(db);
  RegisterDateFunctions(db);
  RegisterCurrencyConversion(db);
}

}  // namespace SqliteDialect::detail
