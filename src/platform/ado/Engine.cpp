#include "platform/ado/Engine.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"

#include <QDateTime>
#include <chrono>
#include <cstring>
#include <string>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace ado {

// ---------------------------------------------------------------------------
// Declared types and values

namespace {

struct TypeName {
  QString base;
  int first = -1;   // first number between parentheses, -1 when none (MAX gives INT_MAX)
  int second = -1;
};

TypeName SplitTypeName(const QString& declared) {
  TypeName t;
  QString text = declared.trimmed().toUpper();
  const qsizetype open = text.indexOf('(');
  if (open >= 0) {
    const qsizetype close = text.indexOf(')', open);
    const QStringList args = text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(',');
    if (!args.isEmpty()) {
      const QString a = args[0].trimmed();
      bool ok = false;
      const int n = a.toInt(&ok);
      t.first = ok ? n : (a == QLatin1String("MAX") ? INT_MAX : -1);
    }
    if (args.size() > 1) {
      bool ok = false;
      const int n = args[1].trimmed().toInt(&ok);
      t.second = ok ? n : -1;
    }
    text = text.left(open);
  }
  t.base = text.simplified();
  return t;
}

constexpr long kUnbounded = 2147483647;

}  // namespace

ColumnType TypeFromDeclared(const QString& declared) {
  ColumnType c;
  const TypeName t = SplitTypeName(declared);
  // Date columns are declared "DATETIME TEXT" in the embedded schema: the trailing
  // word gives them SQLite's text affinity, so a 'yyyymmdd' value is kept as text
  // (and ordered by the date collation) instead of turning into a number.
  QString b = t.base;
  for (const char* date : {"DATETIME", "SMALLDATETIME", "DATETIME2", "DATE", "TIME", "TIMESTAMP"}) {
    if (b == QLatin1String(date) + QLatin1String(" TEXT")) b = QLatin1String(date);
  }
  if (b.isEmpty()) {
    c.type = adVariant;
    c.kind = ValueKind::Dynamic;
    return c;
  }
  auto text = [&](DataType type, long unboundedSize) {
    c.type = type;
    c.kind = ValueKind::Text;
    c.size = t.first > 0 ? t.first : unboundedSize;
    if (t.first == INT_MAX) c.size = kUnbounded;
  };
  auto number = [&](DataType type, long size, ValueKind kind) {
    c.type = type;
    c.size = size;
    c.kind = kind;
  };
  if (b == "MONEY") {
    number(adCurrency, 8, ValueKind::Money);
    c.precision = 19;
    c.scale = 4;
  } else if (b == "SMALLMONEY") {
    number(adCurrency, 4, ValueKind::Money);
    c.precision = 10;
    c.scale = 4;
  } else if (b == "DECIMAL" || b == "NUMERIC" || b == "DEC" || b == "NUMBER") {
    c.precision = t.first > 0 ? t.first : 18;
    c.scale = t.second >= 0 ? t.second : 0;
    number(adNumeric, 19, c.scale <= 4 ? ValueKind::Money : ValueKind::Double);
  } else if (b == "BIGINT") {
    number(adBigInt, 8, ValueKind::Integer);
  } else if (b == "SMALLINT") {
    number(adSmallInt, 2, ValueKind::Integer);
  } else if (b == "TINYINT") {
    number(adTinyInt, 1, ValueKind::Integer);
  } else if (b == "INT" || b == "INTEGER" || b == "MEDIUMINT" || b == "LONG" || b == "COUNTER" ||
             b == "AUTOINCREMENT") {
    number(adInteger, 4, ValueKind::Integer);
  } else if (b == "BIT" || b == "BOOL" || b == "BOOLEAN" || b == "LOGICAL" || b == "YESNO") {
    number(adBoolean, 2, ValueKind::Bool);
  } else if (b == "FLOAT" || b == "DOUBLE" || b == "DOUBLE PRECISION") {
    number(adDouble, 8, ValueKind::Double);
  } else if (b == "REAL" || b == "SINGLE") {
    number(adSingle, 4, ValueKind::Double);
  } else if (b == "DATETIME" || b == "SMALLDATETIME" || b == "DATETIME2" || b == "TIMESTAMP") {
    number(adDBTimeStamp, 16, ValueKind::Date);
  } else if (b == "DATE") {
    number(adDBDate, 6, ValueKind::Date);
  } else if (b == "TIME") {
    number(adDBTime, 6, ValueKind::Date);
  } else if (b == "UNIQUEIDENTIFIER" || b == "GUID") {
    number(adGUID, 16, ValueKind::Text);
  } else if (b == "NTEXT") {
    text(adLongVarWChar, 1073741823);
    c.size = 1073741823;
  } else if (b == "TEXT" || b == "CLOB" || b == "MEMO" || b == "LONGTEXT") {
    text(adLongVarChar, kUnbounded);
    c.size = kUnbounded;
  } else if (b == "NCHAR" || b == "NATIONAL CHAR" || b == "NATIONAL CHARACTER") {
    text(adWChar, 1);
  } else if (b == "NVARCHAR" || b == "NVARCHAR2" || b == "NATIONAL VARCHAR") {
    text(adVarWChar, kUnbounded);
  } else if (b == "CHAR" || b == "CHARACTER") {
    text(adChar, 1);
  } else if (b == "VARCHAR" || b == "VARCHAR2" || b == "CHARACTER VARYING" || b == "STRING") {
    text(adVarChar, kUnbounded);
  } else if (b == "IMAGE" || b == "LONGBLOB") {
    number(adLongVarBinary, kUnbounded, ValueKind::Binary);
  } else if (b == "BLOB" || b == "VARBINARY" || b == "BINARY") {
    number(adVarBinary, t.first > 0 ? t.first : kUnbounded, ValueKind::Binary);
  } else if (b.contains("INT")) {  // SQLite's affinity rules for the rest
    number(adInteger, 4, ValueKind::Integer);
  } else if (b.contains("CHAR") || b.contains("CLOB") || b.contains("TEXT")) {
    text(adVarChar, kUnbounded);
  } else if (b.contains("REAL") || b.contains("FLOA") || b.contains("DOUB")) {
    number(adDouble, 8, ValueKind::Double);
  } else {
    c.type = adVariant;
    c.kind = ValueKind::Dynamic;
  }
  return c;
}

