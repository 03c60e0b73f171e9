// Test kind: unit
#include "platform/util/Runtime.h"
#include "platform/util/VbError.h"
#include "RuntimeTestSupport.h"
#include "RegionalFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vbrt;

// Checks the Visual Basic style functions for reading and writing numbers, rounding, picture
// formats, dates and text. The decimal and grouping marks are process-wide settings that these
// functions read, so a test that depends on them sets them first, through a fixture or directly.
// Two rounding rules live side by side and must not be merged: CLng, CInt and Round send ties to
// the even digit, while Format sends them away from zero. Errors are compared by number through
// ErrorOf.
TEST(Runtime, ValLeeElNumeroDelPrincipio) {
  struct Case {
    const char* in;
    // Val reads as far as the text still makes a number and ignores the rest. Only the point is a
    // decimal mark, so "12,5" gives 12, and "1e5" gives 1 because exponents are not read. A sign
    // must touch its digits: "- 5" gives 0.
    double out;
  } cases[] = {
      {"  -12.5abc", -12.5}, {"12,5", 12},  {"abc", 0},   {"", 0},     {".5", 0.5},  {"+3", 3},
      {"1.2.3", 1.2},        {"- 5", 0},    {"  007", 7}, {"1e5", 1},  {"-1", -1},   {"5.", 5},
      {"2024/03", 2024},     {"03/2024", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(Val(U(c.in)), c.out);
  }
}

TEST_F(SpanishRegion, StrEsInvarianteYCStrEsRegional) {
  struct Case {
    double in;
    // Str keeps a leading space where a minus would go, drops the zero before the mark and writes
    // a point even in this region. CStr uses the regional mark and keeps the zero, so 0.5 becomes
    // " .5" and "0,5". Both hide binary noise: 0.1 + 0.2 is written as 3 tenths.
    const char *str, *cstr;
  } cases[] = {
      {5, " 5", "5"},           {-5, "-5", "-5"},         {0.5, " .5", "0,5"}, {-0.25, "-.25", "-0,25"},
      {1234.5, " 1234.5", "1234,5"}, {0, " 0", "0"}, {0.1 + 0.2, " .3", "0,3"}, {1e15, " 1E+15", "1E+15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Str(c.in), U(c.str));
    EXPECT_EQ(CStr(c.in), U(c.cstr));
  }
  // The braces pick the 64-bit integer type explicitly, covering whole numbers apart from the
  // doubles above.
  EXPECT_EQ(Str(std::int64_t{42}), U(" 42"));
  EXPECT_EQ(CStr(Currency::FromText(QStringLiteral("12.50"))), U("12,5"));
}

TEST(Runtime, IsNumericSigueElFormatoRegional) {
  struct Case {
    const char* in;
    // Grouping is checked loosely when a single mark is present: "1,5" passes even where the comma
    // groups. "1,2,3" fails both ways, and a trailing minus is accepted.
    bool point, comma;  // under a decimal point / under a decimal comma
  } cases[] = {
      {"12", true, true},          {"-12.5", true, true},     {"1,234.5", true, false},
      {"1.234,5", false, true},    {"12abc", false, false},   {"", false, false},
      {" ", false, false},         {"1,5", true, true},       {"1,2,3", false, false},
      {"-", false, false},         {"5-", true, true},        {".", false, false},
      {"1.2.3", false, false},     {"10x", false, false},     {" 1.234.567 ", false, true},
      {"1,234,567", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    SetRegionalSeparators(u'.', u',');
    EXPECT_EQ(IsNumeric(U(c.in)), c.point);
    SetRegionalSeparators(u',', u'.');
    EXPECT_EQ(IsNumeric(U(c.in)), c.comma);
  }
  // The loop leaves the decimal comma set, and later tests without a fixture would inherit it.
  ResetRegionalSeparators();
  // An empty Variant counts as numeric, since it converts to 0, but Null does not.
  EXPECT_TRUE(IsNumeric(Variant()));
  EXPECT_FALSE(IsNumeric(Variant::Null()));
  EXPECT_TRUE(IsNumeric(Variant(3.5)));
}

TEST(Runtime, CLngRedondeaAlParDentroDelRango) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.51, 3}, {0.5, 0}, {1.5, 2}, {2147483647.4, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Rounding comes before the range check, so 2147483647.4 still fits as 2147483647.
    EXPECT_EQ(CLng(c.in), c.out);
  }
  EXPECT_EQ(ErrorOf([] { CLng(2147483648.0); }), VbErr::Overflow);
  // Rounds to 32768, one past the 16-bit range, whereas -32768.4 rounds to -32768, which is still
  // the lowest valid value.
  EXPECT_EQ(ErrorOf([] { CInt(32767.6); }), VbErr::Overflow);
  EXPECT_EQ(CInt(-32768.4), -32768);
}

TEST(Runtime, RoundPorCalculoRedondeaAlParSobreElValorDecimal) {
  struct Case {
    double in;
    int decimals;
    // The tie is judged on the decimal digits, not on the inexact binary value: 2.345 goes to 2.34
    // and 2.355 to 2.36. That is also why 1.15 * 100, which is not exactly 115 as a double, must
    // still give 115.
    double out;
  } cases[] = {
      {2.5, 0, 2},       {3.5, 0, 4},       {-2.5, 0, -2},      {0.125, 2, 0.12},  {0.375, 2, 0.38},
      {0.625, 2, 0.62},  {2.345, 2, 2.34},  {2.355, 2, 2.36},   {1.005, 2, 1.0},   {-0.125, 2, -0.12},
      {1.15 * 100, 0, 115}, {123.456, 4, 123.456}, {0.00005, 4, 0}, {0.00015, 4, 0.0002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(Round(c.in, c.decimals), c.out);
  }
}

// Row shared by the two number-format tests; pictures are written the same way whatever the
// region.
struct FormatCase {
  double in;
  const char *picture, *out;
};

TEST_F(EnglishRegion, LosFormatosRedondeanLaMitadLejosDelCero) {
  // Ties go away from zero, so 0.125 gives 0.13 where Round gives 0.12. A "#" shows nothing for a
  // missing digit, so a picture made only of them turns 0, and 0.4 once rounded, into empty text.
  // A "0" sets a minimum width and never cuts: 12345678 survives seven zeros. A value that rounds
  // to zero loses its minus. A closing comma divides by a thousand: 1234567 becomes 1234.567 and
  // shows as 1,235.
  FormatCase cases[] = {
      {2.345, "########0.00", "2.35"},      {-2.345, "########0.00", "-2.35"},
      {0, "########0.00", "0.00"},          {0.125, "########0.00", "0.13"},
      {1.005, "0.00", "1.01"},              {1234567.891, "#,##0.00", "1,234,567.89"},
      {0, "###,###,###,###", ""},           {1234567.5, "###,###,###,###", "1,234,568"},
      {-1234.5, "###,###,###,###", "-1,235"}, {0.4, "###,###,###,###", ""},
      {999.5, "###,###,###,###", "1,000"},  {7, "00", "07"},
      {123, "00", "123"},                   {0.5, "#.00", ".50"},
      {1.5, "0.0#", "1.5"},                 {1.256, "0.0#", "1.26"},
      {-0.4, "#,##0", "0"},                 {5, "0.0", "5.0"},
      {5, "########0.0", "5.0"},            {0.256, "0.0%", "25.6%"},
      {1234, "#,##0;(#,##0)", "1,234"},     {-1234, "#,##0;(#,##0)", "(1,234)"},
      {0, "#,##0;(#,##0);\"cero\"", "cero"}, {1234567, "#,##0,", "1,235"},
      {12.5, "$ #,##0.00", "$ 12.50"},      {1234.5, "Standard", "1,234.50"},
      {1234.5, "Fixed", "1234.50"},         {1234.5, "", "1234.5"},
      {-1234.5, "", "-1234.5"},             {-0.5, "General Number", "-0.5"},
      // Zero-padded numbers of entries, branches and vouchers.
      {3, "0000", "0003"},                  {0, "0000", "0000"},
      {-5, "0000", "-0005"},                {2.5, "0000", "0003"},
      {125, "0000000", "0000125"},          {12345678, "0000000", "12345678"},
      {1234, "00000000", "00001234"},       {7, "000000", "000007"},
      {1.005, "#######0.00", "1.01"},       {-0.004, "#######0.00", "0.00"},
      {0.125, "0.00", "0.13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.in));
    EXPECT_EQ(Format(c.in, U(c.picture)), U(c.out));
  }
}

TEST_F(SpanishRegion, FormatEscribeLosSeparadoresRegionales) {
  // In the picture the comma groups and the point marks decimals; only the output takes the
  // regional marks. Swapping them in the picture as well would change its meaning.
  FormatCase cases[] = {
      {1234.6, "###,###,###,###", "1.235"}, {2.5, "###,###,###,###", "3"},
      {-1234567, "###,###,###,###", "-1.234.567"}, {1234.5, "########0.00", "1234,50"},
      {-0.125, "########0.00", "-0,13"},   {1234.5, "#,##0.00", "1.234,50"},
      {0.05, "########0.0", "0,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.in));
    EXPECT_EQ(Format(c.in, U(c.picture)), U(c.out));
  }
  // Currency follows the same away-from-zero rule here, giving 2,35, although its own Round would
  // give 2,34.
  EXPECT_EQ(Format(Currency::FromText(QStringLiteral("2.345")), U("0.00")), U("2,35"));
  // Text is first read as a number with the regional marks, then written with the picture.
  EXPECT_EQ(Format(Variant(QStringLiteral("1.234,5")), U("#,##0.00")), U("1.234,50"));
  // Null formats as empty text instead of raising.
  EXPECT_EQ(Format(Variant::Null(), U("0.00")), QString());
}

TEST(Runtime, FormatDates) {
  // Day, month, hour, minute and second all differ, so a swapped field shows up in the output.
  const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
  struct Case {
    // "mm" is the month unless it follows the hours or precedes the seconds: "mm/yyyy" gives 03,
    // but "hh:mm" and "mm:ss" give 07. "nn" stands for minutes, letter case does not matter, and
    // day and month names come out in Spanish.
    const char *picture, *out;
  } cases[] = {
      {"dd/mm/yy hh:mm", "05/03/24 14:07"}, {"dd/mm/yyyy", "05/03/2024"}, {"hh:mm", "14:07"},
      {"mm/yyyy", "03/2024"},               {"MM/YYYY", "03/2024"},       {"yyyymmdd", "20240305"},
      {"d/m/yyyy", "5/3/2024"},             {"dd mmmm yyyy", "05 marzo 2024"},
      {"hh:nn:ss", "14:07:09"},             {"dddd", "martes"},           {"mm:ss", "07:09"},
      {"dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
      {"DD/MM/YYYY", "05/03/2024"},         {"dd/mm/yy", "05/03/24"},     {"ddddd", "05/03/2024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Format(t, U(c.picture)), U(c.out));
  }
  EXPECT_EQ(Format(Variant(QStringLiteral("05/03/2024")), U("yyyymmdd")), U("20240305"));
}

TEST(Runtime, FechasDesdeTexto) {
  struct Case {
    const char* in;
    // Whether the text is a date. Day comes first unless the year leads, two-digit years up to 29
    // fall in 2000 and from 30 in 1900, and both separators must be the same. Impossible days such
    // as 31/02 are refused, not carried into the next month.
    bool ok;
    QDateTime out;
  } cases[] = {
      {"05/03/2024", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"5/3/24", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"01/01/29", true, QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
      {"01/01/30", true, QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
      {"05-03-2024", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"2024-03-05", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"05/03/2024 14:07", true, QDateTime(QDate(2024, 3, 5), QTime(14, 7))},
      {"2024-03-05T14:07:09", true, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
      {"29/02/2024", true, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {"29/02/2023", false, {}}, {"31/02/2024", false, {}}, {"13/13/2024", false, {}},
      {"abc", false, {}},        {"", false, {}},           {"05/03-2024", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(IsDate(U(c.in)), c.ok);
    if (c.ok) {
      EXPECT_EQ(CDate(U(c.in)), c.out);
    } else {
      // CDate must raise exactly where IsDate says no, so callers can use IsDate as a guard.
      EXPECT_EQ(ErrorOf([&] { CDate(U(c.in)); }), VbErr::TypeMismatch);
    }
  }
}

TEST(Runtime, DateSerialArrastraElExcedente) {
  EXPECT_EQ(DateSerial(2024, 13, 1), QDate(2025, 1, 1));
  // Day 0 is the day before the first, a way to get the last day of the previous month; leap years
  // count.
  EXPECT_EQ(DateSerial(2024, 3, 0), QDate(2024, 2, 29));
  EXPECT_EQ(DateSerial(2024, 0, 1), QDate(2023, 12, 1));
  EXPECT_EQ(DateSerial(2024, -1, 1), QDate(2023, 11, 1));
  // Month 25 is two years and one month on, hence January 2026.
  EXPECT_EQ(DateSerial(2024, 25, 31), QDate(2026, 1, 31));
  // Serials count days from 30 December 1899, so 1 January 1900 is 2, and noon adds one half.
  EXPECT_DOUBLE_EQ(DateToSerial(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
  EXPECT_EQ(SerialToDate(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
}

TEST(Runtime, TextComparisonIgnoresLetterCase) {
  struct Case {
    const char *a, *b;
    // Expected sign without and with regard to letter case. The binary form compares character
    // codes: "a" (97) sorts after "B" (66), giving 1, while the text form puts it before.
    int text, binary;
  } cases[] = {
      {"Ñandú", "ÑANDÚ", 0, 1}, {"ñ", "Ñ", 0, 1}, {"a", "B", -1, 1}, {"b", "A", 1, 1},
      {"abc", "abc", 0, 0},    {"", "a", -1, -1}, {"Árbol", "árbol", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(StrComp(U(c.a), U(c.b)), c.text);
    EXPECT_EQ(StrComp(U(c.a), U(c.b), false), c.binary);
  }
  // The capital of ÿ lies outside Latin-1, so a conversion limited to that range would miss it.
  EXPECT_EQ(UCase(U("ñandú ÿ")), U("ÑANDÚ Ÿ"));
  EXPECT_EQ(LCase(U("ÑANDÚ")), U("ñandú"));
}

TEST(Runtime, LasFuncionesDeTextoSonSeguras) {
  // Only spaces are trimmed; the tab stays, as do the line breaks in the case further down.
  EXPECT_EQ(Trim(U("  a b \t ")), U("a b \t"));
  EXPECT_EQ(LTrim(U("  a ")), U("a "));
  EXPECT_EQ(RTrim(U("  a ")), U("  a"));
  EXPECT_EQ(Trim(U("\na\n")), U("\na\n"));
  EXPECT_EQ(Left(U("abc"), 5), U("abc"));
  // Lengths and positions out of range are clipped or give empty text; none of these calls raises.
  EXPECT_EQ(Left(U("abc"), -1), QString());
  EXPECT_EQ(Right(U("abc"), 2), U("bc"));
  EXPECT_EQ(Right(U("abc"), 9), U("abc"));
  // Positions start at 1, so 3 is the "c".
  EXPECT_EQ(Mid(U("abcdef"), 3, 2), U("cd"));
  EXPECT_EQ(Mid(U("abcdef"), 3), U("cdef"));
  EXPECT_EQ(Mid(U("abc"), 5), QString());
  EXPECT_EQ(Mid(U("abc"), 2, 99), U("bc"));
  EXPECT_EQ(InStr(U("abcabc"), U("c")), 3);
  // The search starts at position 4, but the answer still counts from the beginning of the text.
  EXPECT_EQ(InStr(4, U("abcabc"), U("c")), 6);
  EXPECT_EQ(InStr(1, U("abc"), U("B"), true), 2);
  EXPECT_EQ(InStr(U("abc"), U("x")), 0);
  EXPECT_EQ(Space(3), U("   "));
}

}  // namespace
