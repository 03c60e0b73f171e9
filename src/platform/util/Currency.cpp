#include "platform/util/Currency.h"

#include "platform/util/DecimalText.h"
#include "platform/util/VbError.h"

#include <cmath>

namespace {

[[noreturn]] void ThrowOverflow() { throw VbError(VbErr::Overflow, QStringLiteral("Overflow")); }

Currency FromDec(const vbdec::DecNum& n) {
  auto raw = vbdec::ToInt64(vbdec::ScaledRounded(n, 4, vbdec::HalfRule::Even), n.negative);
  if (!raw) ThrowOverflow();
  return Currency::FromRaw(*raw);
}

// q = a / b rounded half to even (b != 0), in 128 bits.
__int128 DivRoundHalfEven(__int128 a, __int128 b) {
  __int128 q = a / b;
  __int128 r = a % b;
  if (r == 0) return q;
  __int128 absR2 = (r < 0 ? -r : r) * 2;
  __int128 absB = b < 0 ? -b : b;
  bool negative = (a < 0) != (b < 0);
  if (absR2 > absB || (absR2 == absB && (q % 2 != 0))) q += negative ? -1 : 1;
  return q;
}

// The gap from a double to the next one away from zero.
double Ulp(double x) {
  const double a = std::fabs(x);
  return std::nextafter(a, INFINITY) - a;
}

Currency FromWide(__int128 raw) {
  if (raw > INT64_MAX || raw < INT64_MIN) ThrowOverflow();
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

}  // namespace

void Currency::Desborde() { ThrowOverflow(); }

Currency Currency::FromDouble(double value) {
  // Most amounts read back from a database are a number of ten-thousandths stored
  // as a double. Below 1e11 two such numbers lie farther apart than a double's
  // rounding step, so when n / 10000 gives back the very double, that decimal is
  // the shortest one that does, and the long way below would find it too.
  if (std::fabs(value) < 1e11) {
    const double escalado = value * Scale;
    const auto n = static_cast<std::int64_t>(std::llround(escalado));
    if (static_cast<double>(n) / Scale == value) return FromRaw(n);
    // The long way rounds a decimal that lies within a few units of the double's last
    // place of it (its shortest form, or its fifteen digits within two units): when
    // the scaled double stands farther than that from a half, that decimal and the
    // double round to the same ten-thousandth, the nearest one. Computed amounts
    // (a cost times a coefficient) are nearly all of that kind.
    const double entero = std::trunc(escalado);
    const double distancia = std::fabs(std::fabs(escalado - entero) - 0.5);
    if (distancia > 4 * Ulp(value) * Scale + 2 * Ulp(escalado)) return FromRaw(n);
  }
  auto n = vbdec::FromDouble(value);
  if (!n) ThrowOverflow();
  return FromDec(*n);
}

Currency Currency::Parse(const QString& text, bool* ok) {
  QString t = text.trimmed();
  if (ok) *ok = true;
  if (t.isEmpty()) return Currency();
  if (t.count(u',') + t.count(u'.') > 1) {
    if (ok) *ok = false;
    return Currency();
  }
  t.replace(u',', u'.');
  auto n = vbdec::FromPlainText(t);
  if (!n) {
    if (ok) *ok = false;
    return Currency();
  }
  auto raw = vbdec::ToInt64(vbdec::ScaledRounded(*n, 4, vbdec::HalfRule::Even), n->negative);
  if (!raw) {
    if (ok) *ok = false;
    return Currency();
  }
  return FromRaw(*raw);
}

Currency Currency::FromText(const QString& text) {
  bool ok = false;
  Currency c = Parse(text, &ok);
  if (!ok) throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
  return c;
}

QString Currency::ToString() const {
  const bool negative = raw_ < 0;
  // Work on the magnitude in unsigned arithmetic so the minimum does not overflow.
  std::uint64_t mag = negative ? (~static_cast<std::uint64_t>(raw_) + 1) : static_cast<std::uint64_t>(raw_);
  std::uint64_t units = mag / Scale;
  std::uint64_t frac = mag % Scale;
  QString s = QString::number(units);
  if (frac != 0) {
    QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0'));
    while (f.endsWith(u'0')) f.chop(1);
    s += u'.' + f;
  }
  return negative ? u'-' + s : s;
}

Currency Currency::Round(int decimals) const {
  if (decimals >= 4) return *this;
  if (decimals < 0) decimals = 0;
  std::int64_t step = 1;
  for (int i = decimals; i < 4; ++i) step *= 10;
  return FromWide(DivRoundHalfEven(raw_, step) * step);
}

Currency Currency::operator+(Currency o) const {
  std::int64_t r;
  if (__builtin_add_overflow(raw_, o.raw_, &r)) ThrowOverflow();
  return FromRaw(r);
}

Currency Currency::operator-(Currency o) const {
  std::int64_t r;
  if (__builtin_sub_overflow(raw_, o.raw_, &r)) ThrowOverflow();
  return FromRaw(r);
}

Currency Currency::operator*(Currency o) const {
  return FromWide(DivRoundHalfEven(static_cast<__int128>(raw_) * o.raw_, Scale));
}

Currency Currency::operator/(Currency o) const {
  if (o.raw_ == 0) throw VbError(VbErr::DivisionByZero, QStringLiteral("Division by zero"));
  return FromWide(DivRoundHalfEven(static_cast<__int128>(raw_) * Scale, o.raw_));
}