namespace {

bool IsIntegral(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

bool IsFloating(const QVariant& v) {
  return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

Variant Dynamic(const QVariant& raw) {
  if (IsIntegral(raw)) return Variant(static_cast<long long>(raw.toLongLong()));
  if (IsFloating(raw)) return Variant(raw.toDouble());
  switch (raw.typeId()) {
    case QMetaType::Bool: return Variant(raw.toBool());
    case QMetaType::QDateTime: return Variant(raw.toDateTime());
    case QMetaType::QDate: return Variant(raw.toDate());
    case QMetaType::QByteArray: return Variant(QString::fromUtf8(raw.toByteArray()));
    default: return Variant(raw.toString());
  }
}

// A local date and time costs the C library a look at the time-zone file each
// time it is made; a journal holds few distinct dates over many lines, so the
// dates already read are kept.
QDateTime CachedDate(const QString& text) {
  thread_local QHash<QString, QDateTime> cache;
  auto it = cache.constFind(text);
  if (it != cache.constEnd()) return it.value();
  if (cache.size() >= 4096) cache.clear();
  const QDateTime d = SqliteDialect::ParseDate(text);
  cache.insert(text, d);
  return d;
}

}  // namespace

Variant FromStored(const QVariant& raw, ValueKind kind) {
  if (!raw.isValid() || raw.isNull()) return Variant::Null();
  switch (kind) {
    case ValueKind::Text:
      if (raw.typeId() == QMetaType::QByteArray) return Variant(QString::fromUtf8(raw.toByteArray()));
      return Variant(raw.toString());
    case ValueKind::Integer: {
      if (IsIntegral(raw)) return Variant(static_cast<long long>(raw.toLongLong()));
      if (IsFloating(raw)) {
        const double d = raw.toDouble();
        if (d == static_cast<double>(static_cast<long long>(d))) return Variant(static_cast<long long>(d));
        return Variant(d);
      }
      bool ok = false;
      const long long n = raw.toString().trimmed().toLongLong(&ok);
      return ok ? Variant(n) : Dynamic(raw);
    }
    case ValueKind::Double: {
      if (IsIntegral(raw) || IsFloating(raw)) return Variant(raw.toDouble());
      bool ok = false;
      const double d = raw.toString().trimmed().toDouble(&ok);
      return ok ? Variant(d) : Dynamic(raw);
    }
    case ValueKind::Money: {
      // Money is stored as a floating number on SQLite: rounding it to four
      // decimals gives back exactly the amount that was written.
      if (IsIntegral(raw)) return Variant(Currency::FromInt(raw.toLongLong()));
      if (IsFloating(raw)) return Variant(Currency::FromDouble(raw.toDouble()));
      bool ok = false;
      const Currency c = Currency::Parse(raw.toString().trimmed(), &ok);
      return ok ? Variant(c) : Dynamic(raw);
    }
    case ValueKind::Date: {
      if (raw.typeId() == QMetaType::QDateTime) return Variant(raw.toDateTime());
      if (raw.typeId() == QMetaType::QDate) return Variant(raw.toDate());
      if (raw.typeId() == QMetaType::QString || raw.typeId() == QMetaType::QByteArray) {
        const QDateTime d = CachedDate(raw.toString());
        if (d.isValid()) return Variant(d);
      }
      return Dynamic(raw);
    }
    case ValueKind::Bool: {
      if (IsIntegral(raw) || IsFloating(raw)) return Variant(raw.toDouble() != 0.0);
      if (raw.typeId() == QMetaType::Bool) return Variant(raw.toBool());
      const QString t = raw.toString().trimmed().toLower();
      if (t == "1" || t == "-1" || t == "true") return Variant(true);
      if (t == "0" || t == "false") return Variant(false);
      return Dynamic(raw);
    }
    case ValueKind::Binary:
    case ValueKind::Dynamic:
      return Dynamic(raw);
  }
  return Dynamic(raw);
}

QVariant ToStored(const Variant& value, ValueKind kind, EngineKind engine) {
  const bool sqlite = engine == EngineKind::Sqlite;
  auto date = [&](const QDateTime& d) -> QVariant {
    if (sqlite) return SqliteDialect::FormatDate(d);
    return d;
  };
  auto money = [&](const Currency& c) -> QVariant {
    if (sqlite) return c.ToDouble();
    return c.ToString();
  };
  // A number written into a date column is a date serial, as the runtime reads it;
  // kept as a number it would be no date to the date collation and functions.
  if (kind == ValueKind::Date && (value.Type() == VarType::Integer || value.Type() == VarType::Long ||
                                  value.Type() == VarType::Double || value.Type() == VarType::Currency))
    return date(value.ToDate());
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return QVariant();
    case VarType::Date:
      if (kind == ValueKind::Text) return value.ToString();
      return date(value.ToDate());
    case VarType::Currency:
      if (kind == ValueKind::Text) return value.ToString();
      if (kind == ValueKind::Integer) return static_cast<qlonglong>(value.ToLong());
      if (kind == ValueKind::Double) return value.ToDouble();
      return money(value.ToCurrency());
    case VarType::Boolean:
      if (kind == ValueKind::Text) return value.ToString();
      if (kind == ValueKind::Bool) return value.ToBool() ? 1 : 0;
      return static_cast<qlonglong>(value.ToBool() ? -1 : 0);
    case VarType::Integer:
    case VarType::Long:
      if (kind == ValueKind::Text) return value.ToString();
      if (kind == ValueKind::Bool) return value.ToLong() != 0 ? 1 : 0;
      if (kind == ValueKind::Money) return money(value.ToCurrency());
      if (kind == ValueKind::Double) return value.ToDouble();
      return static_cast<qlonglong>(value.ToLong());
    case VarType::Double:
      if (kind == ValueKind::Text) return value.ToString();
      if (kind == ValueKind::Money) return money(value.ToCurrency());
      if (kind == ValueKind::Integer) return static_cast<qlonglong>(value.ToLong());
      if (kind == ValueKind::Bool) return value.ToDouble() != 0.0 ? 1 : 0;
      return value.ToDouble();
    case VarType::String: {
      const QString text = value.ToString();
      switch (kind) {
        case ValueKind::Date: {
          const QDateTime d = SqliteDialect::ParseDate(text.trimmed());
          if (d.isValid()) return date(d);
          return text;
        }
        case ValueKind::Money: {
          bool ok = false;
          const Currency c = Currency::Parse(text.trimmed(), &ok);
          if (ok && !text.trimmed().isEmpty()) return money(c);
          return text;
        }
        case ValueKind::Integer: {
          bool ok = false;
          const long long n = text.trimmed().toLongLong(&ok);
          return ok ? QVariant(static_cast<qlonglong>(n)) : QVariant(text);
        }
        case ValueKind::Double: {
          bool ok = false;
          const double d = text.trimmed().toDouble(&ok);
          return ok ? QVariant(d) : QVariant(text);
        }
        case ValueKind::Bool: {
          try {
            return value.ToBool() ? 1 : 0;
          } catch (const VbError&) {
            return text;
          }
        }
        default:
          return text;
      }
    }
  }
  return QVariant();
}

// ---------------------------------------------------------------------------
// Table metadata

int TableMeta::IndexOf(const QString& column) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(column.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const TableMeta& Engine::Table(const QString& name) {
  const QString key = BareName(name).toLower();
  auto it = tables_.find(key);
  if (it == tables_.end()) it = tables_.insert(key, ReadTable(BareName(name)));
  return it.value();
}

bool Engine::IsAlive() const { return db_.isOpen(); }

QString Engine::Quote(const QString& name) const {
  if (db_.driver()) return db_.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
  return '"' + name + '"';
}

QString BareName(const QString& name) {
  QString n = name.trimmed();
  // An owner prefix: dbo.T, [dbo].[T]
  const qsizetype dot = n.lastIndexOf(QRegularExpression(QStringLiteral("[.](?=[^\\]\"]*$)")));
  if (dot > 0) n = n.mid(dot + 1);
  if ((n.startsWith('[') && n.endsWith(']')) || (n.startsWith('"') && n.endsWith('"')) ||
      (n.startsWith('`') && n.endsWith('`')))
    n = n.mid(1, n.size() - 2);
  return n;
}

namespace {

// Words of a statement at parenthesis depth 0, outside literals and comments;
// bracketed and quoted names are one word each.
QStringList TopLevelTokens(const QString& sql) {
  QStringList out;
  int depth = 0;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c == '\'') {
      ++i;
      while (i < n) {
        if (sql[i] == '\'') {
          if (i + 1 < n && sql[i + 1] == '\'') { i += 2; continue; }
          break;
        }
        ++i;
      }
      ++i;
      if (depth == 0) out << QStringLiteral("'");
      continue;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    if (c == '(') { ++depth; ++i; continue; }
    if (c == ')') { --depth; ++i; continue; }
    if (c.isSpace()) { ++i; continue; }
    const qsizetype start = i;
    if (c == '[' || c == '"' || c == '`') {
      const QChar close = c == '[' ? QChar(']') : c;
      const qsizetype end = sql.indexOf(close, i + 1);
      i = end < 0 ? n : end + 1;
      // an owner-qualified name continues after a dot
      while (i < n && sql[i] == '.') {
        ++i;
        if (i < n && (sql[i] == '[' || sql[i] == '"')) {
          const QChar cl = sql[i] == '[' ? QChar(']') : sql[i];
          const qsizetype e = sql.indexOf(cl, i + 1);
          i = e < 0 ? n : e + 1;
        } else {
          while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '#' || sql[i] == '$' || sql[i] == '@')) ++i;
        }
      }
    } else if (c.isLetterOrNumber() || c == '_' || c == '#' || c == '@' || c == '$') {
      while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '#' || sql[i] == '$' ||
                       sql[i] == '@' || sql[i] == '.' || sql[i] == '[' || sql[i] == ']' || sql[i] == '"')) {
        if (sql[i] == '[') {
          const qsizetype e = sql.indexOf(']', i + 1);
          i = e < 0 ? n : e + 1;
          continue;
        }
        ++i;
      }
    } else {
      ++i;
    }
    if (depth == 0) out << sql.mid(start, i - start);
  }
  return out;
}

}  // namespace

