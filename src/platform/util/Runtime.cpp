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

std::optional<QChar> gDecimal;
std::optional<QChar> gThousands;

[[noreturn]] void ThrowTypeMismatch() {
  throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
}
[[noreturn]] void ThrowOverflow() { throw VbError(VbErr::Overflow, QStringLiteral("Overflow")); }

QChar FirstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }

DecNum DecOf(double value) {
  auto n = vbdec::FromDouble(value);
  if (!n) ThrowOverflow();
  return *n;
}

DecNum DecOf(Currency value) {
  DecNum n;
  n.negative = value.Raw() < 0;
  std::uint64_t mag = n.negative ? (~static_cast<std::uint64_t>(value.Raw()) + 1)
                                 : static_cast<std::uint64_t>(value.Raw());
  n.digits = std::to_string(mag);
  n.exponent = -4;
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
  if (n.IsZero()) return QStringLiteral("0");
  std::string d = n.digits;
  std::string whole, frac;
  if (n.exponent >= 0) {
    whole = d + std::string(static_cast<std::size_t>(n.exponent), '0');
  } else {
    std::size_t fracLen = static_cast<std::size_t>(-n.exponent);
    if (fracLen >= d.size()) {
      whole = "";
      frac = std::string(fracLen - d.size(), '0') + d;
    } else {
      whole = d.substr(0, d.size() - fracLen);
      frac = d.substr(d.size() - fracLen);
    }
  }
  if (whole.empty() && leadingZero) whole.push_back('0');
  QString s = QString::fromLatin1(whole.c_str());
  if (!frac.empty()) s += point + QString::fromLatin1(frac.c_str());
  return s;
}

// The runtime's text of a number: plain between 1E-15 and 1E15, otherwise "dE+n".
QString NumberText(const DecNum& n, QChar point, bool leadingZero) {
  if (n.IsZero()) return QStringLiteral("0");
  const int magnitude = n.exponent + static_cast<int>(n.digits.size()) - 1;  // of the first digit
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
  if (decCount == 1) {
    const int at = t.indexOf(dec);
    whole = t.left(at);
    frac = t.mid(at + 1);
    if (whole.startsWith(grp)) return std::nullopt;
    whole.remove(grp);
  } else if (t.contains(grp)) {
    const QStringList groups = t.split(grp);
    bool grouping = groups.first().size() >= 1 && groups.first().size() <= 3;
    for (int i = 1; grouping && i < groups.size(); ++i) grouping = groups[i].size() == 3;
    if (grouping) {
      whole = groups.join(QString());
    } else if (groups.size() == 2) {
      // "1.00" under a decimal comma: the fixed texts written with a point.
      whole = groups[0];
      frac = groups[1];
    } else {
      return std::nullopt;
    }
  } else {
    whole = t;
  }
  if (!AllDigits(whole) || !AllDigits(frac) || (whole.isEmpty() && frac.isEmpty())) return std::nullopt;
  QString plain = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
  if (!frac.isEmpty()) plain += u'.' + frac;
  return vbdec::FromPlainText(plain);
}

// ---- numeric pictures ----

struct Section {
  QString prefix, suffix;   // literals before the first and after the last digit place
  int intPlaces = 0;        // '#' and '0' before the point
  int intForced = 0;        // from the first '0' before the point to the point
  int fracPlaces = 0;       // '#' and '0' after the point
  int fracForced = 0;       // '0' after the point up to the last '0'
  bool point = false;
  bool grouping = false;
  int scale = 0;            // thousands scaling commas
  bool percent = false;
};

