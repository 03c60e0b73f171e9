/*
 * Gives an SQLite connection two collations, one for text and one for dates held as text, and
 * registers the dialect's functions beside them. The text order ignores trailing blanks and weighs
 * accented Latin letters by their base letter; the date order turns both texts into numeric keys
 * and falls back on the text order when neither is a date. The decimal helpers hold amounts as an
 * integer mantissa and a decimal scale, so rounding never meets binary fractions.
 * InstallOnNewHandles hooks connections opened later and Install serves one already open; a
 * statement that names a collation needs one of them to have run first.
 */
#include "platform/ado/SqliteDialect.h"

#include "platform/ado/SqliteDialectInternal.h"

#include <QChar>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace SqliteDialect {
namespace detail {

// ---------------------------------------------------------------- dates

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits digits at p; advances p.
bool ReadNumber(const char*& p, const char* end, int minDigits, int maxDigits, int* value) {
  int n = 0, v = 0;
  while (p < end && IsDigit(*p) && n < maxDigits) {
    v = v * 10 + (*p - '0');
    ++p;
    ++n;
  }
  // On failure p may already have moved while *value is untouched, so a caller has to give up
  // rather than try another form from p. Digits beyond maxDigits stay unread and make the caller's
  // next separator check fail.
  if (n < minDigits) return false;
  *value = v;
  return true;
}

// " hh:mm[:ss[.fff]][ AM|PM]" or "Thh:mm..." after a date; nothing at all is fine.
bool ReadTime(const char*& p, const char* end, DateParts* d) {
  if (p == end) return true;
  if (*p != ' ' && *p != 'T') return false;
  while (p < end && (*p == ' ' || *p == 'T')) ++p;
  // A separator with nothing after it counts as no time: "2025-01-01T" is midnight.
  if (p == end) return true;
  if (!ReadNumber(p, end, 1, 2, &d->hour)) return false;
  if (p == end || *p != ':') return false;
  ++p;
  if (!ReadNumber(p, end, 2, 2, &d->minute)) return false;
  if (p < end && *p == ':') {
    ++p;
    if (!ReadNumber(p, end, 2, 2, &d->second)) return false;
    if (p < end && (*p == '.' || *p == ',')) {
      ++p;
      int digits = 0, ms = 0;
      while (p < end && IsDigit(*p)) {
        // Only the first three fraction digits count and the rest are read past, so ".1239" gives
        // 123 ms, cut rather than rounded. The loop after it pads short fractions: ".5" reads 5
        // and becomes 500.
        if (digits < 3) ms = ms * 10 + (*p - '0');
        ++digits;
        ++p;
      }
      if (digits == 0) return false;
      for (int i = digits; i < 3; ++i) ms *= 10;
      d->msec = ms;
    }
  }
  while (p < end && *p == ' ') ++p;
  if (end - p >= 2) {
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so "pm" and "PM" both
    // match. The length test above it is what allows p[1] to be read.
    const char a = static_cast<char>(*p & ~0x20), m = static_cast<char>(p[1] & ~0x20);
    if ((a == 'A' || a == 'P') && m == 'M') {
      if (d->hour < 1 || d->hour > 12) return false;
      // On the 12-hour clock 12 comes before 1: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
      // 15.
      if (a == 'A' && d->hour == 12) d->hour = 0;
      if (a == 'P' && d->hour != 12) d->hour += 12;
      p += 2;
    }
  }
  while (p < end && *p == ' ') ++p;
  // Anything left unread refuses the whole text, so a date followed by other words is not taken
  // for a date.
  return p == end && d->hour < 24 && d->minute < 60 && d->second < 60;
}

}  // namespace

