#pragma once
// What the files of the SQL Server functions share: reading a function's arguments and
// giving its result, and the registration of each family of functions.
#include "platform/ado/SqliteDialect.h"
#include "platform/ado/SqliteDialectInternal.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace SqliteDialect::detail {

inline bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

inline bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (IsNull(argv[i])) return true;
  }
  return false;
}

inline QString Text(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

inline std::string_view Bytes(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

inline void ResultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  sqlite3_result_text(ctx, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

inline void ResultError(sqlite3_context* ctx, const QString& message) {
  const QByteArray bytes = message.toUtf8();
  sqlite3_result_error(ctx, bytes.constData(), bytes.size());
}

// A value as an exact decimal: integers and texts as written, doubles by their
// shortest decimal form (0.1 is 0.1, not 0.1000000000000000055...).
inline bool ToDecimal(sqlite3_value* v, Decimal* out) {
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
inline bool AmountOfFourDecimals(sqlite3_value* v, long long* mantissa) {
  if (sqlite3_value_type(v) != SQLITE_FLOAT) return false;
  const double d = sqlite3_value_double(v);
  if (!(std::fabs(d) < 1e9)) return false;
  const double scaled = d * 10000.0;
  const double whole = std::nearbyint(scaled);
  if (std::fabs(scaled - whole) > 1e-6) return false;
  *mantissa = static_cast<long long>(whole);
  return true;
}

inline void ResultDecimal(sqlite3_context* ctx, const Decimal& d, bool asInteger) {
  if (asInteger && d.scale == 0 && d.mantissa >= std::numeric_limits<sqlite3_int64>::min() &&
      d.mantissa <= std::numeric_limits<sqlite3_int64>::max()) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d.mantissa));
  } else {
    sqlite3_result_double(ctx, DecimalToDouble(d));
  }
}

inline bool IsNumberType(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

inline constexpr const char* kDateConversionError = "Conversion failed when converting date and/or time from character string.";

inline bool ToDate(sqlite3_value* v, DateParts* d) {
  const std::string_view b = Bytes(v);
  return ParseDateBytes(b.data(), static_cast<int>(b.size()), d);
}

inline QDateTime ToDateTime(const DateParts& d) {
  return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.msec));
}

inline QString TrimRightBlanks(QString s) {
  int n = s.size();
  while (n > 0 && s.at(n - 1) == u' ') --n;
  s.truncate(n);
  return s;
}

inline void Scalar(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
                   bool deterministic = true) {
  sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, fn,
                             nullptr, nullptr, nullptr);
}

// The numbers, the exact sums and the running balance (SqliteDialectNumbers.cpp).
void RegisterNumberFunctions(sqlite3* db);
// The dates and CONVERT (SqliteDialectDates.cpp).
void RegisterDateFunctions(sqlite3* db);

}  // namespace SqliteDialect::detail
