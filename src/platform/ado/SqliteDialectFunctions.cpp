// The SQL Server functions the program's SQL calls, registered on the SQLite handle.
// Several replace SQLite built-ins of the same name (upper, lower, replace, round,
// substring, like, sum, total, avg) so that they behave as SQL Server does.
#include "platform/ado/SqliteDialect.h"
#include "platform/ado/SqliteDialectInternal.h"

#include <cstring>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace SqliteDialect::detail {
namespace {

// ---------------------------------------------------------------- helpers

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (IsNull(argv[i])) return true;
  }
  return false;
}

QString Text(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

std::string_view Bytes(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void ResultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  sqlite3_result_text(ctx, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

void ResultError(sqlite3_context* ctx, const QString& message) {
  const QByteArray bytes = message.toUtf8();
  sqlite3_result_error(ctx, bytes.constData(), bytes.size());
}

// A value as an exact decimal: integers and texts as written, doubles by their
// shortest decimal form (0.1 is 0.1, not 0.1000000000000000055...).
bool ToDecimal(sqlite3_value* v, Decimal* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      *out = {sqlite3_value_int64(v), 0};
      return true;
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      if (!std::isfinite(d)) return false;
      return ParseDecimal(ShortestText(d), out);
    }
    case SQLITE_NULL:
      return false;
    default:
      return ParseDecimal(Bytes(v), out);
  }
}

// A floating number that is an amount of four decimals give or take its binary
// error, as amounts stored as floating numbers are: its mantissa at scale 4 without
// writing the number out. False where rounding at four places could go either way
// or the number is too large for the error to stay below the fifth decimal; the
// caller then reads its shortest text.
bool AmountOfFourDecimals(sqlite3_value* v, long long* mantissa) {
  if (sqlite3_value_type(v) != SQLITE_FLOAT) return false;
  const double d = sqlite3_value_double(v);
  if (!(std::fabs(d) < 1e9)) return false;
  const double scaled = d * 10000.0;
  const double whole = std::nearbyint(scaled);
  if (std::fabs(scaled - whole) > 1e-6) return false;
  *mantissa = static_cast<long long>(whole);
  return true;
}

void ResultDecimal(sqlite3_context* ctx, const Decimal& d, bool asInteger) {
  if (asInteger && d.scale == 0 && d.mantissa >= std::numeric_limits<sqlite3_int64>::min() &&
      d.mantissa <= std::numeric_limits<sqlite3_int64>::max()) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d.mantissa));
  } else {
    sqlite3_result_double(ctx, DecimalToDouble(d));
  }
}

bool IsNumberType(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

const char* kDateConversionError = "Conversion failed when converting date and/or time from character string.";

bool ToDate(sqlite3_value* v, DateParts* d) {
  const std::string_view b = Bytes(v);
  return ParseDateBytes(b.data(), static_cast<int>(b.size()), d);
}

QDateTime ToDateTime(const DateParts& d) {
  return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.msec));
}

QString TrimRightBlanks(QString s) {
  int n = s.size();
  while (n > 0 && s.at(n - 1) == u' ') --n;
  s.truncate(n);
  return s;
}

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

// ---------------------------------------------------------------- numbers

// ROUND(x, places[, function]): half away from zero on the decimal value; a non-zero
// function cuts instead.
void FnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
  const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  Decimal d;
  long long mantissa = 0;
  if (!truncate && places >= 4 && AmountOfFourDecimals(argv[0], &mantissa))
    return sqlite3_result_double(ctx, DecimalToDouble({mantissa, 4}));
  if (!ToDecimal(argv[0], &d)) return ResultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
  const bool integer = sqlite3_value_type(argv[0]) == SQLITE_INTEGER;
  ResultDecimal(ctx, RoundDecimal(d, places, truncate), integer);
}

void FnFloorCeiling(sqlite3_context* ctx, sqlite3_value* v, bool ceiling) {
  if (IsNull(v)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
  Decimal d;
  if (!ToDecimal(v, &d)) return ResultError(ctx, QStringLiteral("Error converting data type varchar to float."));
  Decimal whole = RoundDecimal(d, 0, true);
  if (Rescale(whole, d.scale).mantissa != d.mantissa) {  // a fraction was cut
    if (ceiling && d.mantissa > 0) whole.mantissa += 1;
    if (!ceiling && d.mantissa < 0) whole.mantissa -= 1;
  }
  ResultDecimal(ctx, whole, sqlite3_value_type(v) != SQLITE_FLOAT);
}

void FnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) { FnFloorCeiling(ctx, argv[0], false); }
void FnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv) { FnFloorCeiling(ctx, argv[0], true); }

void FnPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
  const double r = std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]));
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && std::fabs(r) < 9.0e15) {
    return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r >= 0 ? std::floor(r) : std::ceil(r)));
  }
  sqlite3_result_double(ctx, r);
}

void FnSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const double d = sqlite3_value_double(argv[0]);
  sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// a + b with SQL Server's overloading: two texts are joined; a number and a text
// add up as numbers (the text converted) or move a date by days; NULL gives NULL.
void FnPlus(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
  const bool numA = IsNumberType(argv[0]), numB = IsNumberType(argv[1]);
  if (!numA && !numB) return ResultText(ctx, Text(argv[0]) + Text(argv[1]));
  if (numA && numB && sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
    sqlite3_int64 r;
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
      return sqlite3_result_int64(ctx, r);
  }
  if (numA != numB) {
    sqlite3_value* text = numA ? argv[1] : argv[0];
    sqlite3_value* number = numA ? argv[0] : argv[1];
    DateParts d;
    if (ToDate(text, &d)) {
      const double days = sqlite3_value_double(number);
      const QDateTime moved = ToDateTime(d).addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
      return ResultText(ctx, FormatDate(moved));
    }
  }
  Decimal a, b;
  if (!ToDecimal(argv[0], &a) || !ToDecimal(argv[1], &b)) {
    const QString bad = numA ? Text(argv[1]) : Text(argv[0]);
    return ResultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to a number.").arg(bad));
  }
  const int scale = std::max(a.scale, b.scale);
  const Decimal sum{Rescale(a, scale).mantissa + Rescale(b, scale).mantissa, scale};
  const bool integer = sqlite3_value_type(argv[0]) != SQLITE_FLOAT && sqlite3_value_type(argv[1]) != SQLITE_FLOAT &&
                       scale == 0;
  ResultDecimal(ctx, sum, integer);
}

// ---------------------------------------------------------------- dates

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Bad };

Part PartOf(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"year" || n == u"yy" || n == u"yyyy") return Part::Year;
  if (n == u"quarter" || n == u"qq" || n == u"q") return Part::Quarter;
  if (n == u"month" || n == u"mm" || n == u"m") return Part::Month;
  if (n == u"dayofyear" || n == u"dy" || n == u"y") return Part::DayOfYear;
  if (n == u"day" || n == u"dd" || n == u"d") return Part::Day;
  if (n == u"week" || n == u"wk" || n == u"ww") return Part::Week;
  if (n == u"weekday" || n == u"dw" || n == u"w") return Part::Weekday;
  if (n == u"hour" || n == u"hh") return Part::Hour;
  if (n == u"minute" || n == u"mi" || n == u"n") return Part::Minute;
  if (n == u"second" || n == u"ss" || n == u"s") return Part::Second;
  if (n == u"millisecond" || n == u"ms") return Part::Millisecond;
  return Part::Bad;
}

// Weekday counted from Sunday = 1, as the server's default first day of the week.
int WeekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

sqlite3_int64 PartValue(Part part, const DateParts& d) {
  const QDate date(d.year, d.month, d.day);
  switch (part) {
    case Part::Year: return d.year;
    case Part::Quarter: return (d.month - 1) / 3 + 1;
    case Part::Month: return d.month;
    case Part::DayOfYear: return date.dayOfYear();
    case Part::Day: return d.day;
    case Part::Week: {
      const QDate jan1(d.year, 1, 1);
      return (date.dayOfYear() - 1 + WeekdayOf(jan1) - 1) / 7 + 1;
    }
    case Part::Weekday: return WeekdayOf(date);
    case Part::Hour: return d.hour;
    case Part::Minute: return d.minute;
    case Part::Second: return d.second;
    case Part::Millisecond: return d.msec;
    case Part::Bad: break;
  }
  return 0;
}

