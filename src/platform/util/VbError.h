#pragma once
// The run-time error every procedure can raise: a number, a description and the
// source that raised it, as callers test them (3219, 3704, 0x80004005, ...).
#include <QString>
#include <exception>
#include <string>

class VbError : public std::exception {
 public:
  VbError() = default;
  VbError(long number, QString description, QString source = QString())
      : number_(number), description_(std::move(description)), source_(std::move(source)),
        what_(description_.toStdString()) {}

  long Number() const { return number_; }
  const QString& Description() const { return description_; }
  const QString& Source() const { return source_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  long number_ = 0;
  QString description_;
  QString source_;
  std::string what_;
};

// Common run-time error numbers of the language runtime.
namespace VbErr {
constexpr long TypeMismatch = 13;
constexpr long Overflow = 6;
constexpr long InvalidProcedureCall = 5;
constexpr long FileNotFound = 53;
constexpr long PathNotFound = 76;
constexpr long ObjectRequired = 424;
constexpr long InvalidUseOfNull = 94;
constexpr long DivisionByZero = 11;
constexpr long Internal = 51;
constexpr long SubscriptOutOfRange = 9;
constexpr long BadFileName = 52;
constexpr long FileAlreadyOpen = 55;
constexpr long DeviceIoError = 57;
constexpr long DiskFull = 61;
constexpr long InputPastEndOfFile = 62;
constexpr long BadRecordNumber = 63;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;
constexpr long ObjectVariableNotSet = 91;
}  // namespace VbErr
