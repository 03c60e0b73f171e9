// The SQL Server functions on dates, and CONVERT and CAST, registered on the SQLite
// handle.
#include "platform/ado/SqliteDialectFunctionsInternal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <cmath>

namespace SqliteDialect::detail {
namespace {

// ---------------------------------------------------------------- dates

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Bad };

// Letter case and surrounding blanks don't matter. The short forms are easy to mix up: "m" is the
// month while minutes are "mi" or "n", "y" is the day of the year, and "w" is the weekday, not the
// week. A NULL name arrives as an empty text and so ends as Bad, which the callers turn into an
// error.
Part PartOf(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"year" || n == u"yy" || n == u"yyyy") return Part::Year;
  if (n == u"quarter" || n == u"qq" || n == u"q") return Part::Quarter;
  if (n == u"month" || n == u"mm" || n == u"m") return Part::Month;
  if (n == u"dayofyear" || n == u"dy" || n == u"y") return Part::DayOfYear;
  if (n == u"day" || n == u"dd" || n == u"d") return Part::Day;
  if (n == u"week" || n == u"wk" || n == u"ww") return Part::Week;
  if (n == u"weekday" || n == u"dw" || n == u"w") return Part::Weekday;
  if (n == u"hour" || n == u"hh") return Part::Hour;
  if (n == u"minute" || n == u"mi" || n == u"n") return Part::Minute;
  if (n == u"second" || n == u"ss" || n == u"s") return Part::Second;
  if (n == u"millisecond" || n == u"ms") return Part::Millisecond;
  return Part::Bad;
}

// Weekday counted from Sunday = 1, as the server's default first day of the week.
int WeekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// Expects a date ToDate has accepted. Bad gives 0 only to complete the switch, since the callers
// refuse it first.
sqlite3_int64 PartValue(Part part, const DateParts& d) {
  const QDate date(d.year, d.month, d.day);
  switch (part) {
    case Part::Year: return d.year;
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    case Part::Quarter: return (d.month - 1) / 3 + 1;
    case Part::Month: return d.month;
    case Part::DayOfYear: return date.dayOfYear();
    case Part::Day: return d.day;
    case Part::Week: {
      const QDate jan1(d.year, 1, 1);
      // Weeks start on Sunday and January 1 is always in week 1, however short that week is. The
      // weekday of January 1 shifts the count: 2024 began on a Monday (2), so Saturday January 6
      // gives (5 + 1) / 7 + 1 = 1 and Sunday January 7 gives (6 + 1) / 7 + 1 = 2.
      return (date.dayOfYear() - 1 + WeekdayOf(jan1) - 1) / 7 + 1;
    }
    case Part::Weekday: return WeekdayOf(date);
    case Part::Hour: return d.hour;
    case Part::Minute: return d.minute;
    case Part::Second: return d.second;
    case Part::Millisecond: return d.msec;
    case Part::Bad: break;
  }
  return 0;
}