QStringList SplitSections(const QString& picture) {
  QStringList out;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < picture.size(); ++i) {
    QChar c = picture[i];
    if (c == u'"') quoted = !quoted;
    if (c == u'\\' && i + 1 < picture.size() && !quoted) {
      cur += c;
      cur += picture[++i];
      continue;
    }
    if (c == u';' && !quoted) {
      out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  out << cur;
  return out;
}

Section ParseSection(const QString& pic) {
  Section s;
  bool seenDigit = false;
  bool afterPoint = false;
  int pendingCommas = 0;  // commas after the last digit place before the point
  bool firstZeroSeen = false;
  int lastFracZero = 0;
  for (int i = 0; i < pic.size(); ++i) {
    QChar c = pic[i];
    QString literal;
    if (c == u'#' || c == u'0') {
      if (!afterPoint) {
        if (pendingCommas > 0) s.grouping = true;
        pendingCommas = 0;
        ++s.intPlaces;
        if (c == u'0') firstZeroSeen = true;
        if (firstZeroSeen) ++s.intForced;
      } else {
        ++s.fracPlaces;
        if (c == u'0') lastFracZero = s.fracPlaces;
      }
      seenDigit = true;
      continue;
    }
    if (c == u',' && seenDigit && !afterPoint) {
      ++pendingCommas;
      continue;
    }
    if (c == u'.' && !afterPoint) {
      afterPoint = true;
      s.point = true;
      s.scale += pendingCommas;
      pendingCommas = 0;
      continue;
    }
    if (c == u'%') {
      s.percent = true;
      literal = QStringLiteral("%");
    } else if (c == u'\\' && i + 1 < pic.size()) {
      literal = pic[++i];
    } else if (c == u'"') {
      int end = pic.indexOf(u'"', i + 1);
      if (end < 0) end = pic.size();
      literal = pic.mid(i + 1, end - i - 1);
      i = end;
    } else {
      literal = c;
    }
    if (seenDigit) {
      s.suffix += literal;
    } else {
      s.prefix += literal;
    }
  }
  s.scale += pendingCommas;
  s.fracForced = lastFracZero;
  return s;
}

QString ApplySection(const Section& s, DecNum n, bool writeSign) {
  n.negative = false;
  if (!n.IsZero()) {
    if (s.percent) n.exponent += 2;
    n.exponent -= 3 * s.scale;
  }
  std::string scaled = vbdec::ScaledRounded(n, s.fracPlaces, HalfRule::AwayFromZero);
  if (scaled.size() <= static_cast<std::size_t>(s.fracPlaces))
    scaled = std::string(static_cast<std::size_t>(s.fracPlaces) + 1 - scaled.size(), '0') + scaled;
  std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(s.fracPlaces));
  std::string frac = scaled.substr(scaled.size() - static_cast<std::size_t>(s.fracPlaces));
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    frac.find_first_not_of('0') == std::string::npos;
  // Whole digits: no leading zeros, then padded to the forced places.
  std::size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? std::string() : whole.substr(lead);
  if (whole.size() < static_cast<std::size_t>(s.intForced))
    whole = std::string(static_cast<std::size_t>(s.intForced) - whole.size(), '0') + whole;
  while (frac.size() > static_cast<std::size_t>(s.fracForced) && frac.back() == '0') frac.pop_back();

  QString w = QString::fromLatin1(whole.c_str());
  if (s.grouping && w.size() > 3) {
    const QChar g = ThousandsSeparator();
    for (int at = w.size() - 3; at > 0; at -= 3) w.insert(at, g);
  }
  QString out = s.prefix + w;
  if (!frac.empty()) out += DecimalSeparator() + QString::fromLatin1(frac.c_str());
  out += s.suffix;
  if (writeSign && !zero) out.prepend(u'-');
  return out;
}

QString FormatDec(const DecNum& n, const QString& picture, QChar point) {
  QString pic = picture;
  const QString named = picture.trimmed().toLower();
  if (named.isEmpty() || named == QStringLiteral("general number"))
    return (n.negative ? QStringLiteral("-") : QString()) + NumberText(n, point, true);
  if (named == QStringLiteral("fixed")) pic = QStringLiteral("0.00");
  else if (named == QStringLiteral("standard")) pic = QStringLiteral("#,##0.00");
  else if (named == QStringLiteral("percent")) pic = QStringLiteral("0.00%");
  const QStringList sections = SplitSections(pic);
  if (n.IsZero() && sections.size() >= 3) return ApplySection(ParseSection(sections[2]), n, false);
  if (n.negative && sections.size() >= 2 && !sections[1].isEmpty())
    return ApplySection(ParseSection(sections[1]), n, false);
  return ApplySection(ParseSection(sections[0]), n, n.negative);
}

