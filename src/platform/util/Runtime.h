#pragma once
// The language runtime's conversions and text functions, as free functions in the
// namespace vbrt (Val, Str, CStr, IsNumeric, CLng, Round, Format, StrComp, UCase,
// Trim, Left/Right/Mid, IsDate, CDate, ...). They behave as the runtime does where
// the program relies on it, and never fail on out-of-range positions.
//
// Regional number format: the decimal and thousands separators come from one place,
// DecimalSeparator()/ThousandsSeparator(), taken from the system locale unless a
// caller (a test, or the start-up code) fixes them with SetRegionalSeparators.
// Format pictures use '.' and ',' with their invariant meaning (decimal point,
// digit grouping) and write the regional separators; reading back
// (Utilidades::TextoAImporte, ParseRegional) accepts what Format writes.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace vbrt {

// --- Regional settings -----------------------------------------------------------
QChar DecimalSeparator();
QChar ThousandsSeparator();
// Fixes both separators (for instance ',' and '.' for a Spanish setting).
void SetRegionalSeparators(QChar decimal, QChar thousands);
// Back to the system locale's separators.
void ResetRegionalSeparators();

// --- Numbers -----------------------------------------------------------------------
// Leading number of a text: after leading blanks, an optional sign, digits, and
// optionally a point and digits; reading stops at the first other character. A text
// that begins with no number reads as 0. The point is always the decimal mark.
double Val(const QString& text);

// The runtime's Str: invariant '.', a leading blank for a non-negative number, "-"
// for a negative one; no leading zero before the point (" .5", "-.25").
QString Str(double value);
QString Str(std::int64_t value);

// The runtime's CStr of a number: regional decimal separator, no grouping, up to 15
// significant digits, "E+n" notation beyond 1E15 and below 1E-15.
QString CStr(double value);
QString CStr(Currency value);

// A number written in the regional format: blanks around, an optional leading or
// trailing sign, digits with thousands separators, the decimal separator and
// decimals. A text without the regional decimal separator whose one other separator
// is not a valid digit grouping ("1.00" under a decimal comma) reads that separator
// as the decimal point, so the fixed texts the program writes with a point read
// back right under any setting. nullopt when the text is not a number.
std::optional<Currency> ParseRegionalCurrency(const QString& text);  // rounds to 4 decimals, half even
std::optional<double> ParseRegionalDouble(const QString& text);

// True when the text reads as a number in the regional format (as above).
bool IsNumeric(const QString& text);
// Numbers and Empty yes (as the runtime), Null and dates no, text as above.
bool IsNumeric(const Variant& value);

// Rounding to whole numbers half to even, as CLng/CInt. VbError 6 beyond the range.
std::int32_t CLng(double value);
std::int16_t CInt(double value);

// Rounds by computation to n decimals (0..15): an exact half (decided on the decimal
// text of the value) goes to the even digit.
double Round(double value, int decimals = 0);
inline Currency Round(Currency value, int decimals = 0) { return value.Round(decimals); }

// Fix and Int: truncation towards zero and the floor.
double Fix(double value);
double Int(double value);

// --- Format ------------------------------------------------------------------------
// Numeric pictures: '0' forced digit, '#' optional digit, '.' decimal point, ','
// digit grouping (between digit places) or thousands scaling (right before the point
// or at the end), '%' percent; up to three sections "positive;negative;zero"; any
// other character is written as it stands, "\x" and "..." quote literals. An exact
// half rounds away from zero. Named formats: "General Number", "Fixed", "Standard",
// "Percent". An empty picture gives CStr.
QString Format(double value, const QString& picture);
QString Format(Currency value, const QString& picture);
// Date pictures (letter case ignored): d dd, m mm, yy yyyy, h hh, n nn, s ss, with
// "m"/"mm" right after an hour (or before seconds) meaning minutes; '/' and ':' as
// written; "ddd", "mmm", "dddd", "mmmm" give Spanish names; "ddddd" is the short date
// (dd/mm/yyyy, as the named "Short Date").
QString Format(const QDateTime& value, const QString& picture);
QString Format(const QDate& value, const QString& picture);
// A Variant is formatted by its kind: dates as dates, numbers and numeric text as
// numbers, other text unchanged; Null and Empty give "".
QString Format(const Variant& value, const QString& picture);

// --- Text --------------------------------------------------------------------------
// Text comparison: -1, 0, 1. textCompare ignores letter case (Ñ and accented
// capitals included), as vbTextCompare; otherwise binary.
int StrComp(const QString& a, const QString& b, bool textCompare = true);
inline bool TextoIgual(const QString& a, const QString& b) { return StrComp(a, b, true) == 0; }

QString UCase(const QString& text);
QString LCase(const QString& text);
// Remove blanks (spaces) only, never tabs or line ends.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// Safe: a length beyond the text gives the whole text; a negative length gives "".
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
// start is 1-based; length -1 means to the end. A start beyond the text gives "".
QString Mid(const QString& text, int start, int length = -1);
// 1-based position of what in text from start, 0 when absent.
int InStr(int start, const QString& text, const QString& what, bool textCompare = false);
inline int InStr(const QString& text, const QString& what) { return InStr(1, text, what); }
QString Space(int count);

// --- Dates -------------------------------------------------------------------------
// Day/month/year with '/', '-' or '.' ("5/3/2024", "05-03-24"), or ISO year first
// ("2024-03-05", 'T' or a blank before the time), each optionally followed by a
// time "hh:mm[:ss]". Two-digit years 00..29 are 20xx, 30..99 19xx.
bool IsDate(const QString& text);
// Same forms; VbError 13 when the text is not a date. A date without time is at 00:00.
QDateTime CDate(const QString& text);
// Parse without throwing.
std::optional<QDateTime> ParseDate(const QString& text);
// The runtime's DateSerial: months and days out of range carry over (month 13 is
// January of the next year, day 0 is the last day of the previous month).
QDate DateSerial(int year, int month, int day);

// The date serial of the runtime: days since 30/12/1899, the time as the fraction.
double DateToSerial(const QDateTime& value);
QDateTime SerialToDate(double serial);

}  // namespace vbrt
