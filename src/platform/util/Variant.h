#pragma once
// The runtime's Variant: Empty (never assigned) and Null (no value, as a database
// gives it) are kept apart from text, numbers, Currency, dates and flags, because
// the program tests them apart (NoNulo, IsNull, IsEmpty).
#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

// Numbers follow the runtime's VarType codes.
enum class VarType : int {
  Empty = 0,
  Null = 1,
  Integer = 2,   // 16-bit in the runtime; stored here like Long
  Long = 3,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Boolean = 11,
};

class Variant {
 public:
  Variant() = default;                       // Empty
  static Variant Null() { Variant v; v.type_ = VarType::Null; return v; }
  Variant(const QString& s) : type_(VarType::String), text_(s) {}
  Variant(const char* s) : type_(VarType::String), text_(QString::fromUtf8(s)) {}
  Variant(int i) : type_(VarType::Long), int_(i) {}
  Variant(long i) : type_(VarType::Long), int_(i) {}
  Variant(long long i) : type_(VarType::Long), int_(i) {}
  Variant(double d) : type_(VarType::Double), double_(d) {}
  Variant(Currency c) : type_(VarType::Currency), int_(c.Raw()) {}
  Variant(bool b) : type_(VarType::Boolean), int_(b ? -1 : 0) {}
  Variant(const QDateTime& d) : type_(VarType::Date), date_(d) {}
  Variant(const QDate& d) : type_(VarType::Date), date_(d.startOfDay()) {}

  VarType Type() const { return type_; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNumber() const;  // Integer, Long, Double, Currency, Boolean

  // Conversions as the runtime makes them (CStr, CLng, CDbl, CCur, CDate, CBool).
  // Null raises VbError 94 ("Invalid use of Null"); text that does not convert
  // raises VbError 13 (type mismatch).
  QString ToString() const;      // Empty gives ""; Boolean "Verdadero"/"Falso"; dates dd/mm/yyyy [hh:mm:ss]
  std::int64_t ToLong() const;   // rounds half to even, as CLng
  double ToDouble() const;
  Currency ToCurrency() const;
  QDateTime ToDate() const;      // text read as dd/mm/yyyy [hh:mm[:ss]] or ISO yyyy-mm-dd
  bool ToBool() const;           // numbers: non-zero is true; text "True"/"False"/"Verdadero"/"Falso" or a number

  // Bridges to Qt: the database layer reads and writes QVariant.
  QVariant ToQVariant() const;   // Empty and Null both become a null QVariant
  static Variant FromQVariant(const QVariant& v);  // a null QVariant becomes Null

  // Equality as the runtime compares two Variants with "=": numbers by value,
  // text exactly; Null is equal to nothing (false); Empty equals "" and 0.
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }

 private:
  VarType type_ = VarType::Empty;
  std::int64_t int_ = 0;     // Long, Integer, Boolean (-1/0) and Currency raw
  double double_ = 0.0;
  QString text_;
  QDateTime date_;
};