QString SingleTableOf(const QString& select) {
  const QStringList tokens = TopLevelTokens(select);
  if (tokens.isEmpty() || tokens[0].compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return {};
  static const QStringList stops = {"WHERE", "ORDER", "GROUP", "HAVING", "LIMIT", "OFFSET", "WITH", "FOR", "OPTION"};
  static const QStringList refuse = {"JOIN", "UNION", "INTERSECT", "EXCEPT", "INNER", "LEFT", "RIGHT", "FULL",
                                     "CROSS", "OUTER", "NATURAL"};
  qsizetype from = -1;
  for (qsizetype i = 1; i < tokens.size(); ++i) {
    if (tokens[i].compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) { from = i; break; }
  }
  if (from < 0 || from + 1 >= tokens.size()) return {};
  const QString table = tokens[from + 1];
  for (qsizetype i = from + 2; i < tokens.size(); ++i) {
    const QString up = tokens[i].toUpper();
    if (up == ",") return {};
    if (refuse.contains(up)) return {};
    if (stops.contains(up)) {
      // the rest may still hold a UNION
      for (qsizetype j = i + 1; j < tokens.size(); ++j)
        if (tokens[j].compare(QLatin1String("UNION"), Qt::CaseInsensitive) == 0) return {};
      break;
    }
    if (up == "AS") continue;
    if (i > from + 3) return {};  // more than an alias after the table: a comma join
  }
  if (table == "'" || table == ",") return {};
  return table;
}

// ---------------------------------------------------------------------------
// Error mapping

Error MapEngineError(EngineKind kind, const QString& message, long nativeCode, bool atPrepare) {
  Error e;
  e.Description = message.trimmed();
  e.Source = kind == EngineKind::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
  const QString m = message.toLower();
  auto set = [&](long number, long native, const char* state) {
    e.Number = number;
    e.NativeError = native;
    e.SQLState = QString::fromLatin1(state);
  };
  if (m.contains("would be truncated") || m.contains("ora-12899")) {
    set(err::DataOverflow, native::Truncation, "22001");
  } else if (m.contains("unique constraint failed") || m.contains("primary key must be unique") ||
             m.contains("is not unique") || m.contains("violation of primary key") ||
             m.contains("violation of unique key") || m.contains("duplicate key") || m.contains("ora-00001")) {
    set(err::IntegrityViolation, native::DuplicateKey, "23000");
  } else if (m.contains("not null constraint failed") || m.contains("cannot insert the value null") ||
             m.contains("may not be null") || m.contains("ora-01400")) {
    set(err::IntegrityViolation, 515, "23000");
  } else if (m.contains("foreign key constraint") || m.contains("reference constraint") ||
             m.contains("check constraint")) {
    set(err::IntegrityViolation, 547, "23000");
  } else if (m.contains("no such table") || m.contains("invalid object name") || m.contains("ora-00942")) {
    set(err::NoTable, native::InvalidObject, "42S02");
  } else if (m.contains("no such column") || m.contains("invalid column name") || m.contains("ora-00904") ||
             m.contains("has no column named")) {
    set(err::ErrorsInCommand, native::InvalidColumn, "42S22");
  } else if (m.contains("syntax error") || m.contains("incorrect syntax") || m.contains("ora-00933") ||
             m.contains("ora-00900") || m.contains("incomplete input")) {
    set(err::ErrorsInCommand, 102, "42000");
  } else if (m.contains("query timeout expired")) {
    set(err::QueryTimeout, 0, "HYT00");
  } else if (m.contains("database is locked") || m.contains("database table is locked") ||
             m.contains("lock request time out")) {
    // Another user's work holds the database: a wait that ran out, as a lock
    // time-out is on a server, never a lost connection.
    set(err::QueryTimeout, native::LockTimeout, "HYT00");
  } else if (m.contains("readonly database") || m.contains("database is read-only")) {
    set(err::ErrorsInCommand, native::ReadOnlyDatabase, "25000");
  } else if (m.contains("communication link") || m.contains("server failed") || m.contains("connection") ||
             m.contains("network") || m.contains("disk i/o") || m.contains("unable to open") ||
             m.contains("08s01")) {
    set(err::E_FAIL_, nativeCode, "08S01");
  } else if (kind != EngineKind::Sqlite) {
    switch (nativeCode) {
      case 2627: case 2601: set(err::IntegrityViolation, native::DuplicateKey, "23000"); break;
      case 515: case 547: set(err::IntegrityViolation, nativeCode, "23000"); break;
      case 8152: set(err::DataOverflow, native::Truncation, "22001"); break;
      case 208: set(err::NoTable, native::InvalidObject, "42S02"); break;
      default:
        set(nativeCode > 0 ? err::ErrorsInCommand : err::E_FAIL_, nativeCode, nativeCode > 0 ? "42000" : "HY000");
    }
  } else {
    // Whatever SQLite refuses while compiling a statement is a fault of the command.
    set(atPrepare ? err::ErrorsInCommand : err::E_FAIL_, nativeCode, atPrepare ? "42000" : "HY000");
  }
  return e;
}

QList<Error> LostConnectionErrors(const QString& detail) {
  Error lost;
  lost.Number = err::E_FAIL_;
  lost.Description = QStringLiteral("Communication link failure") + (detail.isEmpty() ? QString() : ": " + detail);
  lost.Source = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
  lost.SQLState = QStringLiteral("08S01");
  Error unusable;
  unusable.Number = err::InvalidConnection;
  unusable.Description =
      QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
  unusable.Source = QStringLiteral("ADODB.Connection");
  return {lost, unusable};
}

// ---------------------------------------------------------------------------
// SQLite through its own handle

namespace {

constexpr int kBusyWaitMs = 5000;

bool ChangesRows(const QString& sql) {
  const QString k = SqlText::FirstKeyword(sql);
  return k == "INSERT" || k == "UPDATE" || k == "DELETE" || k == "REPLACE" || k == "WITH" || k == "MERGE";
}

class SqliteEngine final : public Engine {
 public:
  SqliteEngine(QSqlDatabase db, QString path) : Engine(std::move(db)), path_(std::move(path)) {}
  ~SqliteEngine() override {
    if (sqlite3* h = Handle()) sqlite3_progress_handler(h, 0, nullptr, nullptr);
  }
  EngineKind Kind() const override { return EngineKind::Sqlite; }

  // The command time-out: SQLite calls the progress handler every few thousand
  // steps of a statement, and a statement past its deadline is interrupted.
  void SetCommandTimeout(int seconds) override {
    timeout_ = std::max(seconds, 0);
    if (sqlite3* h = Handle()) {
      sqlite3_progress_handler(h, timeout_ > 0 ? 10000 : 0, timeout_ > 0 ? &Expired : nullptr, this);
      // A statement waits on another user's write lock at most kBusyWaitMs (the
      // user is then told the database is busy), less under a shorter time-out.
      sqlite3_busy_timeout(h, timeout_ > 0 ? std::min(timeout_ * 1000, kBusyWaitMs) : kBusyWaitMs);
    }
  }

  sqlite3* Handle() const {
    if (!db_.isOpen() || !db_.driver()) return nullptr;
    const QVariant h = db_.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
  }

  bool IsAlive() const override {
    if (!Handle()) return false;
    if (!path_.isEmpty() && path_ != QLatin1String(":memory:") && !QFileInfo::exists(path_)) return false;
    return true;
  }

  QString Translate(const QString& statement) const override { return SqliteDialect::Rewrite(statement); }

  [[noreturn]] void Fail(sqlite3* h, bool atPrepare, const QString& fallback = QString()) {
    if (h && sqlite3_errcode(h) == SQLITE_INTERRUPT && timedOut_) {
      timedOut_ = false;
      throw EngineFailure{{MapEngineError(EngineKind::Sqlite, QStringLiteral("Query timeout expired"), 0, false)}};
    }
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : fallback;
    const long code = h ? sqlite3_errcode(h) : 0;
    Error e = MapEngineError(EngineKind::Sqlite, msg.isEmpty() ? fallback : msg, code, atPrepare);
    throw EngineFailure{{e}};
  }

  ResultSet Run(const QString& sql, const QList<QVariant>& parameters) override {
    sqlite3* h = Handle();
    if (!h) throw EngineFailure{LostConnectionErrors(QStringLiteral("the database is closed"))};
    struct Deadline {
      SqliteEngine* e;
      ~Deadline() { e->running_ = false; }
    } deadline{this};
    if (timeout_ > 0) {
      deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
      running_ = true;
    }
    ResultSet result;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      Fail(h, true);
    }
    if (!st) return result;  // only blanks or a comment
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } guard{st};

    const int wanted = sqlite3_bind_parameter_count(st);
    for (int i = 0; i < parameters.size() && i < wanted; ++i) Bind(st, i + 1, parameters[i]);

    const int count = sqlite3_column_count(st);
    if (count > 0) {
      result.hasRows = true;
      for (int c = 0; c < count; ++c) {
        ColumnMeta m;
        m.name = QString::fromUtf8(sqlite3_column_name(st, c));
        if (const char* t = sqlite3_column_table_name(st, c)) m.table = QString::fromUtf8(t);
        if (const char* o = sqlite3_column_origin_name(st, c)) m.origin = QString::fromUtf8(o);
        m.type = TypeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(st, c)));
        result.columns << m;
      }
    }
    // A text equal to the one the column held in the row before shares that
    // row's string: journal columns repeat (period, journal, currency, voucher,
    // date of the entry), and a large read then costs far fewer allocations.
    std::vector<std::string> previousBytes(count);
    std::vector<QString> previousText(count);
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(h, false);
      QVector<QVariant> row(count);
      for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: row[c] = static_cast<qlonglong>(sqlite3_column_int64(st, c)); break;
          case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
          case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            const int n = sqlite3_column_bytes(st, c);
            std::string& before = previousBytes[c];
            if (static_cast<size_t>(n) != before.size() || std::memcmp(before.data(), p, n) != 0 ||
                previousText[c].isNull()) {
              before.assign(p, n);
              previousText[c] = QString::fromUtf8(p, n);
            }
            row[c] = previousText[c];
            break;
          }
          case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
            row[c] = QByteArray(p, sqlite3_column_bytes(st, c));
            break;
          }
          default: break;  // NULL
        }
      }
      result.rows.push_back(std::move(row));
    }
    if (count == 0 && ChangesRows(sql)) result.rowsAffected = sqlite3_changes(h);
    result.lastInsertId = static_cast<qlonglong>(sqlite3_last_insert_rowid(h));
    return result;
  }

  static void Bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
      sqlite3_bind_null(st, i);
    } else if (IsIntegral(v) || v.typeId() == QMetaType::Bool) {
      sqlite3_bind_int64(st, i, v.toLongLong());
    } else if (IsFloating(v)) {
      sqlite3_bind_double(st, i, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
      const QByteArray b = v.toByteArray();
      sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QDateTime) {
      const QByteArray t = SqliteDialect::FormatDate(v.toDateTime()).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QDate) {
      const QByteArray t = SqliteDialect::FormatDate(v.toDate().startOfDay()).toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
  }

  // The write lock is taken at the start: a second writer waits (then is told the
  // database is busy) before it has done anything, and a transaction never finds,
  // at its first write, that another one changed what it read.
  void Begin() override { Run(ReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {}); }
  void Commit() override { Run(QStringLiteral("COMMIT"), {}); }
  void Rollback() override {
    if (sqlite3* h = Handle(); h && !sqlite3_get_autocommit(h)) Run(QStringLiteral("ROLLBACK"), {});
  }
  bool InTransaction() const override {
    sqlite3* h = Handle();
    return h && !sqlite3_get_autocommit(h);
  }
  bool ReadOnly() const override {
    sqlite3* h = Handle();
    return h && sqlite3_db_readonly(h, "main") == 1;
  }

  QString Quote(const QString& name) const override {
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
  }

  TableMeta ReadTable(const QString& name) override {
    TableMeta t;
    for (const char* master : {"sqlite_master", "sqlite_temp_master"}) {
      const ResultSet r = Run(QStringLiteral("SELECT type, name, sql FROM %1 WHERE type IN ('table','view') AND name = ? COLLATE NOCASE")
                                  .arg(QLatin1String(master)),
                              {name});
      if (!r.rows.empty()) {
        t.exists = true;
        t.isView = r.rows[0][0].toString() == QLatin1String("view");
        t.name = r.rows[0][1].toString();
        t.hasRowid = !t.isView && !r.rows[0][2].toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
        break;
      }
    }
    if (!t.exists) return t;
    const ResultSet cols = Run(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {t.name});
    QList<QPair<int, QString>> key;
    for (const auto& row : cols.rows) {
      TableColumn c;
      c.name = row[0].toString();
      c.declared = row[1].toString();
      c.type = TypeFromDeclared(c.declared);
      c.notNull = row[2].toLongLong() != 0;
      c.defaultValue = row[3].toString();
      c.primaryKeyOrder = static_cast<int>(row[4].toLongLong());
      if (c.primaryKeyOrder > 0) key.append({c.primaryKeyOrder, c.name});
      t.columns << c;
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key) t.primaryKey << k.second;
    return t;
  }

  QList<TableMeta> Tables() override {
    QList<TableMeta> out;
    const ResultSet r = Run(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"), {});
    for (const auto& row : r.rows) out << Table(row[0].toString());
    return out;
  }

  // SQLite keeps any text in a VARCHAR(n); SQL Server refuses what would be cut
  // short. Two triggers per table give the same refusal to every INSERT and UPDATE.
  void TableChanged(const QString& table) override {
    ForgetMetadata();
    const TableMeta& t = Table(table);
    if (!t.exists || t.isView) return;
    QStringList checks;
    for (const auto& c : t.columns) {
      if (c.type.kind != ValueKind::Text || c.type.size <= 0 || c.type.size >= kUnbounded ||
          c.type.type == adLongVarWChar || c.type.type == adGUID)
        continue;
      checks << QStringLiteral("length(rtrim(NEW.%1, ' ')) > %2").arg(Quote(c.name)).arg(c.type.size);
    }
    for (const char* when : {"INSERT", "UPDATE"}) {
      const QString trigger = Quote(QStringLiteral("velmar_largo_%1_%2").arg(t.name, QString::fromLatin1(when).toLower()));
      Run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger), {});
      if (checks.isEmpty()) continue;
      Run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, "
                         "'String or binary data would be truncated.'); END")
              .arg(trigger, QLatin1String(when), Quote(t.name), checks.join(QLatin1String(" OR "))),
          {});
    }
  }

 private:
  static int Expired(void* self) {
    auto* e = static_cast<SqliteEngine*>(self);
    if (!e->running_ || std::chrono::steady_clock::now() < e->deadline_) return 0;
    e->timedOut_ = true;
    return 1;
  }

  QString path_;
  int timeout_ = 0;
  bool running_ = false;    // a statement of Run is being stepped
  bool timedOut_ = false;   // the last interruption was the deadline's
  std::chrono::steady_clock::time_point deadline_;
};