// ---- dates ----

const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kDays[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); }

QString FormatDateTime(const QDateTime& dt, const QString& picture) {
  QString pic = picture;
  const QString named = picture.trimmed().toLower();
  if (named.isEmpty() || named == QStringLiteral("general date")) {
    pic = dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss");
  } else if (named == QStringLiteral("short date")) {
    pic = QStringLiteral("dd/mm/yyyy");
  } else if (named == QStringLiteral("long time")) {
    pic = QStringLiteral("hh:nn:ss");
  } else if (named == QStringLiteral("short time")) {
    pic = QStringLiteral("hh:nn");
  }
  const QDate d = dt.date();
  const QTime t = dt.time();
  QString out;
  bool lastWasHour = false;
  const QString low = pic.toLower();
  auto run = [&](int i) {
    int j = i;
    while (j < low.size() && low[j] == low[i]) ++j;
    return j - i;
  };
  for (int i = 0; i < low.size();) {
    const QChar c = low[i];
    const int n = run(i);
    if (c == u'd') {
      if (n == 1) out += QString::number(d.day());
      else if (n == 2) out += Two(d.day());
      else if (n == 3) out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
      else if (n == 4) out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
      else out += Two(d.day()) + u'/' + Two(d.month()) + u'/' +  // "ddddd": the short date
                  QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
      lastWasHour = false;
      i += n;
    } else if (c == u'm') {
      // Minutes right after an hour, or right before seconds.
      int k = i + n;
      while (k < low.size() && !low[k].isLetter()) ++k;
      const bool minutes = n <= 2 && (lastWasHour || (k < low.size() && low[k] == u's'));
      if (minutes) out += n == 1 ? QString::number(t.minute()) : Two(t.minute());
      else if (n == 1) out += QString::number(d.month());
      else if (n == 2) out += Two(d.month());
      else if (n == 3) out += QString::fromUtf8(kMonths[d.month() - 1]).left(3);
      else out += QString::fromUtf8(kMonths[d.month() - 1]);
      lastWasHour = false;
      i += n;
    } else if (c == u'y') {
      out += n >= 3 ? QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0')) : Two(d.year() % 100);
      lastWasHour = false;
      i += n;
    } else if (c == u'h') {
      out += n == 1 ? QString::number(t.hour()) : Two(t.hour());
      lastWasHour = true;
      i += n;
    } else if (c == u'n') {
      out += n == 1 ? QString::number(t.minute()) : Two(t.minute());
      lastWasHour = false;
      i += n;
    } else if (c == u's') {
      out += n == 1 ? QString::number(t.second()) : Two(t.second());
      lastWasHour = false;
      i += n;
    } else if (c == u'\\' && i + 1 < pic.size()) {
      out += pic[i + 1];
      i += 2;
    } else if (c == u'"') {
      int end = pic.indexOf(u'"', i + 1);
      if (end < 0) end = pic.size();
      out += pic.mid(i + 1, end - i - 1);
      i = end + 1;
    } else {
      out += pic[i];
      ++i;
    }
  }
  return out;
}

int YearOf(const QString& y) {
  int v = y.toInt();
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
const bool gSeparadoresUnidos = EstadoPrograma::Unir([] { ResetRegionalSeparators(); });
}  // namespace

// ---- numbers ----

double Val(const QString& text) {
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
  return (n.negative ? QStringLiteral("-") : QString()) + PlainDigits(n, DecimalSeparator(), true);
}

std::optional<Currency> ParseRegionalCurrency(const QString& text) {
  auto n = ParseRegional(text);
  if (!n) return std::nullopt;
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
  if (value.IsEmpty() || value.IsNumber()) return true;
  if (value.Type() == VarType::String) return IsNumeric(value.ToString());
  return false;
}

std::int32_t CLng(double value) {
  DecNum n = DecOf(value);
  auto v = vbdec::ToInt64(vbdec::ScaledRounded(n, 0, HalfRule::Even), n.negative);
  if (!v || *v > std::numeric_limits<std::int32_t>::max() || *v < std::numeric_limits<std::int32_t>::min())
    ThrowOverflow();
  return static_cast<std::int32_t>(*v);
}

