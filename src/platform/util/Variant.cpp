/*
 * Converts a value between the types a Variant can hold, and compares two of them, by branching on
 * type_ and reading the field that goes with that type. int_ serves several types: whole numbers,
 * flags as -1 or 0, and the scaled raw integer of a Currency, which has to pass through
 * Currency::FromRaw before it is read as an amount. The numeric conversions take text in one
 * order: the regional number parsers first, the true/false words next, a type mismatch last.
 * ToQVariant and FromQVariant carry values to and from Qt.
 */
#include "platform/util/Variant.h"

#include "platform/util/Runtime.h"
#include "platform/util/VbError.h"

#include <cmath>
#include <limits>

namespace {

// Marked noreturn, as is ThrowTypeMismatch, because the switch cases below end in a call to it
// with no break: a version that returned would fall into the next case.
[[noreturn]] void ThrowNull() {
  throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}
[[noreturn]] void ThrowTypeMismatch() {
  throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
}

// The outcome is in *ok, since false is also a valid reading. The words are accepted in Spanish
// and English in any letter case, and a number counts as true unless it is zero: "2" gives true,
// "0" gives false, "abc" clears *ok.
bool TextToBool(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  *ok = true;
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
      t.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
      t.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0)
    return false;
  if (auto d = vbrt::ParseRegionalDouble(t)) return *d != 0.0;
  *ok = false;
  return false;
}

}  // namespace

bool Variant::IsNumber() const {
  switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
      return true;
    default:
      return false;
  }
}

QString Variant::ToString() const {
  switch (type_) {
    case VarType::Empty:
      return QString();
    case VarType::Null:
      ThrowNull();
    case VarType::Integer:
    case VarType::Long:
      return QString::number(int_);
    case VarType::Double:
      return vbrt::CStr(double_);
    case VarType::Currency:
      return vbrt::CStr(Currency::FromRaw(int_));
    case VarType::Date:
      // A time of exactly midnight is taken as no time, so only the day is written. In the format
      // text the minutes are "nn", because "mm" is the month.
      return date_.time() == QTime(0, 0) ? vbrt::Format(date_, QStringLiteral("dd/mm/yyyy"))
                                          : vbrt::Format(date_, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    case VarType::String:
      return text_;
    case VarType::Boolean:
      return int_ ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
  }
  return QString();
}

std::int64_t Variant::ToLong() const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::Null:
      ThrowNull();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
      return int_;
    case VarType::Currency:
      // Rounding comes before the division, which alone would cut the decimals: 3.7 is raw 37000,
      // rounds to 40000 and gives 4. An exact half goes to the even number, so 2.5 gives 2.
      return Currency::FromRaw(int_).Round(0).Raw() / Currency::Scale;
    case VarType::String: {
      // The Currency reading goes first because it is exact; the Double reading serves only
      // numbers that one refuses, such as those too large for it. The flag words come last and
      // give -1 or 0, as a stored Boolean does.
      auto c = vbrt::ParseRegionalCurrency(text_);
      if (c) return c->Round(0).Raw() / Currency::Scale;
      if (auto d = vbrt::ParseRegionalDouble(text_)) {
        if (std::fabs(*d) > 9.2e18) throw VbError(VbErr::Overflow, QStringLiteral("Overflow"));
        return static_cast<std::int64_t>(vbrt::Round(*d, 0));
      }
      bool ok = false;
      bool b = TextToBool(text_, &ok);
      if (ok) return b ? -1 : 0;
      ThrowTypeMismatch();
    }
    case VarType::Double:
    case VarType::Date: {
      const double d = ToDouble();
      // The limit lies just under the largest 64-bit integer (about 9.22e18). Casting a larger
      // value, an infinity or a NaN to an integer is undefined in C++, so they raise Overflow
      // first. A date gets here as its serial, and its time takes part in the rounding: 05/03/2024
      // 18:00 is 45356.75 and gives 45357.
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw VbError(VbErr::Overflow, QStringLiteral("Overflow"));
      return static_cast<std::int64_t>(vbrt::Round(d, 0));
    }
  }
  return 0;
}

double Variant::ToDouble() const {
  switch (type_) {
    case VarType::Empty:
      return 0.0;
    case VarType::Null:
      ThrowNull();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
      return static_cast<double>(int_);
    case VarType::Double:
      return double_;
    case VarType::Currency:
      return Currency::FromRaw(int_).ToDouble();
    case VarType::Date:
      return vbrt::DateToSerial(date_);
    case VarType::String: {
      if (auto d = vbrt::ParseRegionalDouble(text_)) return *d;
      bool ok = false;
      bool b = TextToBool(text_, &ok);
      if (ok) return b ? -1.0 : 0.0;
      ThrowTypeMismatch();
    }
  }
  return 0.0;
}