template <Part P>
void FnDatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  DateParts d;
  if (!ToDate(argv[0], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  sqlite3_result_int64(ctx, PartValue(P, d));
}

void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  if (part == Part::Bad) return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for datepart."));
  if (IsNull(argv[1])) return sqlite3_result_null(ctx);
  DateParts d;
  if (!ToDate(argv[1], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  sqlite3_result_int64(ctx, PartValue(part, d));
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  if (part == Part::Bad || part == Part::Weekday)
    return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for dateadd."));
  if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
  const auto n = static_cast<qint64>(sqlite3_value_double(argv[1]));  // the server cuts fractions
  DateParts d;
  if (!ToDate(argv[2], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  QDateTime t = ToDateTime(d);
  switch (part) {
    case Part::Year: t = t.addYears(static_cast<int>(n)); break;
    case Part::Quarter: t = t.addMonths(static_cast<int>(n * 3)); break;
    case Part::Month: t = t.addMonths(static_cast<int>(n)); break;
    case Part::DayOfYear:
    case Part::Day: t = t.addDays(n); break;
    case Part::Week: t = t.addDays(n * 7); break;
    case Part::Hour: t = t.addSecs(n * 3600); break;
    case Part::Minute: t = t.addSecs(n * 60); break;
    case Part::Second: t = t.addSecs(n); break;
    case Part::Millisecond: t = t.addMSecs(n); break;
    default: break;
  }
  ResultText(ctx, FormatDate(t));
}

// DATEDIFF counts the boundaries of the part crossed between the two dates.
void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  if (part == Part::Bad) return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for datediff."));
  if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
  DateParts a, b;
  if (!ToDate(argv[1], &a) || !ToDate(argv[2], &b)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  const QDate da(a.year, a.month, a.day), db(b.year, b.month, b.day);
  const qint64 days = da.daysTo(db);
  const auto secondsOf = [](const DateParts& d) { return d.hour * 3600LL + d.minute * 60LL + d.second; };
  sqlite3_int64 r = 0;
  switch (part) {
    case Part::Year: r = b.year - a.year; break;
    case Part::Quarter: r = (b.year - a.year) * 4 + ((b.month - 1) / 3 - (a.month - 1) / 3); break;
    case Part::Month: r = (b.year - a.year) * 12 + (b.month - a.month); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: r = days; break;
    case Part::Week: {
      // Sundays crossed.
      const qint64 startA = da.toJulianDay() - (WeekdayOf(da) - 1);
      const qint64 startB = db.toJulianDay() - (WeekdayOf(db) - 1);
      r = (startB - startA) / 7;
      break;
    }
    case Part::Hour: r = days * 24 + (b.hour - a.hour); break;
    case Part::Minute: r = days * 1440 + (b.hour * 60 + b.minute) - (a.hour * 60 + a.minute); break;
    case Part::Second: r = days * 86400 + secondsOf(b) - secondsOf(a); break;
    case Part::Millisecond: r = (days * 86400 + secondsOf(b) - secondsOf(a)) * 1000 + (b.msec - a.msec); break;
    case Part::Bad: break;
  }
  sqlite3_result_int64(ctx, r);
}

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, FormatDate(QDateTime::currentDateTime())); }

void FnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_int(ctx, 0);
  DateParts d;
  sqlite3_result_int(ctx, ToDate(argv[0], &d) ? 1 : 0);
}

// ---------------------------------------------------------------- CONVERT / CAST

QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString Four(int v) { return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0')); }

// A date written in one of the server's numbered styles; empty for a style without one.
QString DateInStyle(const DateParts& d, int style) {
  const QString dd = Two(d.day), mm = Two(d.month), yyyy = Four(d.year), yy = Two(d.year % 100);
  const QString time = Two(d.hour) + u':' + Two(d.minute) + u':' + Two(d.second);
  switch (style) {
    case 1: return mm + u'/' + dd + u'/' + yy;
    case 101: return mm + u'/' + dd + u'/' + yyyy;
    case 2: return yy + u'.' + mm + u'.' + dd;
    case 102: return yyyy + u'.' + mm + u'.' + dd;
    case 3: return dd + u'/' + mm + u'/' + yy;
    case 103: return dd + u'/' + mm + u'/' + yyyy;
    case 4: return dd + u'.' + mm + u'.' + yy;
    case 104: return dd + u'.' + mm + u'.' + yyyy;
    case 5: return dd + u'-' + mm + u'-' + yy;
    case 105: return dd + u'-' + mm + u'-' + yyyy;
    case 10: return mm + u'-' + dd + u'-' + yy;
    case 110: return mm + u'-' + dd + u'-' + yyyy;
    case 11: return yy + u'/' + mm + u'/' + dd;
    case 111: return yyyy + u'/' + mm + u'/' + dd;
    case 12: return yy + mm + dd;
    case 112: return yyyy + mm + dd;
    case 8:
    case 108: return time;
    case 20:
    case 120: return yyyy + u'-' + mm + u'-' + dd + u' ' + time;
    case 21:
    case 121:
      return yyyy + u'-' + mm + u'-' + dd + u' ' + time + u'.' + QStringLiteral("%1").arg(d.msec, 3, 10, QLatin1Char('0'));
    case 23: return yyyy + u'-' + mm + u'-' + dd;
    case 126: return yyyy + u'-' + mm + u'-' + dd + u'T' + time;
    default: return {};
  }
}

// Reads a date text under a style: 101 and 110 put the month first.
bool ParseDateInStyle(sqlite3_value* v, int style, DateParts* d) {
  if (style == 1 || style == 101 || style == 10 || style == 110) {
    static const QRegularExpression us(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(.*)$"));
    const auto m = us.match(Text(v));
    if (m.hasMatch()) {
      const QByteArray swapped = (m.captured(2) + u'/' + m.captured(1) + u'/' + m.captured(3) + m.captured(4)).toUtf8();
      return ParseDateBytes(swapped.constData(), swapped.size(), d);
    }
  }
  return ToDate(v, d);
}

struct TargetType {
  enum Kind { Text, FixedText, Integer, Decimal, Float, Date, Bit, Unknown } kind = Unknown;
  int length = 30;
  int scale = 0;
};

TargetType TypeOf(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
  TargetType t;
  const auto m = re.match(name);
  if (!m.hasMatch()) return t;
  const QString base = m.captured(1).toLower();
  const QString arg1 = m.captured(2);
  const QString arg2 = m.captured(3);
  if (base == u"varchar" || base == u"nvarchar" || base == u"text" || base == u"ntext" || base == u"sysname") {
    t.kind = TargetType::Text;
    t.length = arg1.isEmpty() ? 30 : (arg1.compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : arg1.toInt());
  } else if (base == u"char" || base == u"nchar") {
    t.kind = TargetType::FixedText;
    t.length = arg1.isEmpty() ? 30 : arg1.toInt();
  } else if (base == u"int" || base == u"integer" || base == u"bigint" || base == u"smallint" || base == u"tinyint") {
    t.kind = TargetType::Integer;
  } else if (base == u"bit") {
    t.kind = TargetType::Bit;
  } else if (base == u"money" || base == u"smallmoney") {
    t.kind = TargetType::Decimal;
    t.scale = 4;
  } else if (base == u"numeric" || base == u"decimal" || base == u"dec") {
    t.kind = TargetType::Decimal;
    t.scale = arg2.isEmpty() ? 0 : arg2.toInt();
  } else if (base == u"float" || base == u"real" || base == u"double") {
    t.kind = TargetType::Float;
  } else if (base == u"datetime" || base == u"smalldatetime" || base == u"date" || base == u"datetime2") {
    t.kind = TargetType::Date;
  }
  return t;
}

QString NumberText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT) {
    Decimal d;
    if (ToDecimal(v, &d)) return QString::fromLatin1(DecimalToText(d));
  }
  return Text(v);
}

// CONVERT_('type', value[, style]): CONVERT(type, value, style) and CAST(value AS type).
void FnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const QString typeName = Text(argv[0]);
  const TargetType type = TypeOf(typeName);
  sqlite3_value* v = argv[1];
  if (IsNull(v)) return sqlite3_result_null(ctx);
  const bool hasStyle = argc > 2 && !IsNull(argv[2]);
  const int style = hasStyle ? sqlite3_value_int(argv[2]) : 0;
  const auto conversionFailed = [&] {
    ResultError(ctx, QStringLiteral("Conversion failed when converting the value '%1' to data type %2.")
                         .arg(Text(v), typeName.trimmed()));
  };
  switch (type.kind) {
    case TargetType::Text:
    case TargetType::FixedText: {
      QString out;
      DateParts d;
      if (hasStyle && !IsNumberType(v) && ParseDateInStyle(v, 0, &d) && !DateInStyle(d, style).isNull()) {
        out = DateInStyle(d, style);
      } else if (IsNumberType(v)) {
        out = NumberText(v);
      } else {
        out = Text(v);
      }
      if (type.length >= 0 && out.size() > type.length) out.truncate(type.length);
      if (type.kind == TargetType::FixedText && out.size() < type.length) out = out.leftJustified(type.length, u' ');
      return ResultText(ctx, out);
    }
    case TargetType::Integer:
    case TargetType::Bit: {
      sqlite3_int64 r = 0;
      if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        r = sqlite3_value_int64(v);
      } else if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        r = static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v)));
      } else {
        bool ok = false;
        r = Text(v).trimmed().toLongLong(&ok);
        if (!ok) {
          if (Text(v).trimmed().isEmpty()) {
            r = 0;  // the server reads an empty text as 0
          } else {
            return conversionFailed();
          }
        }
      }
      if (type.kind == TargetType::Bit) r = r != 0 ? 1 : 0;
      return sqlite3_result_int64(ctx, r);
    }
    case TargetType::Decimal: {
      Decimal d;
      if (!ToDecimal(v, &d)) {
        if (!IsNumberType(v) && Text(v).trimmed().isEmpty() && type.scale == 4) return sqlite3_result_int(ctx, 0);
        return conversionFailed();
      }
      return ResultDecimal(ctx, RoundDecimal(d, type.scale), type.scale == 0);
    }
    case TargetType::Float: {
      if (IsNumberType(v)) return sqlite3_result_double(ctx, sqlite3_value_double(v));
      Decimal d;
      if (!ParseDecimal(Bytes(v), &d)) return conversionFailed();
      return sqlite3_result_double(ctx, DecimalToDouble(d));
    }
    case TargetType::Date: {
      DateParts d;
      if (!ParseDateInStyle(v, style, &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
      if (typeName.trimmed().compare(u"date", Qt::CaseInsensitive) == 0) d.hour = d.minute = d.second = d.msec = 0;
      return ResultText(ctx, FormatDate(ToDateTime(d)));
    }
    case TargetType::Unknown: break;
  }
  ResultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeName));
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