std::int16_t CInt(double value) {
  std::int32_t v = CLng(value);
  if (v > std::numeric_limits<std::int16_t>::max() || v < std::numeric_limits<std::int16_t>::min())
    ThrowOverflow();
  return static_cast<std::int16_t>(v);
}

double Round(double value, int decimals) {
  if (decimals < 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  auto n = vbdec::FromDouble(value);
  if (!n) return value;
  DecNum r;
  r.negative = n->negative;
  r.digits = vbdec::ScaledRounded(*n, decimals, HalfRule::Even);
  if (r.digits == "0") return 0.0;
  r.exponent = -decimals;
  return vbdec::ToDouble(r);
}

double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }

// ---- Format ----

QString Format(double value, const QString& picture) {
  return FormatDec(DecOf(value), picture, DecimalSeparator());
}

QString Format(Currency value, const QString& picture) {
  return FormatDec(DecOf(value), picture, DecimalSeparator());
}

QString Format(const QDateTime& value, const QString& picture) { return FormatDateTime(value, picture); }

QString Format(const QDate& value, const QString& picture) {
  return FormatDateTime(value.startOfDay(), picture);
}

QString Format(const Variant& value, const QString& picture) {
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return QString();
    case VarType::Date:
      return FormatDateTime(value.ToDate(), picture);
    case VarType::Currency:
      return Format(value.ToCurrency(), picture);
    case VarType::String: {
      const QString text = value.ToString();
      if (auto n = ParseRegional(text)) return FormatDec(*n, picture, DecimalSeparator());
      if (auto d = ParseDate(text)) return FormatDateTime(*d, picture);
      return text;
    }
    default:
      return Format(value.ToDouble(), picture);
  }
}

// ---- text ----

int StrComp(const QString& a, const QString& b, bool textCompare) {
  int c = QString::compare(a, b, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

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

QString Left(const QString& text, int length) { return length <= 0 ? QString() : text.left(length); }

QString Right(const QString& text, int length) { return length <= 0 ? QString() : text.right(length); }

QString Mid(const QString& text, int start, int length) {
  if (start < 1) start = 1;
  if (start > text.size()) return QString();
  if (length < 0) return text.mid(start - 1);
  return text.mid(start - 1, length);
}

int InStr(int start, const QString& text, const QString& what, bool textCompare) {
  if (start < 1) start = 1;
  if (start > text.size() + 1) return 0;
  if (what.isEmpty()) return start;
  int at = text.indexOf(what, start - 1, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return at < 0 ? 0 : at + 1;
}

QString Space(int count) { return count <= 0 ? QString() : QString(count, u' '); }

// ---- dates ----

std::optional<QDateTime> ParseDate(const QString& text) {
  static const QRegularExpression dmy(QStringLiteral(
      R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  static const QRegularExpression iso(QStringLiteral(
      R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
  static const QRegularExpression timeOnly(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
  int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
  QRegularExpressionMatch match;
  if ((match = dmy.match(text)).hasMatch()) {
    d = match.captured(1).toInt();
    m = match.captured(3).toInt();
    y = YearOf(match.captured(4));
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
    y = 1899, m = 12, d = 30;
    hh = match.captured(1).toInt();
    mi = match.captured(2).toInt();
    ss = match.captured(3).toInt();
  } else {
    return std::nullopt;
  }
  QDate date(y, m, d);
  QTime time(hh, mi, ss);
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
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  return QDate(year, m0 + 1, 1).addDays(day - 1);
}

double DateToSerial(const QDateTime& value) {
  static const QDate base(1899, 12, 30);
  double days = static_cast<double>(base.daysTo(value.date()));
  double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
  return days + frac;
}

QDateTime SerialToDate(double serial) {
  static const QDate base(1899, 12, 30);
  double whole = std::floor(serial);
  qint64 msecs = std::llround((serial - whole) * 86400000.0);
  QDate d = base.addDays(static_cast<qint64>(whole));
  if (msecs >= 86400000) {
    d = d.addDays(1);
    msecs = 0;
  }
  return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

}  // namespace vbrt