Currency Variant::ToCurrency() const {
  switch (type_) {
    case VarType::Empty:
      return Currency();
    case VarType::Null:
      ThrowNull();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
      // Currency keeps the number multiplied by its scale in 64 bits, so the range is tested by
      // dividing the limits; multiplying first could overflow before the test. With four decimals
      // the largest whole number accepted is 922337203685477.
      if (int_ > std::numeric_limits<std::int64_t>::max() / Currency::Scale ||
          int_ < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
        throw VbError(VbErr::Overflow, QStringLiteral("Overflow"));
      return Currency::FromInt(int_);
    case VarType::Currency:
      return Currency::FromRaw(int_);
    case VarType::Double:
      return Currency::FromDouble(double_);
    case VarType::Date:
      return Currency::FromDouble(vbrt::DateToSerial(date_));
    case VarType::String: {
      if (auto c = vbrt::ParseRegionalCurrency(text_)) return *c;
      // Text that reads as a Double but not as a Currency is a number out of range, so it raises
      // Overflow; the type mismatch is kept for text that is no number at all.
      if (vbrt::ParseRegionalDouble(text_)) throw VbError(VbErr::Overflow, QStringLiteral("Overflow"));
      bool ok = false;
      bool b = TextToBool(text_, &ok);
      if (ok) return Currency::FromInt(b ? -1 : 0);
      ThrowTypeMismatch();
    }
  }
  return Currency();
}

QDateTime Variant::ToDate() const {
  switch (type_) {
    case VarType::Null:
      ThrowNull();
    case VarType::Date:
      return date_;
    case VarType::String: {
      // The date reading is tried before the number reading, which takes the text as a day serial.
      // The flag words are not accepted here, unlike in the numeric conversions.
      if (auto d = vbrt::ParseDate(text_)) return *d;
      if (auto n = vbrt::ParseRegionalDouble(text_)) return vbrt::SerialToDate(*n);
      ThrowTypeMismatch();
    }
    // Numbers, flags and Empty are taken as day serials; Empty counts as serial 0.
    default:
      return vbrt::SerialToDate(ToDouble());
  }
}

bool Variant::ToBool() const {
  switch (type_) {
    case VarType::Empty:
      return false;
    case VarType::Null:
      ThrowNull();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
    case VarType::Currency:
      // A Currency can be tested on its raw integer without unscaling: 0.0001 is raw 1, so it is
      // true.
      return int_ != 0;
    case VarType::Double:
      return double_ != 0.0;
    case VarType::Date:
      return vbrt::DateToSerial(date_) != 0.0;
    case VarType::String: {
      bool ok = false;
      bool b = TextToBool(text_, &ok);
      if (!ok) ThrowTypeMismatch();
      return b;
    }
  }
  return false;
}

QVariant Variant::ToQVariant() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return QVariant();
    case VarType::Integer:
    case VarType::Long:
      return QVariant(static_cast<qlonglong>(int_));
    case VarType::Double:
      return QVariant(double_);
    case VarType::Currency:
      // Exact on the way back: Currency::FromDouble restores the four decimals.
      return QVariant(Currency::FromRaw(int_).ToDouble());
    case VarType::Date:
      return QVariant(date_);
    case VarType::String:
      return QVariant(text_);
    case VarType::Boolean:
      return QVariant(int_ != 0);
  }
  return QVariant();
}

// The stored type may differ after a round trip through ToQVariant: an Empty comes back as Null,
// an Integer as Long and a Currency as Double. Qt types without a case of their own are kept as
// text.
Variant Variant::FromQVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Null();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return Variant(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return Variant(v.toDouble());
    case QMetaType::QDate:
      return Variant(v.toDate());
    case QMetaType::QDateTime:
      return Variant(v.toDateTime());
    case QMetaType::QTime:
      // A time alone is placed on 30/12/1899, day zero of the runtime's date serials, so its
      // serial is just the fraction of the day: 12:00 is 0.5.
      return Variant(QDateTime(QDate(1899, 12, 30), v.toTime()));
    case QMetaType::QByteArray:
      return Variant(QString::fromUtf8(v.toByteArray()));
    default:
      return Variant(v.toString());
  }
}

// The order of the tests matters: Null is settled first, so even two Nulls differ, then Empty,
// then text. Text never equals a number or a date, whatever it says: "5" and 5 differ.
bool Variant::operator==(const Variant& other) const {
  if (IsNull() || other.IsNull()) return false;
  const Variant& a = *this;
  const Variant& b = other;
  auto isText = [](const Variant& v) { return v.type_ == VarType::String; };
  auto isNumLike = [](const Variant& v) { return v.IsNumber() || v.type_ == VarType::Date; };
  if (a.IsEmpty() && b.IsEmpty()) return true;
  if (a.IsEmpty()) return isText(b) ? b.text_.isEmpty() : b.ToDouble() == 0.0;
  if (b.IsEmpty()) return isText(a) ? a.text_.isEmpty() : a.ToDouble() == 0.0;
  if (isText(a) && isText(b)) return a.text_ == b.text_;
  if (isText(a) || isText(b)) return false;
  if (isNumLike(a) && isNumLike(b)) {
    if (a.type_ == VarType::Date && b.type_ == VarType::Date) return a.date_ == b.date_;
    auto whole = [](const Variant& v) {
      return v.type_ == VarType::Long || v.type_ == VarType::Integer || v.type_ == VarType::Boolean;
    };
    // Whole numbers are compared as integers because a Double cannot tell neighbours apart above
    // 2^53; amounts are compared as Currency for the same exactness. Only a pair with a Double, or
    // a date against a number, is compared as Double.
    if (whole(a) && whole(b)) return a.int_ == b.int_;
    auto exact = [&](const Variant& v) { return whole(v) || v.type_ == VarType::Currency; };
    if (exact(a) && exact(b)) {
      try {
        return a.ToCurrency() == b.ToCurrency();
      } catch (const VbError&) {
        return false;  // a whole number beyond the Currency range equals no amount
      }
    }
    return a.ToDouble() == b.ToDouble();
  }
  return false;
}