// ---------------------------------------------------------------------------
// ODBC through QODBC

ColumnType TypeFromOdbc(int sqlType, int length, int decimals) {
  ColumnType c;
  switch (sqlType) {
    case 1: c = {adChar, length, 0, 0, ValueKind::Text}; break;                 // SQL_CHAR
    case 12: c = {adVarChar, length, 0, 0, ValueKind::Text}; break;             // SQL_VARCHAR
    case -1: c = {adLongVarChar, kUnbounded, 0, 0, ValueKind::Text}; break;     // SQL_LONGVARCHAR
    case -8: c = {adWChar, length, 0, 0, ValueKind::Text}; break;               // SQL_WCHAR
    case -9: c = {adVarWChar, length, 0, 0, ValueKind::Text}; break;            // SQL_WVARCHAR
    case -10: c = {adLongVarWChar, 1073741823, 0, 0, ValueKind::Text}; break;   // SQL_WLONGVARCHAR
    case -11: c = {adGUID, 16, 0, 0, ValueKind::Text}; break;                   // SQL_GUID
    case 2: case 3: {                                                           // SQL_NUMERIC, SQL_DECIMAL
      const bool money = (length == 19 || length == 10) && decimals == 4;
      c = {money ? adCurrency : adNumeric, money ? (length == 19 ? 8 : 4) : 19, length, decimals,
           decimals <= 4 ? ValueKind::Money : ValueKind::Double};
      break;
    }
    case 4: c = {adInteger, 4, 10, 0, ValueKind::Integer}; break;
    case 5: c = {adSmallInt, 2, 5, 0, ValueKind::Integer}; break;
    case -6: c = {adTinyInt, 1, 3, 0, ValueKind::Integer}; break;
    case -5: c = {adBigInt, 8, 19, 0, ValueKind::Integer}; break;
    case -7: c = {adBoolean, 2, 0, 0, ValueKind::Bool}; break;
    case 6: case 8: c = {adDouble, 8, 15, 0, ValueKind::Double}; break;
    case 7: c = {adSingle, 4, 7, 0, ValueKind::Double}; break;
    case 9: case 91: c = {adDBDate, 6, 0, 0, ValueKind::Date}; break;
    case 10: case 92: c = {adDBTime, 6, 0, 0, ValueKind::Date}; break;
    case 11: case 93: c = {adDBTimeStamp, 16, 23, 3, ValueKind::Date}; break;
    case -2: c = {adBinary, length, 0, 0, ValueKind::Binary}; break;
    case -3: c = {adVarBinary, length, 0, 0, ValueKind::Binary}; break;
    case -4: c = {adLongVarBinary, kUnbounded, 0, 0, ValueKind::Binary}; break;
    default: c = {adVariant, 0, 0, 0, ValueKind::Dynamic}; break;
  }
  return c;
}