// ---------------------------------------------------------------- exact aggregates

// Sums in ten-thousandths held in 128 bits: every amount the program stores has at
// most four decimals, so the total is exact however many rows are added.
// SQLite aligns an aggregate's context to 8 bytes only, so the 128-bit total is kept
// as bytes and copied in and out: a 128-bit member there crashes optimised builds.
struct ExactSum {
  unsigned char total[16];
  sqlite3_int64 count;
  bool allIntegers;
  bool overflow;
  __int128 Total() const {
    __int128 t;
    std::memcpy(&t, total, sizeof t);
    return t;
  }
  void SetTotal(__int128 t) { std::memcpy(total, &t, sizeof t); }
};

// A value's part of a sum, at scale 4; a text that is no number adds nothing, as in
// SQLite.
__int128 SumTerm(sqlite3_value* v) {
  long long mantissa = 0;
  if (AmountOfFourDecimals(v, &mantissa)) return mantissa;
  Decimal d;
  if (!ToDecimal(v, &d)) return 0;
  return Rescale(d, 4).mantissa;
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
  if (!s || IsNull(argv[0])) return;
  if (s->count == 0) {
    s->allIntegers = true;
    s->SetTotal(0);
  }
  ++s->count;
  if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) s->allIntegers = false;
  s->SetTotal(s->Total() + SumTerm(argv[0]));
}

