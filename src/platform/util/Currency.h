#pragma once
// Exact money: a 64-bit count of ten-thousandths, as the runtime's Currency type.
// Amounts never travel as double inside the program.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
 public:
  static constexpr std::int64_t Scale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
  // Throws VbError 6 (overflow) when the units have no ten-thousandths that fit, as
  // FromDouble does: a whole number read from a money column can be any size.
  static constexpr Currency FromInt(std::int64_t units) {
    if (const std::optional<Currency> c = TryFromInt(units)) return *c;
    Desborde();
  }
  // FromInt, nothing where it would throw.
  static constexpr std::optional<Currency> TryFromInt(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw)) return std::nullopt;
    return FromRaw(raw);
  }
  // Rounds to four decimals, an exact half to the even digit. Throws VbError 6
  // (overflow) when the value does not fit.
  static Currency FromDouble(double value);
  // Reads "1234.5", "-0,25", "1.234,50" is NOT accepted here: plain invariant text
  // with '.' or ',' as the decimal point and an optional sign. Throws VbError 13
  // on anything else; the empty text gives 0.
  static Currency FromText(const QString& text);
  // Parses without throwing; ok tells whether the text was a number.
  static Currency Parse(const QString& text, bool* ok);

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / Scale; }
  // Invariant text with a '.' and the decimals needed (at most four): "12.5", "-3", "0.0001".
  QString ToString() const;

  // Rounds to n decimals (0..4) by computation: an exact half goes to the even digit.
  Currency Round(int decimals) const;

  constexpr Currency operator-() const { return FromRaw(-raw_); }
  Currency operator+(Currency o) const;
  Currency operator-(Currency o) const;
  Currency operator*(Currency o) const;  // rounded to four decimals, half to even
  Currency operator/(Currency o) const;  // rounded to four decimals, half to even; VbError 11 on zero
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  constexpr auto operator<=>(const Currency&) const = default;

 private:
  [[noreturn]] static void Desborde();
  std::int64_t raw_ = 0;
};