class OdbcEngine final : public Engine {
 public:
  OdbcEngine(QSqlDatabase db, EngineKind kind) : Engine(std::move(db)), kind_(kind) {}
  EngineKind Kind() const override { return kind_; }

  [[noreturn]] void Fail(const QSqlError& error, bool atPrepare) {
    QString text = error.databaseText();
    if (text.isEmpty()) text = error.driverText();
    long native = 0;
    for (const QString& part : error.nativeErrorCode().split(';')) {
      bool ok = false;
      const long n = part.trimmed().toLong(&ok);
      if (ok && n != 0) { native = n; break; }
    }
    Error e = MapEngineError(kind_, text, native, atPrepare);
    if (!db_.isOpen()) throw EngineFailure{LostConnectionErrors(text)};
    throw EngineFailure{{e}};
  }

  ResultSet Run(const QString& sql, const QList<QVariant>& parameters) override {
    if (!db_.isOpen()) throw EngineFailure{LostConnectionErrors(QStringLiteral("the connection is closed"))};
    ResultSet result;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (parameters.isEmpty()) {
      ok = q.exec(sql);
    } else {
      if (!q.prepare(sql)) Fail(q.lastError(), true);
      for (const QVariant& v : parameters) q.addBindValue(v);
      ok = q.exec();
    }
    if (!ok) Fail(q.lastError(), false);
    if (q.isSelect()) {
      result.hasRows = true;
      const QSqlRecord rec = q.record();
      const int count = rec.count();
      for (int c = 0; c < count; ++c) {
        const QSqlField f = rec.field(c);
        ColumnMeta m;
        m.name = f.name();
        m.table = f.tableName();
        m.type = TypeFromOdbc(f.typeID(), f.length(), f.precision());
        m.nullable = f.requiredStatus() != QSqlField::Required;
        result.columns << m;
      }
      while (q.next()) {
        QVector<QVariant> row(count);
        for (int c = 0; c < count; ++c)
          if (!q.isNull(c)) row[c] = q.value(c);
        result.rows.push_back(std::move(row));
      }
      if (q.lastError().isValid()) Fail(q.lastError(), false);
    } else {
      result.rowsAffected = q.numRowsAffected() > 0 ? q.numRowsAffected() : 0;
    }
    return result;
  }