bool ParseDateBytes(const char* text, int length, DateParts* out) {
  if (!text) return false;
  const char* p = text;
  const char* end = text + length;
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  // The shortest date accepted has six characters, as in "1/1/25".
  if (end - p < 6) return false;
  // Fields gather in a local copy, which reaches *out only once date and time have both passed; on
  // failure the caller's value stays as it was.
  DateParts d;
  int digits = 0;
  while (p + digits < end && IsDigit(p[digits])) ++digits;
  // The length of the leading digit run alone picks the form: 8 is compact, 4 starts with the
  // year, 1 or 2 start with the day. Other lengths, such as the six of "250101", are refused.
  if (digits == 8) {  // yyyymmdd
    d.year = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
    d.month = (p[4] - '0') * 10 + (p[5] - '0');
    d.day = (p[6] - '0') * 10 + (p[7] - '0');
    p += 8;
  } else if (digits == 4) {  // yyyy-mm-dd
    ReadNumber(p, end, 4, 4, &d.year);
    if (p == end || (*p != '-' && *p != '/' && *p != '.')) return false;
    // The second separator must repeat the first, so "2025-01/02" is refused.
    const char sep = *p++;
    if (!ReadNumber(p, end, 1, 2, &d.month)) return false;
    if (p == end || *p != sep) return false;
    ++p;
    if (!ReadNumber(p, end, 1, 2, &d.day)) return false;
  } else if (digits == 1 || digits == 2) {  // dd/mm/yyyy (or yy)
    ReadNumber(p, end, 1, 2, &d.day);
    if (p == end || (*p != '/' && *p != '-' && *p != '.')) return false;
    const char sep = *p++;
    if (!ReadNumber(p, end, 1, 2, &d.month)) return false;
    if (p == end || *p != sep) return false;
    ++p;
    const char* yearStart = p;
    if (!ReadNumber(p, end, 2, 4, &d.year)) return false;
    const auto yearDigits = p - yearStart;
    // ReadNumber accepts two to four digits here, so three have to be ruled out by hand. Of the
    // two-digit years, 49 becomes 2049 and 50 becomes 1950.
    if (yearDigits == 3) return false;
    if (yearDigits == 2) d.year += d.year < 50 ? 2000 : 1900;  // SQL Server's two-digit cut-off
  } else {
    return false;
  }
  if (d.year < 1 || !QDate::isValid(d.year, d.month, d.day)) return false;
  if (!ReadTime(p, end, &d)) return false;
  if (out) *out = d;
  return true;
}

std::int64_t DateKey(const DateParts& d) {
  // Each field gets a fixed number of decimal places, so comparing keys compares dates from year
  // down to millisecond. 2025-01-02 03:04:05.006 gives 20250102030405006, which fits 64 bits; the
  // order holds only while each field stays within its places.
  std::int64_t k = d.year;
  k = k * 100 + d.month;
  k = k * 100 + d.day;
  k = k * 100 + d.hour;
  k = k * 100 + d.minute;
  k = k * 100 + d.second;
  return k * 1000 + d.msec;
}

// ---------------------------------------------------------------- text

namespace {

// Decodes one UTF-8 code point; malformed bytes stand for themselves.
std::uint32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  // The caller must make sure p < end. One byte is consumed even when the sequence proves
  // malformed, so a reading loop always moves on. For the bytes C3 A9, the lead gives 3 and the
  // next byte adds 0x29: 3 * 64 + 0x29 = 0xE9, "é".
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return c;
  }
  if (end - p < extra) return c;
  for (int i = 0; i < extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return c;
  }
  for (int i = 0; i < extra; ++i) cp = (cp << 6) | (*p++ & 0x3F);
  return cp;
}

// Latin letters with accents are looked up once.
const std::array<Weights, 0x250>& LatinTable() {
  static const std::array<Weights, 0x250> table = [] {
    std::array<Weights, 0x250> t{};
    for (std::uint32_t cp = 0; cp < 0x250; ++cp) {
      const std::uint32_t up = QChar::toUpper(cp);
      std::uint32_t base = up;
      std::uint32_t extra = 0;
      if (up == 0xD1) {  // Ñ is a letter of its own, after N
        base = 'N';
        extra = 2;
      } else if (up >= 0x80 && QChar::decompositionTag(up) == QChar::Canonical) {
        const QString parts = QChar::decomposition(up);
        // Only a decomposition that starts with an ASCII letter changes the base, so É weighs as E
        // while letters of other kinds keep their own upper-case code.
        if (!parts.isEmpty() && parts.at(0).unicode() < 0x80) base = parts.at(0).unicode();
      }
      // The factor 4 leaves gaps between neighbouring letters: N is 78 * 4 = 312, Ñ is 314 and O
      // is 316, which puts Ñ between them. É shares the primary weight 276 with E and differs only
      // in the second value.
      t[cp] = {base * 4 + extra, up};
    }
    return t;
  }();
  return table;
}

int TrimmedLength(const char* s, int n) {
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

}  // namespace

