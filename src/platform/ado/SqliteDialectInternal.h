#pragma once
// Pieces shared by the SQLite dialect's files: byte-level date and text
// comparison (the collations run on raw UTF-8), exact decimal arithmetic and the
// registration of the SQL Server functions.
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace SqliteDialect::detail {

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
};

// Reads every stored date form; false for anything else (blanks around are allowed).
bool ParseDateBytes(const char* text, int length, DateParts* out);
// A number that orders dates chronologically.
std::int64_t DateKey(const DateParts& d);

// The text comparison of SQL Server's case-insensitive, accent-sensitive collations:
// letter case and trailing blanks are ignored; accented letters sort beside their base
// letter and Ñ after N.
int CompareText(const char* a, int lengthA, const char* b, int lengthB);
// The date columns' collation: dates chronologically over every stored form, before
// any text that is no date; those compared as texts.
int CompareDateText(const char* a, int lengthA, const char* b, int lengthB);
// The same comparison walked code point by code point throughout.
int CompareTextByCodePoint(const char* a, int lengthA, const char* b, int lengthB);
// The weight a character sorts by (upper-cased, accents set aside); used by LIKE ranges.
std::uint32_t PrimaryWeight(std::uint32_t codePoint);

// A character's weights: the primary one sorts, the secondary (its accent) only breaks a
// tie between texts equal by the primary weights.
struct Weights {
  std::uint32_t primary;
  std::uint32_t secondary;
};
Weights WeightsOf(std::uint32_t codePoint);

// The collation's walk over two texts whose code points `nextA` and `nextB` give one by
// one, -1 past the end.
template <class NextA, class NextB>
int CompareWeights(NextA nextA, NextB nextB) {
  int tie = 0;
  for (;;) {
    const std::int64_t ca = nextA();
    const std::int64_t cb = nextB();
    if (ca < 0 || cb < 0) return ca >= 0 ? 1 : cb >= 0 ? -1 : tie;
    const Weights wa = WeightsOf(std::uint32_t(ca));
    const Weights wb = WeightsOf(std::uint32_t(cb));
    if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
    if (tie == 0 && wa.secondary != wb.secondary) tie = wa.secondary < wb.secondary ? -1 : 1;
  }
}

// Decimal value: mantissa × 10^-scale.
struct Decimal {
  __int128 mantissa = 0;
  int scale = 0;
};
// Parses "[blanks][sign]digits[.digits][e[sign]digits][blanks]".
bool ParseDecimal(std::string_view text, Decimal* out);
// The shortest decimal text that reads back as exactly this double.
std::string ShortestText(double value);
// Rounds to `places` decimals (negative rounds to tens, hundreds...), half away from
// zero, or cuts when `truncate`; the result keeps max(places, 0) decimals.
Decimal RoundDecimal(const Decimal& value, int places, bool truncate = false);
// Changes the scale without rounding when growing; rounds half away when shrinking.
Decimal Rescale(const Decimal& value, int scale);
double DecimalToDouble(const Decimal& value);
std::string DecimalToText(const Decimal& value);

void RegisterFunctions(sqlite3* db);
// A line's amount divided by its rate as the program rounds it (its own file).
void RegisterCurrencyConversion(sqlite3* db);

}  // namespace SqliteDialect::detail