  void Begin() override {
    if (!db_.transaction()) Fail(db_.lastError(), false);
  }
  void Commit() override {
    if (!db_.commit()) Fail(db_.lastError(), false);
  }
  void Rollback() override {
    if (!db_.rollback()) Fail(db_.lastError(), false);
  }

  TableMeta ReadTable(const QString& name) override {
    TableMeta t;
    QString found;
    bool view = false;
    for (const QString& n : db_.tables(QSql::Tables))
      if (n.compare(name, Qt::CaseInsensitive) == 0) { found = n; break; }
    if (found.isEmpty()) {
      for (const QString& n : db_.tables(QSql::Views))
        if (n.compare(name, Qt::CaseInsensitive) == 0) { found = n; view = true; break; }
    }
    if (found.isEmpty()) return t;
    t.exists = true;
    t.isView = view;
    t.name = found;
    const QSqlRecord rec = db_.record(found);
    const QSqlIndex pk = db_.primaryIndex(found);
    for (int i = 0; i < rec.count(); ++i) {
      const QSqlField f = rec.field(i);
      TableColumn c;
      c.name = f.name();
      c.type = TypeFromOdbc(f.typeID(), f.length(), f.precision());
      c.notNull = f.requiredStatus() == QSqlField::Required;
      for (int k = 0; k < pk.count(); ++k)
        if (pk.fieldName(k).compare(c.name, Qt::CaseInsensitive) == 0) c.primaryKeyOrder = k + 1;
      t.columns << c;
    }
    for (int k = 0; k < pk.count(); ++k) t.primaryKey << pk.fieldName(k);
    return t;
  }

