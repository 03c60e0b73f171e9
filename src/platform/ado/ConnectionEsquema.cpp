// What the engine's catalogue says (OpenSchema) and the embedded tables' length checks.
#include "platform/ado/Connection.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"
#include "platform/ado/Recordset.h"

namespace ado {

using interno::RaisePlain;

// Builds the catalogue rows in memory from the engine's table descriptions, not from a query of
// its own: the tables are gathered first, then filtered and laid out as the rowset asked for. A
// criteria list shorter than four entries is fine, since value() gives an empty text past its end.
Recordset Connection::OpenSchema(SchemaEnum schema, const QStringList& criteria) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  const QString tableWanted = criteria.value(2).trimmed();
  const QString columnWanted = criteria.value(3).trimmed();
  auto matches = [](const QString& wanted, const QString& name) {
    return wanted.isEmpty() || wanted.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
  };
  QList<TableMeta> tables;
  try {
    // A named table is looked up alone, which spares listing the whole database; a name the engine
    // does not know gives no rows, not an error.
    if (!tableWanted.isEmpty()) {
      const TableMeta& t = d_->engine->Table(tableWanted);
      if (t.exists) tables << t;
    } else {
      tables = d_->engine->Tables();
    }
  } catch (const EngineFailure& f) {
    d_->Raise(*this, f);
  }
  const QString catalog = d_->defaultDatabase;
  auto textColumn = [](const char* name) {
    ColumnMeta m;
    m.name = QString::fromLatin1(name);
    m.type = {adVarWChar, 128, 0, 0, ValueKind::Text};
    return m;
  };
  auto intColumn = [](const char* name, DataType type) {
    ColumnMeta m;
    m.name = QString::fromLatin1(name);
    m.type = {type, 4, 10, 0, ValueKind::Integer};
    return m;
  };
  ResultSet r;
  // Set before any row is found, so a search that matches nothing still gives a result with its
  // columns.
  r.hasRows = true;
  if (schema == adSchemaTables) {
    r.columns << textColumn("TABLE_CATALOG") << textColumn("TABLE_SCHEMA") << textColumn("TABLE_NAME")
              << textColumn("TABLE_TYPE") << textColumn("DESCRIPTION");
    for (const TableMeta& t : tables) {
      if (!matches(tableWanted, t.name)) continue;
      // The fourth criterion depends on the schema: here it is the table type, below it is the
      // column name. With "VIEW" in it, ordinary tables are skipped.
      const QString type = criteria.value(3).trimmed();
      const QString mine = t.isView ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
      if (!type.isEmpty() && type.compare(mine, Qt::CaseInsensitive) != 0) continue;
      // Values go by position, so they must keep the order of the columns declared above.
      r.rows.push_back({catalog, QVariant(), t.name, mine, QVariant()});
    }
  } else if (schema == adSchemaColumns) {
    ColumnMeta nullable;
    nullable.name = QStringLiteral("IS_NULLABLE");
    nullable.type = {adBoolean, 2, 0, 0, ValueKind::Bool};
    r.columns << textColumn("TABLE_CATALOG") << textColumn("TABLE_SCHEMA") << textColumn("TABLE_NAME")
              << textColumn("COLUMN_NAME") << intColumn("ORDINAL_POSITION", adInteger)
              << textColumn("COLUMN_DEFAULT") << nullable << intColumn("DATA_TYPE", adSmallInt)
              << intColumn("CHARACTER_MAXIMUM_LENGTH", adInteger) << intColumn("NUMERIC_PRECISION", adSmallInt)
              << intColumn("NUMERIC_SCALE", adSmallInt);
    for (const TableMeta& t : tables) {
      if (!matches(tableWanted, t.name)) continue;
      // The ordinal counts from 1 over the whole table, before the name filter: asking for the
      // third column alone still gives 3.
      for (int i = 0; i < t.columns.size(); ++i) {
        const TableColumn& c = t.columns[i];
        if (!matches(columnWanted, c.name)) continue;
        // Length is filled for text only, precision and scale for numbers only; a column of
        // another kind has Null in all three.
        const bool text = c.type.kind == ValueKind::Text;
        const bool numeric = c.type.kind == ValueKind::Money || c.type.kind == ValueKind::Integer || c.type.kind == ValueKind::Double;
        r.rows.push_back({catalog, QVariant(), t.name, c.name, i + 1,
                          c.defaultValue.isEmpty() ? QVariant() : QVariant(c.defaultValue), c.notNull ? 0 : 1,
                          static_cast<int>(c.type.type), text ? QVariant(static_cast<qlonglong>(c.type.size)) : QVariant(),
                          numeric ? QVariant(c.type.precision) : QVariant(), numeric ? QVariant(c.type.scale) : QVariant()});
      }
    }
  } else {
    const QString text = QStringLiteral("Object or provider is not capable of performing requested operation.");
    errors_.Add({3251, text, QStringLiteral("ADODB.Connection"), QString(), 0});
    RaisePlain(3251, text);
  }
  return MakeRecordset(std::move(r), this, d_->kind);
}

void LengthCheckTriggers(Connection& connection) {
  // A closed connection has kind None and returns here too, before GetEngine could raise 3709.
  if (connection.Kind() != EngineKind::Sqlite) return;
  Engine& engine = connection.GetEngine();
  engine.ForgetMetadata();
  // The names are copied out first, so the loop that calls TableChanged does not walk the engine's
  // own list.
  QStringList names;
  for (const TableMeta& t : engine.Tables())
    if (!t.isView) names << t.name;
  for (const QString& n : names) {
    try {
      engine.TableChanged(n);
    } catch (const EngineFailure& f) {
      // The first table that fails ends the loop. While a new file is being built, this exception
      // makes Open roll back and delete it.
      for (const Error& e : f.errors) connection.Errors().Add(e);
      throw AdoError(f.errors.value(0).Number, f.errors.value(0).Description);
    }
  }
}

}  // namespace ado
