/*
 * Reproduces the runtime's number, text and date conversions. Doubles and Currency values become a
 * DecNum (digits, sign and power of ten), which is then rounded or written as text; text comes
 * back through ParseRegional or Val. The regional functions share two marks, overridden in globals
 * or else taken from the system locale, while Str and Val use the point in every region. Bad input
 * gives an empty optional from the Parse functions and a VbError from CDate, CLng and CInt.
 */
#include "platform/util/Runtime.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/util/DecimalText.h"
#include "platform/util/VbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace vbrt {
namespace {

using vbdec::DecNum;
using vbdec::HalfRule;

// Empty means that the system locale decides; both marks are set and cleared together.
std::optional<QChar> gDecimal;
std::optional<QChar> gThousands;

[[noreturn]] void ThrowTypeMismatch() {
  throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
}
[[noreturn]] void ThrowOverflow() { throw VbError(VbErr::Overflow, QStringLiteral("Overflow")); }

QChar FirstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }

}  // namespace

// What the Format pictures (RuntimeFormato.cpp) share with the conversions here.
namespace interno {

DecNum DecOf(double value) {
  auto n = vbdec::FromDouble(value);
  if (!n) ThrowOverflow();
  return *n;
}

DecNum DecOf(Currency value) {
  DecNum n;
  n.negative = value.Raw() < 0;
  // Negated as unsigned, because the magnitude of the lowest 64-bit value does not fit a signed
  // one.
  std::uint64_t mag = n.negative ? (~static_cast<std::uint64_t>(value.Raw()) + 1)
                                 : static_cast<std::uint64_t>(value.Raw());
  n.digits = std::to_string(mag);
  // The raw value counts ten-thousandths: 12.5 is raw 125000, starts with exponent -4 and, after
  // three zeros are dropped, ends as digits 125 with exponent -1.
  n.exponent = -4;
  // Zero gets no digits and no sign; the trimming loop in the other branch needs a nonzero digit
  // to stop at.
  if (mag == 0) {
    n.digits.clear();
    n.exponent = 0;
    n.negative = false;
  } else {
    while (n.digits.back() == '0') {
      n.digits.pop_back();
      ++n.exponent;
    }
  }
  return n;
}

// Digits of a DecNum written plainly with the given decimal mark: "1234.5", "0.001".
QString PlainDigits(const DecNum& n, QChar point, bool leadingZero) {
  // Only the magnitude is written here; the callers put the sign in front.
  if (n.IsZero()) return QStringLiteral("0");
  std::string d = n.digits;
  std::string whole, frac;
  if (n.exponent >= 0) {
    whole = d + std::string(static_cast<std::size_t>(n.exponent), '0');
  } else {
    // Digits 12345 with exponent -1 split into 1234 and 5; with exponent -7 the fraction is padded
    // to 0012345.
    std::size_t fracLen = static_cast<std::size_t>(-n.exponent);
    if (fracLen >= d.size()) {
      whole = "";
      frac = std::string(fracLen - d.size(), '0') + d;
    } else {
      whole = d.substr(0, d.size() - fracLen);
      frac = d.substr(d.size() - fracLen);
    }
  }
  // Str asks for no leading zero and gets ".5" where CStr gets "0.5".
  if (whole.empty() && leadingZero) whole.push_back('0');
  QString s = QString::fromLatin1(whole.c_str());
  if (!frac.empty()) s += point + QString::fromLatin1(frac.c_str());
  return s;
}

// The runtime's text of a number: plain between 1E-15 and 1E15, otherwise "dE+n".
QString NumberText(const DecNum& n, QChar point, bool leadingZero) {
  if (n.IsZero()) return QStringLiteral("0");
  const int magnitude = n.exponent + static_cast<int>(n.digits.size()) - 1;  // of the first digit
  // 999999999999999 has magnitude 14 and stays plain; 1E15 has magnitude 15 and takes the exponent
  // form.
  if (magnitude >= 15 || magnitude < -15) {
    QString mant = QString::fromLatin1(n.digits.substr(0, 1).c_str());
    if (n.digits.size() > 1) mant += point + QString::fromLatin1(n.digits.substr(1).c_str());
    return mant + (magnitude < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
           QStringLiteral("%1").arg(std::abs(magnitude), 2, 10, QChar(u'0'));
  }
  return PlainDigits(n, point, leadingZero);
}

bool IsBlank(QChar c) { return c == u' '; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// True for the empty text too, so ParseRegional checks separately that whole and fraction are not
// both empty.
bool AllDigits(const QString& s) {
  for (QChar c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// The regional reading shared by IsNumeric, CDbl/CCur of text and TextoAImporte.
std::optional<DecNum> ParseRegional(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool negative = false;
  // One sign is taken, in front or behind: "12-" reads as -12. A second sign stays in the text and
  // fails the digit check.
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negative = t.startsWith(u'-');
    t = t.mid(1).trimmed();
  } else if (t.endsWith(u'-') || t.endsWith(u'+')) {
    negative = t.endsWith(u'-');
    t.chop(1);
    t = t.trimmed();
  }
  if (t.isEmpty()) return std::nullopt;
  const QChar dec = DecimalSeparator();
  const QChar grp = ThousandsSeparator();
  QString whole, frac;
  const int decCount = t.count(dec);
  if (decCount > 1) return std::nullopt;
  // With a decimal mark present, group marks before it are dropped wherever they stand, except at
  // the very front: under a decimal comma "1.23,5" reads as 123.5. A group mark in the fraction
  // fails the digit check.
  if (decCount == 1) {
    const int at = t.indexOf(dec);
    whole = t.left(at);
    frac = t.mid(at + 1);
    if (whole.startsWith(grp)) return std::nullopt;
    whole.remove(grp);
  } else if (t.contains(grp)) {
    const QStringList groups = t.split(grp);
    // Without a decimal mark the first group needs one to three characters and the others exactly
    // three: under a decimal comma "1.234" reads as 1234.
    bool grouping = groups.first().size() >= 1 && groups.first().size() <= 3;
    for (int i = 1; grouping && i < groups.size(); ++i) grouping = groups[i].size() == 3;
    if (grouping) {
      whole = groups.join(QString());
    } else if (groups.size() == 2) {
      // "1.00" under a decimal comma: the fixed texts written with a point.
      whole = groups[0];
      frac = groups[1];
    } else {
      // "1.23.45" makes three parts that do not group, so it is not a number.
      return std::nullopt;
    }
  } else {
    whole = t;
  }
  if (!AllDigits(whole) || !AllDigits(frac) || (whole.isEmpty() && frac.isEmpty())) return std::nullopt;
  // Rebuilt with a point and at least one whole digit, whatever the region: ",5" under a decimal
  // comma becomes "0.5".
  QString plain = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
  if (!frac.isEmpty()) plain += u'.' + frac;
  return vbdec::FromPlainText(plain);
}
}  // namespace interno

using namespace interno;

namespace {

int YearOf(const QString& y) {
  int v = y.toInt();
  // A year of one or two digits falls between 1930 and 2029: 29 gives 2029 and 30 gives 1930.
  if (y.size() <= 2) v += v < 30 ? 2000 : 1900;
  return v;
}

}  // namespace

// ---- regional settings ----

QChar DecimalSeparator() {
  if (gDecimal) return *gDecimal;
  return FirstChar(QLocale::system().decimalPoint(), u'.');
}

QChar ThousandsSeparator() {
  if (gThousands) return *gThousands;
  QChar g = FirstChar(QLocale::system().groupSeparator(), u',');
  // A locale whose group mark is a (narrow) blank would make grouped text unreadable
  // as a number; use the other of point and comma.
  if (g.isSpace() || g == QChar(0x202F) || g == DecimalSeparator())
    g = DecimalSeparator() == u',' ? u'.' : u',';
  return g;
}

void SetRegionalSeparators(QChar decimal, QChar thousands) {
  gDecimal = decimal;
  gThousands = thousands;
}

void ResetRegionalSeparators() {
  gDecimal.reset();
  gThousands.reset();
}

namespace {
// Joins while the program starts, so RestablecerTodo also hands the separators back to the locale.
const bool gSeparadoresUnidos = EstadoPrograma::Unir([] { ResetRegionalSeparators(); });
}  // namespace

// ---- numbers ----

double Val(const QString& text) {
  // Reads the number at the front and ignores what follows: "12.5 kg" gives 12.5, "1.2.3" gives
  // 1.2 and "1E3" gives 1, since exponents are not read. Text without a leading number gives 0.
  int i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  QString plain;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) plain += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    QChar c = text[i];
    if (IsDigit(c)) {
      plain += c;
      digits = true;
    } else if (c == u'.' && !point) {
      plain += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  if (plain.endsWith(u'.')) plain.chop(1);
  auto n = vbdec::FromPlainText(plain);
  return n ? vbdec::ToDouble(*n) : 0.0;
}

QString Str(double value) {
  DecNum n = DecOf(value);
  QString s = NumberText(n, u'.', false);
  // A blank holds the place of the minus sign: 0.5 gives " .5" and -0.5 gives "-.5".
  return (n.negative ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

QString Str(std::int64_t value) {
  return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value);
}

QString CStr(double value) {
  DecNum n = DecOf(value);
  return (n.negative ? QStringLiteral("-") : QString()) + NumberText(n, DecimalSeparator(), true);
}

QString CStr(Currency value) {
  DecNum n = DecOf(value);
  // A Currency has at most 15 whole digits and four decimals, so it never needs the exponent form.
  return (n.negative ? QStringLiteral("-") : QString()) + PlainDigits(n, DecimalSeparator(), true);
}

std::optional<Currency> ParseRegionalCurrency(const QString& text) {
  auto n = ParseRegional(text);
  if (!n) return std::nullopt;
  // Rounded to four decimals with ties to the even digit: 1.00005 gives raw 10000 and 1.00015
  // gives raw 10002. A result outside 64 bits gives nothing.
  auto raw = vbdec::ToInt64(vbdec::ScaledRounded(*n, 4, HalfRule::Even), n->negative);
  if (!raw) return std::nullopt;
  return Currency::FromRaw(*raw);
}

std::optional<double> ParseRegionalDouble(const QString& text) {
  auto n = ParseRegional(text);
  if (!n) return std::nullopt;
  return vbdec::ToDouble(*n);
}

bool IsNumeric(const QString& text) { return ParseRegional(text).has_value(); }

bool IsNumeric(const Variant& value) {
  // An Empty value counts as a number; text is judged by the regional reading.
  if (value.IsEmpty() || value.IsNumber()) return true;
  if (value.Type() == VarType::String) return IsNumeric(value.ToString());
  return false;
}

std::int32_t CLng(double value) {
  DecNum n = DecOf(value);
  // Ties go to the even number: 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding.
  auto v = vbdec::ToInt64(vbdec::ScaledRounded(n, 0, HalfRule::Even), n.negative);
  if (!v || *v > std::numeric_limits<std::int32_t>::max() || *v < std::numeric_limits<std::int32_t>::min())
    ThrowOverflow();
  return static_cast<std::int32_t>(*v);
}

std::int16_t CInt(double value) {
  // Rounding happens once, in CLng, and the narrower range is checked on its result: 32767.5
  // becomes 32768 and overflows.
  std::int32_t v = CLng(value);
  if (v > std::numeric_limits<std::int16_t>::max() || v < std::numeric_limits<std::int16_t>::min())
    ThrowOverflow();
  return static_cast<std::int16_t>(v);
}

double Round(double value, int decimals) {
  if (decimals < 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  auto n = vbdec::FromDouble(value);
  // A value with no decimal form comes back unchanged, where CLng raises an overflow.
  if (!n) return value;
  DecNum r;
  r.negative = n->negative;
  // 0.125 to two decimals gives digits 12, which exponent -2 below turns into 0.12.
  r.digits = vbdec::ScaledRounded(*n, decimals, HalfRule::Even);
  // A small negative value that rounds away gives plain 0, without a sign.
  if (r.digits == "0") return 0.0;
  r.exponent = -decimals;
  return vbdec::ToDouble(r);
}

// Fix cuts towards zero and Int goes down: -2.5 gives -2 and -3.
double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }


// ---- text ----

int StrComp(const QString& a, const QString& b, bool textCompare) {
  int c = QString::compare(a, b, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

// Only the plain blank is removed; tabs and line breaks stay, unlike with QString::trimmed.
QString LTrim(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return text.mid(i);
}

QString RTrim(const QString& text) {
  int n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return text.left(n);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

// QString::left gives the whole text for a negative length, so that case is caught first.
QString Left(const QString& text, int length) { return length <= 0 ? QString() : text.left(length); }

QString Right(const QString& text, int length) { return length <= 0 ? QString() : text.right(length); }

// Positions count from 1, and a negative length means up to the end: start 2 of "abcd" gives
// "bcd".
QString Mid(const QString& text, int start, int length) {
  if (start < 1) start = 1;
  if (start > text.size()) return QString();
  if (length < 0) return text.mid(start - 1);
  return text.mid(start - 1, length);
}

int InStr(int start, const QString& text, const QString& what, bool textCompare) {
  if (start < 1) start = 1;
  // A start one past the end is allowed, so an empty `what` in "abc" from 4 gives 4; any later
  // start gives 0.
  if (start > text.size() + 1) return 0;
  if (what.isEmpty()) return start;
  int at = text.indexOf(what, start - 1, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return at < 0 ? 0 : at + 1;
}

QString Space(int count) { return count <= 0 ? QString() : QString(count, u' '); }

// ---- dates ----

std::optional<QDateTime> ParseDate(const QString& text) {
  // Day first. The back reference wants the same separator twice, so "1/2-2024" is refused.
  static const QRegularExpression dmy(QStringLiteral(
      R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  // Fractions of a second are accepted and dropped.
  static const QRegularExpression iso(QStringLiteral(
      R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
  static const QRegularExpression timeOnly(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
  int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
  QRegularExpressionMatch match;
  if ((match = dmy.match(text)).hasMatch()) {
    d = match.captured(1).toInt();
    m = match.captured(3).toInt();
    y = YearOf(match.captured(4));
    // A group that took no part gives empty text, which toInt turns into 0, so a date without a
    // time means midnight.
    hh = match.captured(5).toInt();
    mi = match.captured(6).toInt();
    ss = match.captured(7).toInt();
  } else if ((match = iso.match(text)).hasMatch()) {
    y = match.captured(1).toInt();
    m = match.captured(2).toInt();
    d = match.captured(3).toInt();
    hh = match.captured(4).toInt();
    mi = match.captured(5).toInt();
    ss = match.captured(6).toInt();
  } else if ((match = timeOnly.match(text)).hasMatch()) {
    // A time alone falls on the base day of DateToSerial, so its serial is only the fraction:
    // 06:00 gives 0.25.
    y = 1899, m = 12, d = 30;
    hh = match.captured(1).toInt();
    mi = match.captured(2).toInt();
    ss = match.captured(3).toInt();
  } else {
    return std::nullopt;
  }
  QDate date(y, m, d);
  QTime time(hh, mi, ss);
  // The patterns check only the number of digits; 31/02/2024 and 25:00 are refused here.
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

bool IsDate(const QString& text) { return ParseDate(text).has_value(); }

QDateTime CDate(const QString& text) {
  auto d = ParseDate(text);
  if (!d) ThrowTypeMismatch();
  return *d;
}

QDate DateSerial(int year, int month, int day) {
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  int m0 = month - 1;
  // Months outside 1 to 12 carry into the year: month 14 of 2023 is February 2024, and month 0 is
  // December of the year before.
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  // Days carry in the same way: day 0 of March is the last day of February.
  return QDate(year, m0 + 1, 1).addDays(day - 1);
}

double DateToSerial(const QDateTime& value) {
  static const QDate base(1899, 12, 30);
  // Noon on 1 January 1900 is two days after the base and gives 2.5.
  double days = static_cast<double>(base.daysTo(value.date()));
  double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
  return days + frac;
}

QDateTime SerialToDate(double serial) {
  static const QDate base(1899, 12, 30);
  // Floor keeps the time part positive before the base day, matching DateToSerial: -0.75 is day -1
  // plus 0.25, 29 December 1899 at 06:00.
  double whole = std::floor(serial);
  qint64 msecs = std::llround((serial - whole) * 86400000.0);
  QDate d = base.addDays(static_cast<qint64>(whole));
  // Rounding can fill the whole day: a fraction of 0.999999999 gives 86400000 ms, which is no
  // valid time and becomes midnight of the next day.
  if (msecs >= 86400000) {
    d = d.addDays(1);
    msecs = 0;
  }
  return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

}  // namespace vbrt
