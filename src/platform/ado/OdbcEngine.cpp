// SQL Server and Oracle: the engines behind Qt's ODBC driver.
#include "platform/ado/Engine.h"
#include "platform/ado/SqliteDialect.h"

#include "platform/ado/SqlText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <functional>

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
      for (const QVariant& v : parameters) q.addBindValue(v);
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

  EngineKind kind_;
  bool sqliteDriver_;
};

}  // namespace

std::unique_ptr<Engine> MakeOdbcEngine(QSqlDatabase db, EngineKind kind, bool sqliteDriver) {
  return std::make_unique<OdbcEngine>(std::move(db), kind, sqliteDriver);
}

}  // namespace ado