Weights WeightsOf(std::uint32_t cp) {
  if (cp < 0x80) {
    // Uses the same factor as the table, since ASCII and accented letters are compared with each
    // other; changing it in one place alone would break the order.
    const std::uint32_t up = (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    return {up * 4, up};
  }
  if (cp < 0x250) return LatinTable()[cp];
  const std::uint32_t up = QChar::toUpper(cp);
  return {up * 4, up};
}

std::uint32_t PrimaryWeight(std::uint32_t codePoint) { return WeightsOf(codePoint).primary; }

int CompareTextByCodePoint(const char* a, int lengthA, const char* b, int lengthB) {
  lengthA = TrimmedLength(a, lengthA);
  lengthB = TrimmedLength(b, lengthB);
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  const auto ea = pa + lengthA;
  const auto eb = pb + lengthB;
  // Each reader yields the next code point, or -1 once its text is used up; the signed 64-bit type
  // keeps that mark apart from any code point.
  return CompareWeights([&] { return pa < ea ? std::int64_t(NextCodePoint(pa, ea)) : -1; },
                        [&] { return pb < eb ? std::int64_t(NextCodePoint(pb, eb)) : -1; });
}

int CompareText(const char* a, int lengthA, const char* b, int lengthB) {
  // Codes, names and dates are plain ASCII: there two characters weigh the same
  // exactly when their upper cases match, so no tie can arise and the common
  // prefix is skipped byte by byte; the first non-ASCII byte hands the rest over.
  lengthA = TrimmedLength(a, lengthA);
  lengthB = TrimmedLength(b, lengthB);
  const int common = std::min(lengthA, lengthB);
  int i = 0;
  for (; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) >= 0x80) break;
    if (ca == cb) continue;
    const unsigned ua = (ca >= 'a' && ca <= 'z') ? ca - 32u : ca;
    const unsigned ub = (cb >= 'a' && cb <= 'z') ? cb - 32u : cb;
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter sorts first: "AB" before "ABC". Trailing
  // blanks are already gone, so "AB " equals "AB".
  if (i == common) return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
  return CompareTextByCodePoint(a + i, lengthA - i, b + i, lengthB - i);
}

// ---------------------------------------------------------------- decimals

bool ParseDecimal(std::string_view text, Decimal* out) {
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  if (i == n) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  __int128 mantissa = 0;
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      // The cap leaves room for one more digit and the later scaling without overflowing 128 bits.
      // Past it, a fraction digit is dropped without raising the scale, which loses only
      // precision, but dropping an integer digit would change the magnitude, so that text is
      // refused.
      if (mantissa < (static_cast<__int128>(1) << 100)) {
        mantissa = mantissa * 10 + (c - '0');
        if (point) ++scale;
      } else if (!point) {
        return false;  // far beyond any amount
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    int exponent = 0, expDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      // The clamp keeps a long run of exponent digits from overflowing int.
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000);
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return false;
    scale += expNegative ? exponent : -exponent;
  }
  if (i != n) return false;
  // A positive exponent is worked into the mantissa so the scale never ends below zero. "1.5e3"
  // starts as 15 with scale 1, drops to scale -2 and ends as 1500 with scale 0. The limit is
  // tested before each multiplication.
  while (scale < 0) {
    if (mantissa > (static_cast<__int128>(1) << 110)) return false;
    mantissa *= 10;
    ++scale;
  }
  while (scale > 30) {  // keep what matters for amounts, round the rest
    mantissa = (mantissa + 5) / 10;
    --scale;
  }
  out->mantissa = negative ? -mantissa : mantissa;
  out->scale = scale;
  return true;
}

