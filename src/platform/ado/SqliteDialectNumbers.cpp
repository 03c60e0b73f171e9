// The SQL Server functions on numbers, and the exact sums that replace SQLite's sum,
// total and avg, registered on the SQLite handle.
#include "platform/ado/SqliteDialectFunctionsInternal.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SqliteDialect::detail {
namespace {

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

// ---------------------------------------------------------------- exact aggregates

// Sums as each kind of column is summed on the servers. Money (MONEY, a DECIMAL of
// up to four places) is held by the file as a floating number that reads back
// exactly to four decimals, and a FLOAT or REAL column as a floating number too, so
// the column cannot tell them apart here; the terms can: an amount never has more
// than four decimals. While every term is one, the sum is exact, in ten-thousandths
// held in 128 bits however many rows are added; from the first term with more
// decimals (a rate, a quantity, an index) it is the plain floating sum a server
// makes of FLOAT, every term as stored.
// SQLite aligns an aggregate's context to 8 bytes only, so the 128-bit total is kept
// as bytes and copied in and out: a 128-bit member there crashes optimised builds.
struct ExactSum {
  unsigned char total[16];
  sqlite3_int64 count;
  double plain;
  bool allIntegers;
  bool floating;  // a term of more than four decimals was added
  __int128 Total() const {
    __int128 t;
    std::memcpy(&t, total, sizeof t);
    return t;
  }
  void SetTotal(__int128 t) { std::memcpy(total, &t, sizeof t); }
};

// A value's part of a sum: at scale 4, as the floating number it is, and whether it
// can be an amount. A text that is no number adds nothing, as in SQLite.
struct SumTerm {
  __int128 scaled = 0;
  double plain = 0.0;
  bool amount = true;
};

SumTerm TermOf(sqlite3_value* v) {
  long long mantissa = 0;
  if (AmountOfFourDecimals(v, &mantissa)) return {mantissa, sqlite3_value_double(v), true};
  Decimal d;
  if (!ToDecimal(v, &d)) return {};
  const double plain = sqlite3_value_type(v) == SQLITE_FLOAT ? sqlite3_value_double(v) : DecimalToDouble(d);
  return {Rescale(d, 4).mantissa, plain, d.scale <= 4};
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
  if (!s || IsNull(argv[0])) return;
  if (s->count == 0) {
    s->allIntegers = true;
    s->floating = false;
    s->plain = 0.0;
    s->SetTotal(0);
  }
  ++s->count;
  if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) s->allIntegers = false;
  const SumTerm t = TermOf(argv[0]);
  if (!t.amount) s->floating = true;
  s->plain += t.plain;
  s->SetTotal(s->Total() + t.scaled);
}

void ResultSum(sqlite3_context* ctx, const ExactSum* s, bool asReal) {
  if (s->floating) return sqlite3_result_double(ctx, s->plain);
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

// A window's frame losing a row: its value leaves the total. Whether every value
// was a whole number, or an amount, is not undone; a running total never drops rows.
void SumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
  if (!s || s->count == 0 || IsNull(argv[0])) return;
  --s->count;
  const SumTerm t = TermOf(argv[0]);
  s->plain -= t.plain;
  s->SetTotal(s->Total() - t.scaled);
}

void AvgFinal(sqlite3_context* ctx) {
  auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count == 0) return sqlite3_result_null(ctx);
  if (s->floating) return sqlite3_result_double(ctx, s->plain / static_cast<double>(s->count));
  // The mean of amounts rounded to four decimals, half away from zero.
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
    s->total = IsNull(argv[1]) ? 0 : TermOf(argv[1]).scaled;
  }
  if (!IsNull(argv[2])) s->total += TermOf(argv[2]).scaled;
  sqlite3_result_double(ctx, DecimalToDouble({s->total, 4}));
}

// The exact sums serve as window functions too (a running balance is SUM ... OVER):
// the value of a frame is the final value of its rows so far.
void Aggregate(sqlite3* db, const char* name, void (*finalFn)(sqlite3_context*)) {
  sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &SumStep, finalFn, finalFn,
                                 &SumInverse, nullptr);
}

}  // namespace

void RegisterNumberFunctions(sqlite3* db) {
  Scalar(db, "ROUND", 1, &FnRound);
  Scalar(db, "ROUND", 2, &FnRound);
  Scalar(db, "ROUND", 3, &FnRound);
  Scalar(db, "FLOOR", 1, &FnFloor);
  Scalar(db, "CEILING", 1, &FnCeiling);
  Scalar(db, "POWER", 2, &FnPower);
  Scalar(db, "SIGN", 1, &FnSign);
  Scalar(db, "PLUS_", 2, &FnPlus);
  Aggregate(db, "sum", &SumFinal);
  Aggregate(db, "total", &TotalFinal);
  Aggregate(db, "avg", &AvgFinal);
  // Its state belongs to the connection and goes with it.
  sqlite3_create_function_v2(db, "SALDO_ACUMULADO_", 3, SQLITE_UTF8, new SaldoAcumulado, &FnSaldoAcumulado, nullptr,
                             nullptr, [](void* p) { delete static_cast<SaldoAcumulado*>(p); });
}

}  // namespace SqliteDialect::detail
