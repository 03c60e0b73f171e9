// Fixture kind: database
#pragma once
// The two ways the core tests reach a SQLite file: the embedded engine, and ODBC
// through the SQLite3 ODBC driver (the path SQL Server and Oracle take).
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// Readable texts in failure messages.
#ifndef VELMAR_PRINTTO_QSTRING
#define VELMAR_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

namespace adotest {

enum class Path { Embedded, Odbc };

inline const char* PathName(Path p) { return p == Path::Embedded ? "Embedded" : "Odbc"; }

// The SQLite3 ODBC driver as the driver manager knows it, or its file; empty when
// it is not installed.
inline QString SqliteOdbcDriver() {
  QFile ini(QStringLiteral("/etc/odbcinst.ini"));
  if (ini.open(QIODevice::ReadOnly) && QString::fromUtf8(ini.readAll()).contains(QLatin1String("[SQLite3]")))
    return QStringLiteral("{SQLite3}");
  for (const char* f : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                        "/usr/lib/odbc/libsqlite3odbc.so"})
    if (QFile::exists(QString::fromLatin1(f))) return QString::fromLatin1(f);
  return {};
}

inline QString ConnectionStringFor(Path p, const QString& file) {
  if (p == Path::Embedded) return QStringLiteral("Provider=SQLOLEDB;Data Source=%1;").arg(file);
  return QStringLiteral("Driver=%1;Database=%2;").arg(SqliteOdbcDriver(), file);
}

// Runs a call that must fail and returns the ADO number it raised (0 when it did not).
inline long ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ado::AdoError& e) {
    return e.Number();
  }
  return 0;
}

class AdoPathTest : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == Path::Odbc && SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
    file_ = dir_.filePath(QStringLiteral("prueba.db"));
    cn_.Open(ConnectionStringFor(GetParam(), file_));
  }
  void TearDown() override {
    if (cn_.State() == ado::adStateOpen) cn_.Close();
  }
  QString OtherConnectionString() const { return ConnectionStringFor(GetParam(), file_); }

  long Scalar(const QString& sql) {
    ado::Recordset rs = cn_.Execute(sql);
    return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  }

  QTemporaryDir dir_;
  QString file_;
  ado::Connection cn_;
};

}  // namespace adotest
