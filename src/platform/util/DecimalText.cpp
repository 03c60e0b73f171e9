/*
 * Converts between doubles, plain text and decimal digit strings, so that rounding looks at
 * decimal digits and not at binary fractions. FromDouble and FromPlainText build a DecNum and pass
 * it through Normalize; ScaledRounded turns it into a whole digit string, and ToInt64 takes that
 * string with the sign given apart. The functions share no state.
 */
#include "platform/util/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vbdec {
namespace {

// Moves trailing zeros into the exponent, so "00120" with exponent 0 becomes "12" with exponent 1.
// Zero loses its sign, and so -0.0 comes out as plain zero.
void Normalize(DecNum& n) {
  std::size_t lead = n.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    n.digits.clear();
    n.exponent = 0;
    n.negative = false;
    return;
  }
  n.digits.erase(0, lead);
  while (!n.digits.empty() && n.digits.back() == '0') {
    n.digits.pop_back();
    ++n.exponent;
  }
}

// Reads the scientific form that std::to_chars writes: "-d.ddde+xx".
DecNum FromScientific(const char* first, const char* last) {
  DecNum n;
  const char* p = first;
  if (p < last && *p == '-') {
    n.negative = true;
    ++p;
  }
  int fractionDigits = 0;
  bool inFraction = false;
  for (; p < last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      inFraction = true;
      continue;
    }
    n.digits.push_back(*p);
    if (inFraction) ++fractionDigits;
  }
  int exp10 = 0;
  if (p < last) exp10 = std::atoi(std::string(p + 1, last).c_str());
  // Each digit after the point lowers the exponent by one: "1.25e+01" gives the digits 125 and 1 -
  // 2 = -1, that is 12.5.
  n.exponent = exp10 - fractionDigits;
  Normalize(n);
  return n;
}

// Adds one to a digit string, carrying over nines: "199" becomes "200", and "99" grows to "100".
bool IncrementDigits(std::string& s) {
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == '9') {
      s[i] = '0';
    } else {
      ++s[i];
      return true;
    }
  }
  s.insert(s.begin(), '1');
  return true;
}

}  // namespace

std::optional<DecNum> FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  DecNum n = FromScientific(buf, r.ptr);
  if (n.digits.size() > 15) {
    // Arithmetic leaves a few units of the last place of noise (0.30000000000000004):
    // the 15-digit form is the value meant when it lies that close. A value that is
    // farther from it (a large amount with four decimals) keeps its shortest form.
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    DecNum cut = FromScientific(buf, r.ptr);
    const double ulp = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
    if (std::fabs(ToDouble(cut) - value) <= 2 * ulp) n = cut;
  }
  return n;
}

std::optional<DecNum> FromPlainText(const QString& text) {
  DecNum n;
  int i = 0;
  const int len = text.size();
  if (i < len && (text[i] == u'-' || text[i] == u'+')) {
    n.negative = text[i] == u'-';
    ++i;
  }
  bool anyDigit = false, point = false;
  int fraction = 0;
  for (; i < len; ++i) {
    QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      n.digits.push_back(static_cast<char>(c.unicode()));
      anyDigit = true;
      if (point) ++fraction;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  // "-12.50" is read as 1250 with exponent -2, which Normalize reduces to 125 with exponent -1.
  n.exponent = -fraction;
  Normalize(n);
  return n;
}

std::string ScaledRounded(const DecNum& value, int decimals, HalfRule rule) {
  if (value.IsZero()) return "0";
  // k is how many zeros to append, or, when negative, how many digits to drop. For 2.345 at two
  // decimals (2345, exponent -3) k is -1: whole is "234" and rest "5", an exact half, giving 234
  // under Even and 235 under AwayFromZero.
  const int k = value.exponent + decimals;
  if (k >= 0) return value.digits + std::string(static_cast<std::size_t>(k), '0');
  const std::size_t drop = static_cast<std::size_t>(-k);
  std::string whole, rest;
  if (drop >= value.digits.size()) {
    whole = "0";
    // The padding keeps the first digit of rest in the place right after the point: 0.000005 at
    // four decimals gives "05", which does not round up.
    rest = std::string(drop - value.digits.size(), '0') + value.digits;
  } else {
    whole = value.digits.substr(0, value.digits.size() - drop);
    rest = value.digits.substr(value.digits.size() - drop);
  }
  bool up = false;
  if (rest[0] > '5') {
    up = true;
  } else if (rest[0] == '5') {
    bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
    if (!exactHalf || rule == HalfRule::AwayFromZero) {
      up = true;
    } else {
      up = ((whole.back() - '0') % 2) == 1;
    }
  }
  if (up) IncrementDigits(whole);
  std::size_t lead = whole.find_first_not_of('0');
  return lead == std::string::npos ? std::string("0") : whole.substr(lead);
}

std::optional<std::int64_t> ToInt64(const std::string& digits, bool negative) {
  static const std::string kMax = "9223372036854775807";
  static const std::string kMinAbs = "9223372036854775808";
  const std::string& limit = negative ? kMinAbs : kMax;
  // Strings of equal length compare as text in numeric order. This needs digits without leading
  // zeros, as ScaledRounded returns them.
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
    return std::nullopt;
  }
  // Accumulate towards the negative side so the minimum fits.
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 - (c - '0');
  if (negative) return v;
  return -v;
}

double ToDouble(const DecNum& value) {
  if (value.IsZero()) return 0.0;
  // The text has no decimal point, so the locale's point character cannot disturb strtod.
  std::string text = (value.negative ? "-" : "") + value.digits + "e" + std::to_string(value.exponent);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace vbdec
