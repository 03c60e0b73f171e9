// DIVIDIR_IMPORTE_(importe, tasa): an amount in another currency as the program
// computes it line by line, so that a statement can convert a journal line by its
// own rate and write exactly the amount the program would write. Both arguments
// are read as the program reads an amount column; the quotient goes from double
// to four decimals, an exact half to the even digit. A rate of 0, a quotient too
// large for an amount or a value that is no amount fails the statement.
#include "platform/ado/SqliteDialectInternal.h"
#include "platform/util/Currency.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace SqliteDialect::detail {
namespace {

// Currency::FromDouble without its decimal text where the result cannot depend on
// it: the text it rounds lies within two units of the last place of the double, so
// a double whose ten-thousandths lie clearly away from a half rounds to the nearest
// ten-thousandth either way. Only the doubtful ones take the text.
Currency DeDouble(double d) {
  if (std::fabs(d) < 1e11) {
    const double escalado = d * 10000.0;
    const double margen = std::max(1e-6, std::fabs(escalado) * 1e-12);
    if (std::fabs(std::fabs(escalado - std::floor(escalado)) - 0.5) > margen)
      return Currency::FromRaw(static_cast<std::int64_t>(std::llround(escalado)));
  }
  return Currency::FromDouble(d);
}

std::optional<Currency> Importe(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return Currency();
    case SQLITE_INTEGER:
      return Currency::FromInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return DeDouble(sqlite3_value_double(v));
    case SQLITE_TEXT: {
      const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                              sqlite3_value_bytes(v));
      bool ok = false;
      const Currency c = Currency::Parse(texto.trimmed(), &ok);
      if (ok) return c;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

void FnDividirImporte(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    const auto importe = Importe(argv[0]);
    const auto tasa = Importe(argv[1]);
    if (!importe || !tasa) return sqlite3_result_error(ctx, "DIVIDIR_IMPORTE_: no es un importe", -1);
    if (tasa->Raw() == 0) return sqlite3_result_error(ctx, "DIVIDIR_IMPORTE_: division por cero", -1);
    sqlite3_result_double(ctx, DeDouble(importe->ToDouble() / tasa->ToDouble()).ToDouble());
  } catch (...) {
    sqlite3_result_error(ctx, "DIVIDIR_IMPORTE_: desbordamiento", -1);
  }
}

}  // namespace

void RegisterCurrencyConversion(sqlite3* db) {
  sqlite3_create_function_v2(db, "DIVIDIR_IMPORTE_", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             &FnDividirImporte, nullptr, nullptr, nullptr);
}

}  // namespace SqliteDialect::detail
