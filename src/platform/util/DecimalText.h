#pragma once
// Exact decimal arithmetic on digit strings, used where a number must be rounded
// by its decimal digits (a half is decided on the decimal text, never on the binary
// double): Currency conversions, Round and the Format pictures. Internal to util.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace vbdec {

enum class HalfRule { Even, AwayFromZero };

// value = (negative ? -1 : 1) * digits * 10^exponent; digits holds no leading zeros
// and is empty for zero.
struct DecNum {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
};

// The decimal text of a double: its shortest round-trip form, cut back to 15
// significant digits when it is longer and the cut lies within two units of the last
// place (so a product such as 2.3449999999999998 counts as the 2.345 it stands for,
// while 922337203685.4775 stays as it is). NaN/inf give nullopt.
std::optional<DecNum> FromDouble(double value);

// Plain invariant text: optional sign, digits, optional '.' and digits (at least one
// digit overall). Nothing else, no blanks.
std::optional<DecNum> FromPlainText(const QString& text);

// |value| * 10^decimals rounded to a whole number by the rule, as a digit string
// ("0" for zero). decimals may be negative.
std::string ScaledRounded(const DecNum& value, int decimals, HalfRule rule);

// A digit string (no sign) into an int64; nullopt when it does not fit.
std::optional<std::int64_t> ToInt64(const std::string& digits, bool negative);

// The double nearest to a decimal number.
double ToDouble(const DecNum& value);

}  // namespace vbdec