// The part is a template argument because Scalar registers a bare function pointer with no user
// data; YEAR, MONTH and DAY each get their own instance.
template <Part P>
void FnDatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  DateParts d;
  if (!ToDate(argv[0], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  sqlite3_result_int64(ctx, PartValue(P, d));
}

void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  // The part is checked before the NULL test, so a misspelled part is an error even when the date
  // is NULL.
  if (part == Part::Bad) return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for datepart."));
  if (IsNull(argv[1])) return sqlite3_result_null(ctx);
  DateParts d;
  if (!ToDate(argv[1], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  sqlite3_result_int64(ctx, PartValue(part, d));
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  // Weekday is refused here although DATEPART and DATEDIFF take it; the switch below has no case
  // for it and would return the date unchanged.
  if (part == Part::Bad || part == Part::Weekday)
    return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for dateadd."));
  if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
  // The cast goes toward zero, so -1.7 adds -1.
  const auto n = static_cast<qint64>(sqlite3_value_double(argv[1]));  // the server cuts fractions
  DateParts d;
  if (!ToDate(argv[2], &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  QDateTime t = ToDateTime(d);
  switch (part) {
    // Years, quarters and months follow the calendar, and Qt falls back to the last day of a
    // shorter month: January 31 plus one month is February 28, or 29 in a leap year.
    case Part::Year: t = t.addYears(static_cast<int>(n)); break;
    case Part::Quarter: t = t.addMonths(static_cast<int>(n * 3)); break;
    case Part::Month: t = t.addMonths(static_cast<int>(n)); break;
    case Part::DayOfYear:
    case Part::Day: t = t.addDays(n); break;
    case Part::Week: t = t.addDays(n * 7); break;
    case Part::Hour: t = t.addSecs(n * 3600); break;
    case Part::Minute: t = t.addSecs(n * 60); break;
    case Part::Second: t = t.addSecs(n); break;
    case Part::Millisecond: t = t.addMSecs(n); break;
    default: break;
  }
  ResultText(ctx, FormatDate(t));
}

// DATEDIFF counts the boundaries of the part crossed between the two dates.
void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Part part = PartOf(Text(argv[0]));
  if (part == Part::Bad) return ResultError(ctx, QStringLiteral("Invalid parameter 1 specified for datediff."));
  if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
  DateParts a, b;
  if (!ToDate(argv[1], &a) || !ToDate(argv[2], &b)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
  const QDate da(a.year, a.month, a.day), db(b.year, b.month, b.day);
  // Negative when the second date is the earlier one, which gives the results below their sign.
  const qint64 days = da.daysTo(db);
  const auto secondsOf = [](const DateParts& d) { return d.hour * 3600LL + d.minute * 60LL + d.second; };
  sqlite3_int64 r = 0;
  switch (part) {
    // Smaller parts are not looked at: from 2023-12-31 to 2024-01-01 is one year, one quarter and
    // one month, though only a day has passed.
    case Part::Year: r = b.year - a.year; break;
    // November 2023 to February 2024 gives 1 * 4 + (0 - 3) = 1.
    case Part::Quarter: r = (b.year - a.year) * 4 + ((b.month - 1) / 3 - (a.month - 1) / 3); break;
    case Part::Month: r = (b.year - a.year) * 12 + (b.month - a.month); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: r = days; break;
    case Part::Week: {
      // Sundays crossed.
      const qint64 startA = da.toJulianDay() - (WeekdayOf(da) - 1);
      const qint64 startB = db.toJulianDay() - (WeekdayOf(db) - 1);
      // Both values are the Julian day of the Sunday that opens the week, so their difference is
      // an exact multiple of 7. Saturday 2024-01-06 to Sunday 2024-01-07 goes from the week of
      // December 31 to that of January 7: 7 / 7 = 1.
      r = (startB - startA) / 7;
      break;
    }
    // The day count makes up for an hour that goes backwards: 23:30 to 00:10 of the next day gives
    // 24 + (0 - 23) = 1. Minutes are ignored, as seconds are in the next case.
    case Part::Hour: r = days * 24 + (b.hour - a.hour); break;
    case Part::Minute: r = days * 1440 + (b.hour * 60 + b.minute) - (a.hour * 60 + a.minute); break;
    case Part::Second: r = days * 86400 + secondsOf(b) - secondsOf(a); break;
    case Part::Millisecond: r = (days * 86400 + secondsOf(b) - secondsOf(a)) * 1000 + (b.msec - a.msec); break;
    case Part::Bad: break;
  }
  sqlite3_result_int64(ctx, r);
}

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, FormatDate(QDateTime::currentDateTime())); }

// NULL gives 0 here, not NULL. The test uses the same reader as the other date functions, so a 1
// means they can read the value too.
void FnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_int(ctx, 0);
  DateParts d;
  sqlite3_result_int(ctx, ToDate(argv[0], &d) ? 1 : 0);
}

// ---------------------------------------------------------------- CONVERT / CAST

QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString Four(int v) { return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0')); }

// A date written in one of the server's numbered styles; empty for a style without one.
QString DateInStyle(const DateParts& d, int style) {
  // The two-digit year keeps its leading zero: 2005 gives "05".
  const QString dd = Two(d.day), mm = Two(d.month), yyyy = Four(d.year), yy = Two(d.year % 100);
  const QString time = Two(d.hour) + u':' + Two(d.minute) + u':' + Two(d.second);
  switch (style) {
    case 1: return mm + u'/' + dd + u'/' + yy;
    case 101: return mm + u'/' + dd + u'/' + yyyy;
    case 2: return yy + u'.' + mm + u'.' + dd;
    case 102: return yyyy + u'.' + mm + u'.' + dd;
    case 3: return dd + u'/' + mm + u'/' + yy;
    case 103: return dd + u'/' + mm + u'/' + yyyy;
    case 4: return dd + u'.' + mm + u'.' + yy;
    case 104: return dd + u'.' + mm + u'.' + yyyy;
    case 5: return dd + u'-' + mm + u'-' + yy;
    case 105: return dd + u'-' + mm + u'-' + yyyy;
    case 10: return mm + u'-' + dd + u'-' + yy;
    case 110: return mm + u'-' + dd + u'-' + yyyy;
    case 11: return yy + u'/' + mm + u'/' + dd;
    case 111: return yyyy + u'/' + mm + u'/' + dd;
    case 12: return yy + mm + dd;
    case 112: return yyyy + mm + dd;
    case 8:
    case 108: return time;
    case 20:
    case 120: return yyyy + u'-' + mm + u'-' + dd + u' ' + time;
    case 21:
    case 121:
      return yyyy + u'-' + mm + u'-' + dd + u' ' + time + u'.' + QStringLiteral("%1").arg(d.msec, 3, 10, QLatin1Char('0'));
    case 23: return yyyy + u'-' + mm + u'-' + dd;
    case 126: return yyyy + u'-' + mm + u'-' + dd + u'T' + time;
    // A null QString, not just an empty one, is the sign for "no such style"; FnConvert tests it
    // with isNull. Style 0 ends here as well.
    default: return {};
  }
}

// Reads a date text under a style: 101 and 110 put the month first.
bool ParseDateInStyle(sqlite3_value* v, int style, DateParts* d) {
  if (style == 1 || style == 101 || style == 10 || style == 110) {
    // A text that starts with a four-digit year, or has no separators, does not match and goes on
    // to ToDate below.
    static const QRegularExpression us(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(.*)$"));
    const auto m = us.match(Text(v));
    if (m.hasMatch()) {
      // Swaps month and day into the day-first order ParseDateBytes reads: '03-15-2024 10:30'
      // becomes '15/03/2024 10:30'. The year group tries two digits first, so it takes "20" and
      // leaves "24" to the last group; joining both again restores the year.
      const QByteArray swapped = (m.captured(2) + u'/' + m.captured(1) + u'/' + m.captured(3) + m.captured(4)).toUtf8();
      return ParseDateBytes(swapped.constData(), swapped.size(), d);
    }
  }
  return ToDate(v, d);
}

// What a type name asks of FnConvert. The length counts only for the text kinds, where a negative
// one means no limit; the scale counts only for Decimal.
struct TargetType {
  enum Kind { Text, FixedText, Integer, Decimal, Float, Date, Bit, Unknown } kind = Unknown;
  int length = 30;
  int scale = 0;
};

// A name that does not fit the pattern or is not in the list stays Unknown, which FnConvert
// reports as an error. 'decimal(10, 2)' gives Decimal with scale 2, taken from the second number.
TargetType TypeOf(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
  TargetType t;
  const auto m = re.match(name);
  if (!m.hasMatch()) return t;
  const QString base = m.captured(1).toLower();
  const QString arg1 = m.captured(2);
  const QString arg2 = m.captured(3);
  if (base == u"varchar" || base == u"nvarchar" || base == u"text" || base == u"ntext" || base == u"sysname") {
    t.kind = TargetType::Text;
    // 'varchar' alone keeps 30 characters, 'varchar(max)' gets -1 and is never cut.
    t.length = arg1.isEmpty() ? 30 : (arg1.compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : arg1.toInt());
  } else if (base == u"char" || base == u"nchar") {
    t.kind = TargetType::FixedText;
    t.length = arg1.isEmpty() ? 30 : arg1.toInt();
  } else if (base == u"int" || base == u"integer" || base == u"bigint" || base == u"smallint" || base == u"tinyint") {
    t.kind = TargetType::Integer;
  } else if (base == u"bit") {
    t.kind = TargetType::Bit;
  } else if (base == u"money" || base == u"smallmoney") {
    t.kind = TargetType::Decimal;
    t.scale = 4;
  } else if (base == u"numeric" || base == u"decimal" || base == u"dec") {
    t.kind = TargetType::Decimal;
    t.scale = arg2.isEmpty() ? 0 : arg2.toInt();
  } else if (base == u"float" || base == u"real" || base == u"double") {
    t.kind = TargetType::Float;
  } else if (base == u"datetime" || base == u"smalldatetime" || base == u"date" || base == u"datetime2") {
    t.kind = TargetType::Date;
  }
  return t;
}

// A double is written through its exact decimal, so 0.1 comes out as SQL text would show it; one
// that is not finite falls back to SQLite's own text.
QString NumberText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT) {
    Decimal d;
    if (ToDecimal(v, &d)) return QString::fromLatin1(DecimalToText(d));
  }
  return Text(v);
}

// CONVERT_('type', value[, style]): CONVERT(type, value, style) and CAST(value AS type).
void FnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const QString typeName = Text(argv[0]);
  const TargetType type = TypeOf(typeName);
  sqlite3_value* v = argv[1];
  // NULL stays NULL whatever the target, before the type is looked at.
  if (IsNull(v)) return sqlite3_result_null(ctx);
  const bool hasStyle = argc > 2 && !IsNull(argv[2]);
  const int style = hasStyle ? sqlite3_value_int(argv[2]) : 0;
  const auto conversionFailed = [&] {
    ResultError(ctx, QStringLiteral("Conversion failed when converting the value '%1' to data type %2.")
                         .arg(Text(v), typeName.trimmed()));
  };
  switch (type.kind) {
    case TargetType::Text:
    case TargetType::FixedText: {
      QString out;
      DateParts d;
      // Dates are stored as texts, so any text that reads as a date is restyled when a style is
      // given. The style describes the output here, hence the 0 for reading. Numbers are kept out
      // because 20240315 would otherwise pass for a yyyymmdd date.
      if (hasStyle && !IsNumberType(v) && ParseDateInStyle(v, 0, &d) && !DateInStyle(d, style).isNull()) {
        out = DateInStyle(d, style);
      } else if (IsNumberType(v)) {
        out = NumberText(v);
      } else {
        out = Text(v);
      }
      // Cutting comes after styling, so varchar(6) with style 112 turns 2024-03-15 into '202403',
      // the year and month.
      if (type.length >= 0 && out.size() > type.length) out.truncate(type.length);
      if (type.kind == TargetType::FixedText && out.size() < type.length) out = out.leftJustified(type.length, u' ');
      return ResultText(ctx, out);
    }
    case TargetType::Integer:
    case TargetType::Bit: {
      sqlite3_int64 r = 0;
      if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        r = sqlite3_value_int64(v);
      } else if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        // Cut toward zero, not rounded: 7.8 gives 7 and -7.8 gives -7.
        r = static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v)));
      } else {
        bool ok = false;
        // The whole text must be an integer: ' 12 ' is read, '12.5' fails.
        r = Text(v).trimmed().toLongLong(&ok);
        if (!ok) {
          if (Text(v).trimmed().isEmpty()) {
            r = 0;  // the server reads an empty text as 0
          } else {
            return conversionFailed();
          }
        }
      }
      if (type.kind == TargetType::Bit) r = r != 0 ? 1 : 0;
      return sqlite3_result_int64(ctx, r);
    }
    case TargetType::Decimal: {
      Decimal d;
      if (!ToDecimal(v, &d)) {
        // An empty text counts as 0 at scale 4, the one TypeOf sets for money; at other scales it
        // fails.
        if (!IsNumberType(v) && Text(v).trimmed().isEmpty() && type.scale == 4) return sqlite3_result_int(ctx, 0);
        return conversionFailed();
      }
      // Unlike an integer target this rounds: 7.8 as numeric(10) gives the integer 8, and 2.347 as
      // numeric(10, 2) gives the double 2.35.
      return ResultDecimal(ctx, RoundDecimal(d, type.scale), type.scale == 0);
    }
    case TargetType::Float: {
      if (IsNumberType(v)) return sqlite3_result_double(ctx, sqlite3_value_double(v));
      Decimal d;
      // A text must pass ParseDecimal; sqlite3_value_double would quietly read '12abc' as 12.
      if (!ParseDecimal(Bytes(v), &d)) return conversionFailed();
      return sqlite3_result_double(ctx, DecimalToDouble(d));
    }
    case TargetType::Date: {
      DateParts d;
      // Here the style describes the input: '03/04/2024' is March 4 under 101 and April 3 without
      // a style.
      if (!ParseDateInStyle(v, style, &d)) return ResultError(ctx, QString::fromLatin1(kDateConversionError));
      // TypeOf gives all date types one kind, so only the name tells 'date' apart. Its time is
      // cleared, yet the result is still written in the full stored form.
      if (typeName.trimmed().compare(u"date", Qt::CaseInsensitive) == 0) d.hour = d.minute = d.second = d.msec = 0;
      return ResultText(ctx, FormatDate(ToDateTime(d)));
    }
    case TargetType::Unknown: break;
  }
  ResultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeName));
}

}  // namespace

void RegisterDateFunctions(sqlite3* db) {
  Scalar(db, "YEAR", 1, &FnDatePartOf<Part::Year>);
  Scalar(db, "MONTH", 1, &FnDatePartOf<Part::Month>);
  Scalar(db, "DAY", 1, &FnDatePartOf<Part::Day>);
  Scalar(db, "DATEPART", 2, &FnDatePart);
  Scalar(db, "DATEADD", 3, &FnDateAdd);
  Scalar(db, "DATEDIFF", 3, &FnDateDiff);
  // Not deterministic, because SQLite may compute a deterministic call once and reuse its result,
  // and this one reads the clock.
  Scalar(db, "GETDATE", 0, &FnGetDate, false);
  Scalar(db, "ISDATE", 1, &FnIsDate);
  // SQLite tells functions apart by argument count too, so each count is registered; FnConvert
  // looks at argc before it touches the style.
  Scalar(db, "CONVERT_", 2, &FnConvert);
  Scalar(db, "CONVERT_", 3, &FnConvert);
}

}  // namespace SqliteDialect::detail
