// Test kind: unit
#include "platform/util/Variant.h"
#include "platform/util/VbError.h"
#include "RuntimeTestSupport.h"
#include "RegionalFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the value that can hold nothing, Null, text, numbers, dates or booleans, and its passage
// to and from QVariant. Empty and Null are kept apart throughout: Empty converts to blank text or
// zero, while converting Null raises an error. Conversions follow the rules of the runtime
// functions, with ties to even and regional marks for text, so the text tests run under a fixture.
TEST(Variant, NullYVacioSeMantienenDistintos) {
  Variant empty, null = Variant::Null();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.IsEmpty());
  EXPECT_EQ(empty.ToString(), QString());
  EXPECT_EQ(empty.ToLong(), 0);
  EXPECT_EQ(ErrorOf([&] { null.ToString(); }), VbErr::InvalidUseOfNull);
  EXPECT_EQ(ErrorOf([&] { null.ToDouble(); }), VbErr::InvalidUseOfNull);
  EXPECT_EQ(ErrorOf([&] { null.ToCurrency(); }), VbErr::InvalidUseOfNull);
  // An invalid QVariant comes in as Null, and both Empty and Null go out as a null QVariant. An
  // Empty sent out and read back would therefore return as Null.
  EXPECT_TRUE(Variant::FromQVariant(QVariant()).IsNull());
  EXPECT_TRUE(empty.ToQVariant().isNull());
  EXPECT_TRUE(null.ToQVariant().isNull());
}

TEST(Variant, IgualdadComoComparaElRuntime) {
  struct Case {
    Variant a, b;
    // Null equals nothing, not even another Null, while Empty equals both "" and 0. Numbers
    // compare by value across types and true equals -1, but text never matches a number here: "1"
    // and 1 differ.
    bool equal;
  } cases[] = {
      {Variant(), Variant(""), true},
      {Variant(), Variant(0), true},
      {Variant(), Variant(), true},
      {Variant::Null(), Variant::Null(), false},
      {Variant::Null(), Variant(""), false},
      {Variant(1), Variant(1.0), true},
      {Variant("1"), Variant(1), false},
      {Variant(Currency::FromText("1.5")), Variant(1.5), true},
      {Variant(Currency::FromText("2")), Variant(2), true},
      {Variant("abc"), Variant("ABC"), false},
      {Variant(true), Variant(-1), true},
      {Variant(QDate(2024, 3, 5)), Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), true},
  };
  for (const auto& c : cases) {
    // The message goes through ToQVariant because ToString would raise on the Null cases.
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToQVariant().toString().toStdString() << " vs "
                                   << c.b.ToQVariant().toString().toStdString();
  }
}

TEST_F(SpanishRegion, ConversionesDeTexto) {
  EXPECT_DOUBLE_EQ(Variant("12,5").ToDouble(), 12.5);
  // The point groups and the comma marks decimals in this region; the result is written with a
  // point because Currency's own ToString does not follow the region.
  EXPECT_EQ(Variant("1.234,5").ToCurrency().ToString(), QStringLiteral("1234.5"));
  EXPECT_EQ(Variant("2,5").ToLong(), 2);
  EXPECT_EQ(Variant("3,5").ToLong(), 4);
  EXPECT_EQ(ErrorOf([] { Variant("abc").ToDouble(); }), VbErr::TypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant("abc").ToDate(); }), VbErr::TypeMismatch);
  EXPECT_EQ(Variant(1234.5).ToString(), QStringLiteral("1234,5"));
  EXPECT_EQ(Variant(Currency::FromText("0.25")).ToString(), QStringLiteral("0,25"));
  EXPECT_EQ(Variant("05/03/2024").ToDate(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

TEST(Variant, NumerosFechasYMarcas) {
  EXPECT_EQ(Variant(2.5).ToLong(), 2);
  EXPECT_EQ(Variant(3.5).ToLong(), 4);
  EXPECT_EQ(Variant(-2.5).ToLong(), -2);
  // True is -1, as in Visual Basic, so code that tests for 1 would miss it.
  EXPECT_EQ(Variant(true).ToLong(), -1);
  EXPECT_EQ(Variant(true).ToString(), QStringLiteral("Verdadero"));
  EXPECT_EQ(Variant(false).ToString(), QStringLiteral("Falso"));
  // Boolean words are read in Spanish and English, and numeric text counts as true when it is not
  // zero. Other text raises.
  EXPECT_FALSE(Variant("Falso").ToBool());
  EXPECT_TRUE(Variant("verdadero").ToBool());
  EXPECT_FALSE(Variant("False").ToBool());
  EXPECT_TRUE(Variant("2").ToBool());
  EXPECT_EQ(ErrorOf([] { Variant("x").ToBool(); }), VbErr::TypeMismatch);
  // A date at midnight shows no time; any other time is shown with its seconds.
  EXPECT_EQ(Variant(QDate(2024, 3, 5)).ToString(), QStringLiteral("05/03/2024"));
  EXPECT_EQ(Variant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))).ToString(), QStringLiteral("05/03/2024 14:07:00"));
  EXPECT_EQ(Variant(2.00005).ToCurrency().Raw(), 20000);
  EXPECT_EQ(Variant(QStringLiteral("x")).Type(), VarType::String);
  EXPECT_TRUE(Variant(1.5).IsNumber());
  // Looks at the stored type, not at the content, so text holding digits is not a number;
  // IsNumeric is the function that reads the text.
  EXPECT_FALSE(Variant("1").IsNumber());
}

TEST(Variant, CurrencyViajaExactoPorElPuenteDeLaBase) {
  for (const char* t : {"0.0001", "1234.5678", "-99999999.9999", "922337203685.4775", "0.1", "0.3"}) {
    SCOPED_TRACE(t);
    const Currency c = Currency::FromText(QString::fromLatin1(t));
    // The amount must come back with the same count of ten-thousandths. Values such as 0.1 and 0.3
    // have no exact binary form, so a bridge that passed doubles without rounding back could lose
    // the last digit.
    EXPECT_EQ(Variant::FromQVariant(Variant(c).ToQVariant()).ToCurrency(), c);
  }
  // A 64-bit integer from the database arrives as a Long, not as a double or a Currency.
  EXPECT_EQ(Variant::FromQVariant(QVariant(qlonglong(7))).Type(), VarType::Long);
  EXPECT_EQ(Variant::FromQVariant(QVariant(QStringLiteral("a"))).Type(), VarType::String);
  EXPECT_EQ(Variant::FromQVariant(QVariant(QDate(2024, 1, 2))).Type(), VarType::Date);
  EXPECT_EQ(Variant::FromQVariant(QVariant(true)).Type(), VarType::Boolean);
}

}  // namespace
