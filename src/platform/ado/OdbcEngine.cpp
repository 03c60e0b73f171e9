// SQL Server and Oracle: the engines behind Qt's ODBC driver.
#include "platform/ado/Engine.h"
#include "platform/ado/SqliteDialect.h"

#include "platform/ado/SqlText.h"
#include "platform/util/EstadoPrograma.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <chrono>
#include <functional>

#include <sql.h>
#include <sqlext.h>

namespace ado {

namespace {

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
    // The column's own size and digits tell DATETIME (23, 3), SMALLDATETIME (16, 0)
    // and DATETIME2(n) (20 + n, n) apart.
    case 11: case 93: c = {adDBTimeStamp, 16, length > 0 ? length : 23, length > 0 ? decimals : 3, ValueKind::Date}; break;
    case -2: c = {adBinary, length, 0, 0, ValueKind::Binary}; break;
    case -3: c = {adVarBinary, length, 0, 0, ValueKind::Binary}; break;
    case -4: c = {adLongVarBinary, kUnbounded, 0, 0, ValueKind::Binary}; break;
    default: c = {adVariant, 0, 0, 0, ValueKind::Dynamic}; break;
  }
  return c;
}

// ---------------------------------------------------------------------------
// Values bound by the engine itself: QODBC binds an untyped null as binary and has
// no decimal binding, so the statements it prepares are given their values here.

std::function<void(const QString&, const QList<OdbcBinding>&)>& BindingObserver() {
  static std::function<void(const QString&, const QList<OdbcBinding>&)> observer;
  static const bool joined = EstadoPrograma::Unir([] { observer = nullptr; });
  Q_UNUSED(joined);
  return observer;
}

template <typename T>
QByteArray BytesOf(const T& value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

SQLHANDLE HandleOf(const QVariant& handle) {
  // QODBC hands its handles as the pointer type SQLHANDLE is.
  if (!handle.isValid() || (handle.metaType() != QMetaType::fromType<SQLHANDLE>() &&
                            qstrcmp(handle.typeName(), "SQLHANDLE") != 0))
    return nullptr;
  return *static_cast<const SQLHANDLE*>(handle.constData());
}

QString DiagnosticOf(SQLSMALLINT type, SQLHANDLE handle, long* native) {
  SQLCHAR state[6] = {0};
  SQLCHAR text[1024] = {0};
  SQLINTEGER code = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRecA(type, handle, 1, state, &code, text, sizeof text, &length))) return QString();
  *native = code;
  return QString::fromLocal8Bit(reinterpret_cast<const char*>(text));
}

// A statement's words, blanks and comments left out.
std::vector<SqlText::Token> Words(const QString& sql) {
  std::vector<SqlText::Token> t;
  for (SqlText::Token& token : SqlText::Tokenize(sql))
    if (!token.IsTrivia()) t.push_back(std::move(token));
  return t;
}

bool IsName(const SqlText::Token& t) {
  return t.kind == SqlText::Token::Word || t.kind == SqlText::Token::Bracket || t.kind == SqlText::Token::Quoted;
}

}  // namespace

