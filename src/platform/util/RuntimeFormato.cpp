/*
 * Turns numbers, dates and Variants into text according to a picture. A number first becomes a
 * decimal DecNum; FormatDec then resolves a named format, splits the picture at its semicolons and
 * picks the section that fits the value's sign, which ParseSection reads and ApplySection fills
 * with digits. Dates take a separate path through FormatDateTime, which walks the picture once and
 * writes each run of letters as it meets it. The Variant overload chooses between the two paths by
 * the kind of value. The code keeps no state of its own: the regional separators are asked for at
 * each call.
 */
#include "platform/util/Runtime.h"

#include "platform/util/DecimalText.h"
#include "platform/util/RuntimeInterno.h"

#include <QStringList>

// The Format pictures of numbers and dates, kept apart from the conversions and texts
// of the runtime: they are a small language of their own.
namespace vbrt {
namespace {

using vbdec::DecNum;
using vbdec::HalfRule;
using interno::DecOf;
using interno::NumberText;
using interno::ParseRegional;

// ---- numeric pictures ----

struct Section {
  // Quotes and backslashes are already resolved in both texts, so ApplySection copies them as they
  // stand.
  QString prefix, suffix;   // literals before the first and after the last digit place
  int intPlaces = 0;        // '#' and '0' before the point
  // Once a '0' is met, every later place up to the point is forced too: "0##" forces three digits
  // and writes 5 as 005.
  int intForced = 0;        // from the first '0' before the point to the point
  int fracPlaces = 0;       // '#' and '0' after the point
  int fracForced = 0;       // '0' after the point up to the last '0'
  bool point = false;
  bool grouping = false;
  // Each comma divides by a thousand: "#,##0," has scale 1 and writes 1234567 as 1235 with its
  // grouping separator.
  int scale = 0;            // thousands scaling commas
  bool percent = false;
};

// Quotes and backslashes stay in the pieces, because ParseSection still has to interpret them. The
// list has at least one element, even for an empty picture, so FormatDec can read sections[0]
// without a check.
QStringList SplitSections(const QString& picture) {
  QStringList out;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < picture.size(); ++i) {
    QChar c = picture[i];
    if (c == u'"') quoted = !quoted;
    // The escaped character is copied together with its backslash, so "\;" does not split and an
    // escaped quote does not open a literal. Inside quotes a backslash is an ordinary character,
    // as it is in ParseSection.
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
        // A comma counts as grouping only once another digit place follows it before the point.
        // Commas still pending at the point or at the end of the section are scaling instead.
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
      // An unclosed quote runs to the end of the section.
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
  // Places after the last '0' are optional: "0.0#" has two places but one forced, so 1.5 stays
  // "1.5" and 1.25 keeps both decimals.
  s.fracForced = lastFracZero;
  return s;
}

// Works on the absolute value; the caller decides through writeSign whether a minus is added,
// since a negative section brings its own marks.
QString ApplySection(const Section& s, DecNum n, bool writeSign) {
  n.negative = false;
  if (!n.IsZero()) {
    // Percent and scaling only move the decimal exponent, before rounding, so no digits are lost:
    // 0.256 under "0%" becomes 25.6 and then "26%".
    if (s.percent) n.exponent += 2;
    n.exponent -= 3 * s.scale;
  }
  // The result is a run of digits without a point whose last fracPlaces digits are the decimals:
  // 1234.5 with two places gives "123450".
  std::string scaled = vbdec::ScaledRounded(n, s.fracPlaces, HalfRule::AwayFromZero);
  // Small values yield too few digits to cut. With two places, 0.05 gives "5", padded to "005" so
  // that the whole part is "0" and the fraction "05".
  if (scaled.size() <= static_cast<std::size_t>(s.fracPlaces))
    scaled = std::string(static_cast<std::size_t>(s.fracPlaces) + 1 - scaled.size(), '0') + scaled;
  std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(s.fracPlaces));
  std::string frac = scaled.substr(scaled.size() - static_cast<std::size_t>(s.fracPlaces));
  // Tested after rounding, so that -0.001 under "0.00" is written without a minus.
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
    // Inserting from the right keeps the positions still to come valid: "1234567" gets a separator
    // at 4, then at 1.
    for (int at = w.size() - 3; at > 0; at -= 3) w.insert(at, g);
  }
  QString out = s.prefix + w;
  if (!frac.empty()) out += DecimalSeparator() + QString::fromLatin1(frac.c_str());
  out += s.suffix;
  if (writeSign && !zero) out.prepend(u'-');
  return out;
}

// The point argument serves only the general-number text; pictures with sections take the
// separator inside ApplySection.
QString FormatDec(const DecNum& n, const QString& picture, QChar point) {
  QString pic = picture;
  const QString named = picture.trimmed().toLower();
  if (named.isEmpty() || named == QStringLiteral("general number"))
    return (n.negative ? QStringLiteral("-") : QString()) + NumberText(n, point, true);
  if (named == QStringLiteral("fixed")) pic = QStringLiteral("0.00");
  else if (named == QStringLiteral("standard")) pic = QStringLiteral("#,##0.00");
  else if (named == QStringLiteral("percent")) pic = QStringLiteral("0.00%");
  const QStringList sections = SplitSections(pic);
  // The section is chosen on the value before rounding. Zero uses the first section unless there
  // are three. A negative with a non-empty second section gets no automatic minus: -5 under
  // "0;(0)" gives "(5)", while under "0;" it falls back to the first section and gives "-5".
  if (n.IsZero() && sections.size() >= 3) return ApplySection(ParseSection(sections[2]), n, false);
  if (n.negative && sections.size() >= 2 && !sections[1].isEmpty())
    return ApplySection(ParseSection(sections[1]), n, false);
  return ApplySection(ParseSection(sections[0]), n, n.negative);
}

// ---- dates ----

const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
// Monday comes first to match QDate::dayOfWeek(), which counts from 1 for Monday, hence the -1 at
// the lookups. The names are decoded from UTF-8 before being cut to three characters, so an
// accented letter counts as one.
const char* const kDays[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); }

QString FormatDateTime(const QDateTime& dt, const QString& picture) {
  QString pic = picture;
  const QString named = picture.trimmed().toLower();
  if (named.isEmpty() || named == QStringLiteral("general date")) {
    // The time is left out when it is exactly midnight.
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
  // Cleared only by another date letter, never by a literal, so the colon in "hh:mm" does not stop
  // "mm" from meaning minutes.
  bool lastWasHour = false;
  // Letters are matched in the lower-case copy, while literals are taken from pic at the same
  // index to keep their case.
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
      // In "mm:ss" no hour comes first, so the search ahead finds the 's' and gives minutes; in
      // "dd/mm/yyyy" it finds 'y' and gives the month. Runs of three or more are month names in
      // either position.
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
      // Words holding picture letters need quotes: the 'd' of a bare "de" would be replaced by the
      // day, whereas d "de" mmmm gives "5 de marzo".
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

}  // namespace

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

// Currency keeps its own overload rather than passing through double. Text is tried as a number
// before it is tried as a date, and that order decides any text both readers would accept.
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

}  // namespace vbrt