std::string ShortestText(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale. It adds no terminator, so the end comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {
__int128 Pow10(int n) {
  __int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
}  // namespace

Decimal RoundDecimal(const Decimal& value, int places, bool truncate) {
  const int keep = std::max(places, 0);
  // Nothing to round away, so the value is only widened. Rescale calls back here only to lower a
  // scale, which takes the division below, so the two functions cannot call each other endlessly.
  if (value.scale <= places) return Rescale(value, keep);
  const __int128 divisor = Pow10(value.scale - places);
  __int128 q = value.mantissa / divisor;
  const __int128 r = value.mantissa % divisor;
  if (!truncate) {
    const __int128 twice = (r < 0 ? -r : r) * 2;
    // Halves round away from zero: 2.345 to two places leaves q = 234 and r = 5, and 10 >= 10
    // lifts q to 235. The sign comes from the mantissa because q may be 0, as when -0.6 rounds to
    // -1.
    if (twice >= divisor) q += value.mantissa < 0 ? -1 : 1;
  }
  Decimal out;
  if (places >= 0) {
    out.mantissa = q;
    out.scale = places;
  } else {
    // Negative places round to tens, hundreds and so on: 1250 at -2 gives q = 13, written back as
    // 1300 with scale 0.
    out.mantissa = q * Pow10(-places);
    out.scale = 0;
  }
  return out;
}

Decimal Rescale(const Decimal& value, int scale) {
  if (scale == value.scale) return value;
  if (scale > value.scale) return {value.mantissa * Pow10(scale - value.scale), scale};
  return RoundDecimal(value, scale);
}

std::string DecimalToText(const Decimal& value) {
  __int128 m = value.mantissa < 0 ? -value.mantissa : value.mantissa;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m > 0);
  if (value.scale > 0) {
    while (static_cast<int>(digits.size()) <= value.scale) digits.insert(digits.begin(), '0');
    // The zeros added above leave at least one digit before the point: mantissa 5 with scale 2
    // becomes "005" and then "0.05".
    digits.insert(digits.end() - value.scale, '.');
  }
  if (value.mantissa < 0) digits.insert(digits.begin(), '-');
  return digits;
}

double DecimalToDouble(const Decimal& value) {
  // A mantissa and a power of ten that are both exact as doubles divide correctly
  // rounded, as strtod reads the written value: the same double without the text.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Integers below 2^53 in magnitude and powers of ten up to 10^22 are exact doubles, so the
  // division rounds just once: 12345 with scale 2 is 12345.0 / 100.0.
  constexpr __int128 kExact = __int128{1} << 53;
  if (value.scale >= 0 && value.scale <= 22 && value.mantissa > -kExact && value.mantissa < kExact)
    return static_cast<double>(static_cast<long long>(value.mantissa)) / kPowers[value.scale];
  // strtod rounds correctly, so a value read back and rounded to its scale is exact.
  return std::strtod(DecimalToText(value).c_str(), nullptr);
}

// ---------------------------------------------------------------- collations

namespace {

int TextCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return CompareText(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

// The form the program stores dates in, "yyyy-mm-dd hh:mm:ss": two valid dates of
// that form order as their bytes, without being read.
bool StoredForm(const char* t, int length) {
  // A 9 in the pattern stands for any digit; other characters must match exactly. sizeof counts
  // the terminator, hence the - 1.
  static constexpr char kForm[] = "9999-99-99 99:99:99";
  if (length != static_cast<int>(sizeof kForm) - 1) return false;
  for (int i = 0; i < length; ++i)
    if (kForm[i] == '9' ? !IsDigit(t[i]) : t[i] != kForm[i]) return false;
  auto number = [&](int from, int digits) {
    int n = 0;
    for (int i = from; i < from + digits; ++i) n = n * 10 + (t[i] - '0');
    return n;
  };
  const int year = number(0, 4);
  return year >= 1 && QDate::isValid(year, number(5, 2), number(8, 2));
}

// The order key of a date text, when it is a date. A filter compares every stored
// date with the same one or two texts of another form ("20250101"): the last few of
// those are kept read. A text of the stored form is read from its digits.
bool ClaveDeFecha(const char* t, int length, bool almacenada, std::int64_t* clave) {
  // The digits sit at fixed places, so the fields are read in pairs; the year 2025 is 20 * 100 +
  // 25. This form has no fraction, so the milliseconds keep their default.
  if (almacenada) {
    auto number = [&](int from) { return (t[from] - '0') * 10 + (t[from + 1] - '0'); };
    const int hora = number(11), minuto = number(14), segundo = number(17);
    if (hora < 24 && minuto < 60 && segundo < 60) {
      DateParts d;
      d.year = number(0) * 100 + number(2);
      d.month = number(5);
      d.day = number(8);
      d.hour = hora;
      d.minute = minuto;
      d.second = segundo;
      *clave = DateKey(d);
      return true;
    }
  }
  struct Leida {
    std::string texto;
    bool fecha = false;
    std::int64_t clave = 0;
  };
  constexpr int kLeidas = 4;
  constexpr int kLargoGuardado = 40;
  // Each thread has its own slots, so comparisons running on several threads need no lock. Slots
  // are refilled in turn, the oldest entry first.
  thread_local std::array<Leida, kLeidas> leidas;
  thread_local int siguiente = 0;
  const bool guardable = length <= kLargoGuardado;
  if (guardable)
    for (const Leida& l : leidas)
      if (static_cast<int>(l.texto.size()) == length && length > 0 && std::memcmp(l.texto.data(), t, length) == 0) {
        *clave = l.clave;
        // Texts that are not dates are remembered too, which spares parsing them again. *clave
        // means something only when the result is true.
        return l.fecha;
      }
  DateParts d;
  const bool fecha = ParseDateBytes(t, length, &d);
  if (fecha) *clave = DateKey(d);
  if (guardable && length > 0) {
    Leida& l = leidas[static_cast<std::size_t>(siguiente)];
    siguiente = (siguiente + 1) % kLeidas;
    l.texto.assign(t, static_cast<std::size_t>(length));
    l.fecha = fecha;
    l.clave = fecha ? *clave : 0;
  }
  return fecha;
}

int DateCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const char* ta = static_cast<const char*>(a);
  const char* tb = static_cast<const char*>(b);
  // The same text is the same date, or the same text that is none: a sort by date
  // meets it at every line of a day.
  if (lengthA == lengthB && std::memcmp(ta, tb, static_cast<std::size_t>(lengthA)) == 0) return 0;
  const bool almacenadaA = StoredForm(ta, lengthA);
  const bool almacenadaB = StoredForm(tb, lengthB);
  if (almacenadaA && almacenadaB) {
    const int c = std::memcmp(ta, tb, static_cast<std::size_t>(lengthA));
    return (c > 0) - (c < 0);
  }
  std::int64_t ka = 0, kb = 0;
  const bool isA = ClaveDeFecha(ta, lengthA, almacenadaA, &ka);
  const bool isB = ClaveDeFecha(tb, lengthB, almacenadaB, &kb);
  // Different spellings of one moment compare equal: "01/02/2025" and "20250201" both give
  // 20250201000000000.
  if (isA && isB) return ka < kb ? -1 : (ka > kb ? 1 : 0);
  // Dates sort before texts that are not dates, the empty text included. Keeping the two groups
  // apart gives mixed columns a consistent order, which SQLite requires of a collation.
  if (isA) return -1;
  if (isB) return 1;
  return CompareText(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

}  // namespace

// Lets C++ code compare with the very order the date collation gives inside SQLite.
int CompareDateText(const char* a, int lengthA, const char* b, int lengthB) {
  return DateCollation(nullptr, lengthA, a, lengthB, b);
}

}  // namespace detail

namespace {
void InstallOnHandle(sqlite3* raw) {
  // SQLITE_UTF8 makes SQLite pass the texts as UTF-8, which NextCodePoint expects. Collations
  // belong to a single connection, so each handle needs its own registration.
  sqlite3_create_collation_v2(raw, kTextCollation, SQLITE_UTF8, nullptr, &detail::TextCollation, nullptr);
  sqlite3_create_collation_v2(raw, kDateCollation, SQLITE_UTF8, nullptr, &detail::DateCollation, nullptr);
  detail::RegisterFunctions(raw);
}

int AutoExtension(sqlite3* raw, const char** /*error*/, const void* /*api*/) {
  InstallOnHandle(raw);
  // Any other result would make SQLite fail the opening of the connection.
  return SQLITE_OK;
}
}  // namespace

void InstallOnNewHandles() {
  // The static initialiser registers the hook once per process, however often and from whichever
  // thread this is called. Connections already open are not reached by it.
  static const bool installed = [] {
    return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AutoExtension)) == SQLITE_OK;
  }();
  (void)installed;
}

