// Declared column types and the conversion of values between the program and the
// engines.
#include "platform/ado/Engine.h"

#include "platform/ado/SqliteDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstring>
#include <string>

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

namespace {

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

bool FromStoredNumber(bool integral, qint64 integer, double real, ValueKind kind, Variant& out) {
  // The same readings as FromStored gives the QVariant of the number.
  switch (kind) {
    case ValueKind::Integer:
      if (integral) {
        out = Variant(static_cast<long long>(integer));
      } else if (real == static_cast<double>(static_cast<long long>(real))) {
        out = Variant(static_cast<long long>(real));
      } else {
        out = Variant(real);
      }
      return true;
    case ValueKind::Double:
      out = Variant(integral ? static_cast<double>(integer) : real);
      return true;
    case ValueKind::Money:
      out = Variant(integral ? Currency::FromInt(integer) : Currency::FromDouble(real));
      return true;
    case ValueKind::Date:
    case ValueKind::Binary:
    case ValueKind::Dynamic:
      out = integral ? Variant(static_cast<long long>(integer)) : Variant(real);
      return true;
    case ValueKind::Text:
    case ValueKind::Bool:
      return false;
  }
  return false;
}

Variant FromStoredDate(qint64 key, ValueKind kind) {
  // Keyed by the packed numbers, so that a date already read costs no text; a date
  // first met is read from its text as FromStored reads it.
  thread_local QHash<qint64, QDateTime> cache;
  if (kind == ValueKind::Date) {
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return Variant(it.value());
  }
  const QString text = PackedRows::DateTextOf(key);
  if (kind != ValueKind::Date) return FromStored(QVariant(text), kind);
  const QDateTime d = SqliteDialect::ParseDate(text);
  if (!d.isValid()) return FromStored(QVariant(text), kind);
  if (cache.size() >= 4096) cache.clear();
  cache.insert(key, d);
  return Variant(d);
}

QList<QVariant> ToStoredParameters(const QList<Variant>& values, EngineKind engine) {
  QList<QVariant> bound;
  bound.reserve(values.size());
  for (const Variant& v : values) bound << ToStored(v, ValueKind::Dynamic, engine);
  return bound;
}

namespace {

// An amount for a server, readable as its own text wherever a stored value is read
// back before it is written (an edited field).
QVariant Amount(const Currency* c) {
  static const bool converts = QMetaType::registerConverter<ExactAmount, QString>(
      [](const ExactAmount& a) { return a.value.ToString(); });
  Q_UNUSED(converts);
  return c ? QVariant::fromValue(ExactAmount{*c}) : QVariant(QMetaType::fromType<ExactAmount>());
}

// An empty value on a server, typed as the column it goes into: a driver sends an
// untyped null as binary, which a server refuses for a date or a number.
QVariant TypedNull(ValueKind kind) {
  switch (kind) {
    case ValueKind::Date: return QVariant(QMetaType::fromType<QDateTime>());
    case ValueKind::Money: return Amount(nullptr);
    case ValueKind::Double: return QVariant(QMetaType::fromType<double>());
    case ValueKind::Integer:
    case ValueKind::Bool: return QVariant(QMetaType::fromType<qlonglong>());
    case ValueKind::Text: return QVariant(QMetaType::fromType<QString>());
    case ValueKind::Binary: return QVariant(QMetaType::fromType<QByteArray>());
    case ValueKind::Dynamic: break;
  }
  return QVariant();
}

}  // namespace

QVariant ToStored(const Variant& value, ValueKind kind, EngineKind engine) {
  const bool sqlite = engine == EngineKind::Sqlite;
  auto date = [&](const QDateTime& d) -> QVariant {
    if (sqlite) return SqliteDialect::FormatDate(d);
    return d;
  };
  auto money = [&](const Currency& c) -> QVariant {
    if (sqlite) return c.ToDouble();
    return Amount(&c);
  };
  // A number written into a date column is a date serial, as the runtime reads it;
  // kept as a number it would be no date to the date collation and functions.
  if (kind == ValueKind::Date && (value.Type() == VarType::Integer || value.Type() == VarType::Long ||
                                  value.Type() == VarType::Double || value.Type() == VarType::Currency))
    return date(value.ToDate());
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return sqlite ? QVariant() : TypedNull(kind);
    case VarType::Date:
      if (kind == ValueKind::Text) return value.ToString();
      return date(value.ToDate());
    case VarType::Currency:
      if (kind == ValueKind::Text) return value.ToString();
      if (kind == ValueKind::Integer) return static_cast<qlonglong>(value.ToLong());
      if (kind == ValueKind::Double) return value.ToDouble();
      return money(value.ToCurrency());
    case VarType::Boolean:
      // The suite's programs read a flag as 1 whatever the column: a true is stored
      // as 1 (never the runtime's -1) bound or written back, into any column.
      if (kind == ValueKind::Text) return value.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
      if (kind == ValueKind::Double) return value.ToBool() ? 1.0 : 0.0;
      if (kind == ValueKind::Money) return money(Currency::FromInt(value.ToBool() ? 1 : 0));
      return static_cast<qlonglong>(value.ToBool() ? 1 : 0);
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

}  // namespace ado
