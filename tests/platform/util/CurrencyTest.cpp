// Test kind: unit
#include "platform/util/Currency.h"
#include "platform/util/VbError.h"
#include "RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins the money type at its edges. Amounts are held as a whole count of ten-thousandths, which
// Raw() exposes, so most cases ask which count a double, a text, a product or a quotient lands on.
// Ties go to the even count throughout. Failures are caught through ErrorOf, which turns a thrown
// VbError into its number and gives 0 when nothing is thrown. The tests share no state and can run
// in any order.
TEST(Currency, FromDoubleRedondeaAlParSobreElTextoDecimal) {
  struct Case {
    double in;
    // Expected count of ten-thousandths: 2.00015 is 20001.5 of them, a tie that goes to 20002,
    // while 2.00005 is 20000.5 and stays at 20000. The case 1.0001499999999999 lies just under its
    // tie and must still be taken as one, so rounding the exact binary value would fail here.
    std::int64_t raw;
  } cases[] = {
      {2.00005, 20000},     {2.00015, 20002},       {2.00025, 20002},     {0.00005, 0},
      {0.00015, 2},         {-2.00015, -20002},     {-0.00005, 0},        {1.23456, 12346},
      {1.23454, 12345},     {0.1 + 0.2, 3000},      {12345.67895, 123456790},
      {1.0001499999999999, 10002},  // a computed 1.00015
      {100.0, 1000000},     {-0.0, 0},
      // amounts as a database keeps them, and their neighbours one step away
      {1234.5678, 12345678}, {-98765.4321, -987654321}, {99999999999.9999, 999999999999999},
      {123456789012.3456, 1234567890123456},  {0.10000000000000002, 1000}, {1234.5677999999998, 12345678},
      // computed amounts, as a cost times a coefficient gives them
      {1234.56 * 1.0345, 12771523}, {100.0 / 3, 333333},   {-2500.75 * 0.987654, -24698757},
      {1e10 / 7, 14285714285714},   {0.07 * 3, 2100},      {98765.43 * 0.0123 / 12 * 7, 7086420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw);
  }
}

TEST(Currency, FromDoubleDesbordadoDaElErrorSeis) {
  // 1e16 would need 1e20 ten-thousandths, and a 64-bit count ends near 9.22e18.
  EXPECT_EQ(ErrorOf([] { Currency::FromDouble(1e16); }), VbErr::Overflow);
  // A whole number is no different: its ten-thousandths must fit.
  constexpr std::int64_t kMayor = INT64_MAX / Currency::Scale;
  // The division truncates, so kMayor is 922337203685477, the largest whole number whose count
  // fits. One more unit passes INT64_MAX and must raise instead of wrapping.
  EXPECT_EQ(Currency::FromInt(kMayor).Raw(), kMayor * Currency::Scale);
  EXPECT_EQ(Currency::FromInt(-kMayor).Raw(), -kMayor * Currency::Scale);
  EXPECT_EQ(ErrorOf([] { Currency::FromInt(kMayor + 1); }), VbErr::Overflow);
  EXPECT_EQ(ErrorOf([] { Currency::FromInt(-kMayor - 1); }), VbErr::Overflow);
  // NaN compares false with every limit, so a check written only as "greater than the maximum"
  // would let it through.
  EXPECT_EQ(ErrorOf([] { Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()); }), VbErr::Overflow);
}

TEST(Currency, ProductosYCocientesRedondeanAlPar) {
  auto c = [](const char* t) { return Currency::FromText(QString::fromLatin1(t)); };
  struct Case {
    const char *a, *b, *product, *quotient;
  } cases[] = {
      {"1.0001", "0.5", "0.5", "2.0002"},       // 0.50005 -> 0.5000
      {"1.0003", "0.5", "0.5002", "2.0006"},    // 0.50015 -> 0.5002
      {"-1.0003", "0.5", "-0.5002", "-2.0006"},
      {"1", "3", "3", "0.3333"},
      {"2", "3", "6", "0.6667"},
      {"0.0001", "2", "0.0002", "0"},           // 0.00005 -> 0
      {"0.0003", "2", "0.0006", "0.0002"},      // 0.00015 -> 0.0002
      {"125", "1.25", "156.25", "100"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.a) + " " + k.b);
    // The exact result is rounded once to four decimals: 1.0003 * 0.5 is 0.50015, or 5001.5
    // counts, which goes to 5002. Signs are symmetric, so the negative case gives -0.5002.
    EXPECT_EQ((c(k.a) * c(k.b)).ToString(), QString::fromLatin1(k.product));
    EXPECT_EQ((c(k.a) / c(k.b)).ToString(), QString::fromLatin1(k.quotient));
  }
  EXPECT_EQ(ErrorOf([&] { c("1") / Currency(); }), VbErr::DivisionByZero);
  // The sum is one count past the top of the range; it has to raise, since signed overflow in C++
  // is undefined.
  EXPECT_EQ(ErrorOf([] { Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1); }), VbErr::Overflow);
}

TEST(Currency, RoundPorCalculoVaAlPar) {
  struct Case {
    const char* in;
    // Decimals to keep. Only exact ties go to even: 0.125 gives 0.12, but 0.1251 is already past
    // the tie and gives 0.13. Four decimals is the full precision, so 7.77 comes back unchanged.
    int decimals;
    const char* out;
  } cases[] = {
      {"2.5", 0, "2"},      {"3.5", 0, "4"},      {"-2.5", 0, "-2"},    {"-3.5", 0, "-4"},
      {"0.125", 2, "0.12"}, {"0.375", 2, "0.38"}, {"0.625", 2, "0.62"}, {"0.1251", 2, "0.13"},
      {"1.2345", 3, "1.234"}, {"1.2355", 3, "1.236"}, {"7.77", 4, "7.77"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.in);
    EXPECT_EQ(Currency::FromText(QString::fromLatin1(k.in)).Round(k.decimals).ToString(), QString::fromLatin1(k.out));
  }
}

TEST(Currency, TextForms) {
  struct Case {
    const char* in;
    bool ok;
    std::int64_t raw;
    // Text written back in plain form, with a point and no trailing zeros. Either mark alone is
    // read as the decimal mark, both together are refused, and empty text is a valid zero while a
    // lone "-" is not.
    const char* back;
  } cases[] = {
      {"1234.5", true, 12345000, "1234.5"}, {"-0,25", true, -2500, "-0.25"}, {"", true, 0, "0"},
      {" 7 ", true, 70000, "7"},           {"0.0001", true, 1, "0.0001"},  {"1.23456", true, 12346, "1.2346"},
      {"1.234,50", false, 0, "0"},         {"abc", false, 0, "0"},         {"1e5", false, 0, "0"},
      {"-", false, 0, "0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.in);
    // Starts as the opposite of the expected answer, so a Parse that forgot to write the flag
    // would fail the check.
    bool ok = !k.ok;
    Currency c = Currency::Parse(QString::fromLatin1(k.in), &ok);
    EXPECT_EQ(ok, k.ok);
    EXPECT_EQ(c.Raw(), k.raw);
    EXPECT_EQ(c.ToString(), QString::fromLatin1(k.back));
  }
  // FromText raises on the kind of text for which Parse only clears its flag.
  EXPECT_EQ(ErrorOf([] { Currency::FromText(QStringLiteral("x")); }), VbErr::TypeMismatch);
  // INT64_MIN has no positive counterpart in 64 bits, so writing it by negating the count first
  // would overflow.
  EXPECT_EQ(Currency::FromRaw(INT64_MIN).ToString(), QStringLiteral("-922337203685477.5808"));
}

}  // namespace