  QList<TableMeta> Tables() override {
    QList<TableMeta> out;
    QStringList names = db_.tables(QSql::Tables) + db_.tables(QSql::Views);
    names.sort(Qt::CaseInsensitive);
    for (const QString& n : names) out << Table(n);
    return out;
  }

 private:
  EngineKind kind_;
};

}  // namespace

std::unique_ptr<Engine> MakeSqliteEngine(QSqlDatabase db, const QString& path) {
  auto engine = std::make_unique<SqliteEngine>(std::move(db), path);
  sqlite3* h = engine->Handle();
  if (h) {
    sqlite3_extended_result_codes(h, 0);
    sqlite3_busy_timeout(h, kBusyWaitMs);
  }
  // Write-ahead log: readers never wait on a writer (a rebuild running on another
  // workstation), and a writer waits for another one only the busy time above. A
  // file that cannot switch (read-only) keeps its journal.
  if (!path.isEmpty() && path != QLatin1String(":memory:")) {
    try {
      engine->Run(QStringLiteral("PRAGMA journal_mode = WAL"), {});
    } catch (const EngineFailure&) {
    }
  }
  SqliteDialect::Install(engine->Database());
  engine->Run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
  // Sorts of a large journal (ORDER BY without a matching index) stay in memory
  // instead of spilling to temporary files.
  engine->Run(QStringLiteral("PRAGMA temp_store = MEMORY"), {});
  engine->Run(QStringLiteral("PRAGMA cache_size = -16384"), {});
  // SQLite reads nothing until the first query, so a file that is not a database
  // would "open" and fail later; reading its catalogue makes the open fail instead.
  engine->Run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
  return engine;
}

std::unique_ptr<Engine> MakeOdbcEngine(QSqlDatabase db, EngineKind kind) {
  return std::make_unique<OdbcEngine>(std::move(db), kind);
}

}  // namespace ado