void Install(QSqlDatabase& db) {
  QSqlDriver* driver = db.driver();
  if (!driver) throw std::runtime_error("SqliteDialect::Install: no driver");
  const QVariant handle = driver->handle();
  // constData() is untyped, so the type name must be checked before the cast below.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
    throw std::runtime_error("SqliteDialect::Install: not an SQLite handle");
  sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
  if (!raw) throw std::runtime_error("SqliteDialect::Install: database not open");
  InstallOnHandle(raw);
}

QDateTime ParseDate(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  detail::DateParts d;
  // Text that is not a date gives an invalid QDateTime, which FormatDate turns into an empty
  // string.
  if (!detail::ParseDateBytes(bytes.constData(), bytes.size(), &d)) return {};
  return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.msec));
}

QString FormatDate(const QDateTime& value) {
  if (!value.isValid()) return {};
  const QDate d = value.date();
  const QTime t = value.time();
  // Written digit by digit: reading the format text again for every value bound cost
  // more than the insert of a work-table row. Years outside four digits keep Qt's text.
  if (d.year() < 1 || d.year() > 9999) return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  char texto[19];
  const auto poner = [&](int at, int valor, int cifras) {
    // Digits are written from the right and padded with zeros: 7 in two places gives "07".
    for (int i = cifras - 1; i >= 0; --i, valor /= 10) texto[at + i] = static_cast<char>('0' + valor % 10);
  };
  poner(0, d.year(), 4);
  texto[4] = '-';
  poner(5, d.month(), 2);
  texto[7] = '-';
  poner(8, d.day(), 2);
  texto[10] = ' ';
  poner(11, t.hour(), 2);
  texto[13] = ':';
  poner(14, t.minute(), 2);
  texto[16] = ':';
  poner(17, t.second(), 2);
  // The buffer has no terminator, so the length is passed. Milliseconds are left out, which yields
  // exactly the layout StoredForm recognises.
  return QString::fromLatin1(texto, 19);
}

}  // namespace SqliteDialect