void ResultSum(sqlite3_context* ctx, const ExactSum* s, bool asReal) {
  const Decimal total{s->Total(), 4};
  if (s->allIntegers && !asReal) return ResultDecimal(ctx, RoundDecimal(total, 0), true);
  sqlite3_result_double(ctx, DecimalToDouble(total));
}

void SumFinal(sqlite3_context* ctx) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count == 0) return sqlite3_result_null(ctx);
  ResultSum(ctx, s, false);
}

void TotalFinal(sqlite3_context* ctx) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count == 0) return sqlite3_result_double(ctx, 0.0);
  ResultSum(ctx, s, true);
}

// A window's frame losing a row: its amount leaves the total. Whether every amount
// was a whole number is not undone; a running total never drops rows.
void SumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
  if (!s || s->count == 0 || IsNull(argv[0])) return;
  --s->count;
  s->SetTotal(s->Total() - SumTerm(argv[0]));
}

void AvgFinal(sqlite3_context* ctx) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count == 0) return sqlite3_result_null(ctx);
  // The mean rounded to four decimals, half away from zero.
  const __int128 total = s->Total();
  __int128 q = total / s->count;
  const __int128 r = total % s->count;
  if ((r < 0 ? -r : r) * 2 >= s->count) q += total < 0 ? -1 : 1;
  sqlite3_result_double(ctx, DecimalToDouble({q, 4}));
}