OdbcBinding OdbcBindingOf(const QVariant& value, int datetimeSize) {
  OdbcBinding b;
  b.null = !value.isValid() || value.isNull();
  const int id = value.typeId();
  // A value of fixed size: its C and SQL types and its bytes.
  auto fixed = [&b](short cType, short sqlType, const QByteArray& bytes) {
    b.cType = cType;
    b.sqlType = sqlType;
    b.data = bytes;
    return b;
  };
  if (id == qMetaTypeId<ExactAmount>()) {
    // The exact decimal text, declared a decimal of the program's four places: the
    // driver converts it as ODBC reads a number ('.' for the point), whatever the
    // client's or the session's settings.
    b.cType = SQL_C_CHAR;
    b.sqlType = SQL_DECIMAL;
    b.size = 19;
    b.digits = 4;
    if (!b.null) b.data = value.value<ExactAmount>().value.ToString().toLatin1();
    return b;
  }
  switch (id) {
    case QMetaType::QDateTime: {
      TIMESTAMP_STRUCT t{};
      const int decimals = datetimeSize - 20;  // 20 includes the point
      if (!b.null) {
        const QDateTime d = value.toDateTime();
        t.year = static_cast<SQLSMALLINT>(d.date().year());
        t.month = static_cast<SQLUSMALLINT>(d.date().month());
        t.day = static_cast<SQLUSMALLINT>(d.date().day());
        t.hour = static_cast<SQLUSMALLINT>(d.time().hour());
        t.minute = static_cast<SQLUSMALLINT>(d.time().minute());
        t.second = static_cast<SQLUSMALLINT>(d.time().second());
        if (decimals > 0) {
          SQLUINTEGER keep = 1;
          for (int k = 0; k < 9 - qMin(9, decimals); ++k) keep *= 10;
          t.fraction = static_cast<SQLUINTEGER>(d.time().msec()) * 1000000u / keep * keep;
        }
      }
      b.size = static_cast<qulonglong>(datetimeSize);
      b.digits = static_cast<short>(qMax(0, decimals));
      return fixed(SQL_C_TIMESTAMP, SQL_TIMESTAMP, BytesOf(t));
    }
    case QMetaType::QDate: {
      DATE_STRUCT t{};
      if (!b.null) {
        const QDate d = value.toDate();
        t.year = static_cast<SQLSMALLINT>(d.year());
        t.month = static_cast<SQLUSMALLINT>(d.month());
        t.day = static_cast<SQLUSMALLINT>(d.day());
      }
      return fixed(SQL_C_DATE, SQL_DATE, BytesOf(t));
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
      return fixed(SQL_C_SLONG, SQL_INTEGER, BytesOf(static_cast<SQLINTEGER>(b.null ? 0 : value.toInt())));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return fixed(SQL_C_SBIGINT, SQL_BIGINT, BytesOf(static_cast<SQLBIGINT>(b.null ? 0 : value.toLongLong())));
    case QMetaType::Double:
    case QMetaType::Float:
      return fixed(SQL_C_DOUBLE, SQL_DOUBLE, BytesOf(static_cast<SQLDOUBLE>(b.null ? 0.0 : value.toDouble())));
    case QMetaType::Bool:
      return fixed(SQL_C_BIT, SQL_BIT, BytesOf(static_cast<unsigned char>(!b.null && value.toBool() ? 1 : 0)));
    case QMetaType::QByteArray: {
      b.cType = SQL_C_BINARY;
      b.sqlType = SQL_LONGVARBINARY;
      if (!b.null) b.data = value.toByteArray();
      b.size = static_cast<qulonglong>(qMax<qsizetype>(1, b.data.size()));
      return b;
    }
    case QMetaType::UnknownType:
      // A null whose column the statement does not tell: as a text, which every
      // server converts to any column's type.
      b.cType = SQL_C_CHAR;
      b.sqlType = SQL_VARCHAR;
      b.size = 1;
      return b;
    default:
      break;
  }
  // Texts (and anything else, as its text): UTF-16, as the driver manager's wide
  // characters are on this system.
  if (!b.null) {
    const QString text = value.toString();
    b.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }
  b.cType = SQL_C_WCHAR;
  b.sqlType = b.data.size() > 254 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
  b.size = static_cast<qulonglong>(qMax<qsizetype>(1, b.data.size()));
  return b;
}

QList<ValueKind> PlaceholderKinds(const QString& sql, const std::function<const TableMeta&(const QString&)>& table) {
  const std::vector<SqlText::Token> t = Words(sql);
  const int n = static_cast<int>(t.size());
  auto at = [&](int i) -> const SqlText::Token* { return i >= 0 && i < n ? &t[i] : nullptr; };
  auto punct = [&](int i, const char* p) { return at(i) && at(i)->IsPunct(p); };
  auto word = [&](int i, const char* w) { return at(i) && at(i)->IsWord(w); };
  auto kindOf = [&](const QString& tableName, const QString& column) {
    if (tableName.isEmpty()) return ValueKind::Dynamic;
    const TableMeta& m = table(tableName);
    const int c = m.exists ? m.IndexOf(BareName(column)) : -1;
    return c >= 0 ? m.columns[c].type.kind : ValueKind::Dynamic;
  };
  // The table named from i on ("dbo.T", "[T]"): its bare name, and where it ends.
  auto nameAt = [&](int& i) {
    QString name;
    while (at(i) && IsName(*at(i))) {
      name = at(i)->text;
      if (!punct(i + 1, ".")) { ++i; break; }
      i += 2;
    }
    return BareName(name);
  };
  enum class Mode { None, Values, Select, Set };
  Mode mode = Mode::None;
  QList<ValueKind> columns;  // the target's columns, for VALUES and SELECT
  QString updated;           // the table an UPDATE writes
  QList<ValueKind> kinds;
  int depth = 0;
  int item = 0;
  for (int i = 0; i < n; ++i) {
    const SqlText::Token& k = t[i];
    if (k.IsPunct("(")) {
      if (depth == 0 && mode == Mode::Values) item = 0;
      ++depth;
      continue;
    }
    if (k.IsPunct(")")) {
      --depth;
      continue;
    }
    if (k.IsPunct("?")) {
      ValueKind kind = ValueKind::Dynamic;
      const bool ends = !at(i + 1) || punct(i + 1, ",") || punct(i + 1, ")") || punct(i + 1, ";") ||
                        word(i + 1, "FROM") || word(i + 1, "WHERE") || word(i + 1, "UNION") || word(i + 1, "AS");
      if (mode == Mode::Values && depth == 1 && (punct(i - 1, "(") || punct(i - 1, ",")) && ends)
        kind = columns.value(item, ValueKind::Dynamic);
      else if (mode == Mode::Select && depth == 0 && (word(i - 1, "SELECT") || punct(i - 1, ",")) && ends)
        kind = columns.value(item, ValueKind::Dynamic);
      else if (mode == Mode::Set && depth == 0 && punct(i - 1, "=") && at(i - 2) && IsName(*at(i - 2)) && ends)
        kind = kindOf(updated, at(i - 2)->text);
      kinds << kind;
      continue;
    }
    if (k.IsPunct(",") && ((mode == Mode::Values && depth == 1) || (mode == Mode::Select && depth == 0))) {
      ++item;
      continue;
    }
    if (depth != 0) continue;
    if (k.IsWord("INTO")) {
      int j = i + 1;
      const QString target = nameAt(j);
      columns.clear();
      if (punct(j, "(")) {
        for (++j; j < n && !punct(j, ")"); ++j)
          if (IsName(t[j]) && (punct(j + 1, ",") || punct(j + 1, ")"))) columns << kindOf(target, t[j].text);
        i = j;
      } else {
        i = j - 1;
      }
      mode = Mode::None;
    } else if (k.IsWord("UPDATE") && i == 0) {
      int j = i + 1;
      updated = nameAt(j);
      i = j - 1;
    } else if (k.IsWord("SET") && !updated.isEmpty()) {
      mode = Mode::Set;
    } else if (k.IsWord("VALUES") && !columns.isEmpty()) {
      mode = Mode::Values;
    } else if (k.IsWord("SELECT") && !columns.isEmpty()) {
      mode = Mode::Select;
      item = 0;
    } else if (k.IsWord("FROM") || k.IsWord("WHERE")) {
      if (mode != Mode::Values) mode = Mode::None;
    } else if (k.IsWord("UNION")) {
      mode = Mode::None;
    }
  }
  return kinds;
}

QStringList SessionSettings(EngineKind kind) {
  // Oracle reads a number written as text by the session's decimal mark, which the
  // client's territory chooses (',' for the suite's users): the session is told
  // the program's own, the one every amount and statement text is written with.
  if (kind == EngineKind::Oracle) return {QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'")};
  return {};
}

void SetOdbcBindingObserver(std::function<void(const QString& sql, const QList<OdbcBinding>& bound)> observer) {
  BindingObserver() = std::move(observer);
}

namespace {

class OdbcEngine final : public Engine {
 public:
  OdbcEngine(QSqlDatabase db, EngineKind kind, bool sqliteDriver)
      : Engine(std::move(db)), kind_(kind), sqliteDriver_(sqliteDriver) {}
  // The SQLite ODBC driver speaks SQLite: the embedded engine's rewrites serve it.
  QString Translate(const QString& statement) const override {
    return sqliteDriver_ ? SqliteDialect::Rewrite(statement) : statement;
  }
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
    ResultSet result;
    Query(sql, parameters, result, [&](QVector<QVariant>&& row) { result.rows.push_back(std::move(row)); });
    return result;
  }

  // The driver's cursor is forward-only, so a row handed on is one the driver no
  // longer keeps.
  void RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& sink) override {
    ResultSet head;
    Query(sql, parameters, head, [&](QVector<QVariant>&& row) { sink(head.columns, row); });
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
  // Runs the statement: the result's columns, count of rows changed and whether it
  // gives rows go in `head`; each row, as it is read, to `row`.
  void Query(const QString& sql, const QList<QVariant>& parameters, ResultSet& head,
             const std::function<void(QVector<QVariant>&&)>& row) {
    if (!db_.isOpen()) throw EngineFailure{LostConnectionErrors(QStringLiteral("the connection is closed"))};
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (parameters.isEmpty()) {
      ok = q.exec(sql);
    } else {
      if (!q.prepare(sql)) Fail(q.lastError(), true);
      // Bound here, on the statement QODBC prepared; it then runs it with no values
      // of its own. The bindings' bytes live until the statement has run.
      const QList<OdbcBinding> bound = Bindings(sql, parameters);
      std::vector<SQLLEN> lengths(bound.size());
      Bind(q, bound, lengths);
      ok = q.exec();
    }
    if (!ok) Fail(q.lastError(), false);
    if (!q.isSelect()) {
      head.rowsAffected = q.numRowsAffected() > 0 ? q.numRowsAffected() : 0;
      return;
    }
    head.hasRows = true;
    const QSqlRecord rec = q.record();
    const int count = rec.count();
    for (int c = 0; c < count; ++c) {
      const QSqlField f = rec.field(c);
      ColumnMeta m;
      m.name = f.name();
      m.table = f.tableName();
      m.type = TypeFromOdbc(f.typeID(), f.length(), f.precision());
      m.nullable = f.requiredStatus() != QSqlField::Required;
      head.columns << m;
    }
    while (q.next()) {
      QVector<QVariant> values(count);
      for (int c = 0; c < count; ++c)
        if (!q.isNull(c)) values[c] = q.value(c);
      row(std::move(values));
    }
    if (q.lastError().isValid()) Fail(q.lastError(), false);
  }

  // The bindings of a statement's values; a null the program gave no type takes the
  // type of the column the statement writes it into.
  QList<OdbcBinding> Bindings(const QString& sql, const QList<QVariant>& parameters) {
    QList<ValueKind> kinds;
    for (const QVariant& v : parameters) {
      if (!v.isValid()) {
        kinds = PlaceholderKinds(sql, [this](const QString& name) -> const TableMeta& { return Table(name); });
        break;
      }
    }
    QList<OdbcBinding> bound;
    bound.reserve(parameters.size());
    for (int i = 0; i < parameters.size(); ++i) {
      const QVariant& v = parameters[i];
      const ValueKind kind = kinds.value(i, ValueKind::Dynamic);
      bound << OdbcBindingOf(v.isValid() || kind == ValueKind::Dynamic ? v : ToStored(Variant::Null(), kind, kind_),
                             DatetimeSize());
    }
    if (BindingObserver()) BindingObserver()(sql, bound);
    return bound;
  }

  void Bind(QSqlQuery& q, const QList<OdbcBinding>& bound, std::vector<SQLLEN>& lengths) {
    const SQLHANDLE statement = HandleOf(q.result()->handle());
    if (!statement) Fail(QSqlError(QStringLiteral("no statement handle"), QString(), QSqlError::StatementError), true);
    for (int i = 0; i < bound.size(); ++i) {
      const OdbcBinding& b = bound[i];
      lengths[i] = b.null ? SQL_NULL_DATA : static_cast<SQLLEN>(b.data.size());
      const SQLRETURN r = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, b.cType,
                                           b.sqlType, static_cast<SQLULEN>(b.size), b.digits,
                                           const_cast<char*>(b.data.constData()), b.data.size(), &lengths[i]);
      if (!SQL_SUCCEEDED(r)) {
        long native = 0;
        const QString text = DiagnosticOf(SQL_HANDLE_STMT, statement, &native);
        Fail(QSqlError(text, text, QSqlError::StatementError, QString::number(native)), true);
      }
    }
  }

  // The size the driver gives a timestamp ("yyyy-mm-dd hh:mm:ss" is 19; each
  // decimal of the seconds one more past the point), asked once, as QODBC asks it:
  // first in the wide form the connection was opened in (unixODBC answers the
  // narrow question on a wide connection with SQL_INVALID_HANDLE), then narrow. A
  // driver that answers neither (FreeTDS under unixODBC) is given the millisecond
  // the program's times hold, which every type of SQL Server with a fraction takes:
  // asking 19 would cut every fraction off.
  int DatetimeSize() {
    if (datetimeSize_ > 0) return datetimeSize_;
    constexpr int kMillisecond = 23;
    datetimeSize_ = kMillisecond;
    const SQLHANDLE connection = HandleOf(db_.driver()->handle());
    for (const bool wide : {true, false}) {
      const int size = connection ? TimestampSize(connection, wide) : 0;
      if (size > 0) {
        datetimeSize_ = size;
        break;
      }
    }
    return datetimeSize_;
  }

  static int TimestampSize(SQLHANDLE connection, bool wide) {
    SQLHANDLE statement = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement))) return 0;
    SQLINTEGER size = 0;
    const SQLRETURN r = wide ? SQLGetTypeInfoW(statement, SQL_TIMESTAMP) : SQLGetTypeInfo(statement, SQL_TIMESTAMP);
    if (SQL_SUCCEEDED(r) && SQL_SUCCEEDED(SQLFetch(statement)) &&
        !SQL_SUCCEEDED(SQLGetData(statement, 3, SQL_C_SLONG, &size, sizeof size, nullptr)))
      size = 0;
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return size;
  }

  // A SQL Server DATETIME holds its time in steps of 1/300 s, and the driver sends a
  // date-time as DATETIME2, to the 100 ns: the server widens the stored value to
  // compare them (.123 is stored as .1233333...), and the time read back would no
  // longer find its row. The value is made the column's own type first, rounded as
  // the column rounded it when it was written.
  QString Matches(const QString& quoted, const ColumnType& type) const override {
    if (kind_ == EngineKind::SqlServer && !sqliteDriver_ && type.kind == ValueKind::Date && type.type == adDBTimeStamp) {
      if (type.precision == 23 && type.scale == 3) return quoted + QStringLiteral(" = CAST(? AS DATETIME)");
      if (type.precision == 16 && type.scale == 0) return quoted + QStringLiteral(" = CAST(? AS SMALLDATETIME)");
    }
    return Engine::Matches(quoted, type);
  }

  EngineKind kind_;
  bool sqliteDriver_;
  int datetimeSize_ = 0;
};

}  // namespace

std::unique_ptr<Engine> MakeOdbcEngine(QSqlDatabase db, EngineKind kind, bool sqliteDriver) {
  return std::make_unique<OdbcEngine>(std::move(db), kind, sqliteDriver);
}

}  // namespace ado