// SALDO_ACUMULADO_(serie, inicial, importe): the running balance of the rows a
// statement hands it, in the order it hands them: `inicial` plus every `importe` so
// far, added exactly in ten-thousandths as the exact sum adds them, and given as the
// double of that decimal. A `serie` other than the last call's starts afresh, so a
// caller gives every run of its statement a number of its own. Read from a query
// whose rows come already ordered (a subquery with its own ORDER BY), it is the
// running total of a window without the window's copy of every row.
struct SaldoAcumulado {
  sqlite3_int64 serie = 0;
  bool empezado = false;
  __int128 total = 0;
};

void FnSaldoAcumulado(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<SaldoAcumulado*>(sqlite3_user_data(ctx));
  const sqlite3_int64 serie = sqlite3_value_int64(argv[0]);
  if (!s->empezado || s->serie != serie) {
    s->empezado = true;
    s->serie = serie;
    s->total = IsNull(argv[1]) ? 0 : SumTerm(argv[1]);
  }
  if (!IsNull(argv[2])) s->total += SumTerm(argv[2]);
  sqlite3_result_double(ctx, DecimalToDouble({s->total, 4}));
}

// ---------------------------------------------------------------- registration

void Scalar(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
            bool deterministic = true) {
  sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, fn,
                             nullptr, nullptr, nullptr);
}

// The exact sums serve as window functions too (a running balance is SUM ... OVER):
// the value of a frame is the final value of its rows so far.
void Aggregate(sqlite3* db, const char* name, void (*finalFn)(sqlite3_context*)) {
  sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &SumStep, finalFn, finalFn,
                                 &SumInverse, nullptr);
}

}  // namespace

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
  Scalar(db, "ROUND", 1, &FnRound);
  Scalar(db, "ROUND", 2, &FnRound);
  Scalar(db, "ROUND", 3, &FnRound);
  Scalar(db, "FLOOR", 1, &FnFloor);
  Scalar(db, "CEILING", 1, &FnCeiling);
  Scalar(db, "POWER", 2, &FnPower);
  Scalar(db, "SIGN", 1, &FnSign);
  Scalar(db, "PLUS_", 2, &FnPlus);
  Scalar(db, "YEAR", 1, &FnDatePartOf<Part::Year>);
  Scalar(db, "MONTH", 1, &FnDatePartOf<Part::Month>);
  Scalar(db, "DAY", 1, &FnDatePartOf<Part::Day>);
  Scalar(db, "DATEPART", 2, &FnDatePart);
  Scalar(db, "DATEADD", 3, &FnDateAdd);
  Scalar(db, "DATEDIFF", 3, &FnDateDiff);
  Scalar(db, "GETDATE", 0, &FnGetDate, false);
  Scalar(db, "ISDATE", 1, &FnIsDate);
  Scalar(db, "CONVERT_", 2, &FnConvert);
  Scalar(db, "CONVERT_", 3, &FnConvert);
  Scalar(db, "like", 2, &FnLike);
  Scalar(db, "like", 3, &FnLike);
  Aggregate(db, "sum", &SumFinal);
  Aggregate(db, "total", &TotalFinal);
  Aggregate(db, "avg", &AvgFinal);
  // Its state belongs to the connection and goes with it.
  sqlite3_create_function_v2(db, "SALDO_ACUMULADO_", 3, SQLITE_UTF8, new SaldoAcumulado, &FnSaldoAcumulado, nullptr,
                             nullptr, [](void* p) { delete static_cast<SaldoAcumulado*>(p); });
  RegisterCurrencyConversion(db);
}

}  // namespace SqliteDialect::detail
