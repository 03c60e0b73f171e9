// The embedded file's tables described to the layer above, and the length checks
// that make SQLite refuse what SQL Server would.
#include "platform/ado/SqliteEngineInternal.h"

#include <QStringList>
#include <algorithm>

namespace ado::interno {

QString SqliteEngine::Quote(const QString& name) const {
  return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

TableMeta SqliteEngine::ReadTable(const QString& name) {
  TableMeta t;
  // The search stops at the first hit, so a temporary table is described only when the main
  // catalogue has no such name.
  for (const char* master : {"sqlite_master", "sqlite_temp_master"}) {
    const ResultSet r = Run(QStringLiteral("SELECT type, name, sql FROM %1 WHERE type IN ('table','view') AND name = ? COLLATE NOCASE")
                                .arg(QLatin1String(master)),
                            {name});
    if (!r.rows.empty()) {
      t.exists = true;
      t.isView = r.rows[0][0].toString() == QLatin1String("view");
      // Kept as the catalogue spells it, since the lookup ignores case.
      t.name = r.rows[0][1].toString();
      const QString definition = r.rows[0][2].toString();
      t.hasRowid = !t.isView && !definition.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
      t.checksLengths = !t.isView && definition.contains(QLatin1String(kLengthCheck), Qt::CaseInsensitive);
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
  // Columns arrive in table order: for a table (a, b) with PRIMARY KEY (b, a) the pairs (2, a),
  // (1, b) sort to b, a.
  std::sort(key.begin(), key.end());
  for (const auto& k : key) t.primaryKey << k.second;
  return t;
}

QList<TableMeta> SqliteEngine::Tables() {
  QList<TableMeta> out;
  // The underscore is escaped because LIKE would otherwise take it for any character and also hide
  // a table named sqlitex.
  const ResultSet r = Run(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"), {});
  for (const auto& row : r.rows) out << Table(row[0].toString());
  return out;
}

void SqliteEngine::TableChanged(const QString& table) {
  ForgetMetadata();
  const TableMeta& t = Table(table);
  if (!t.exists || t.isView) return;
  QStringList checks;
  for (const auto& c : t.columns) {
    // With a size of 5, 'abcdef' is refused, while 'niño ' has 6 bytes but 4 characters once
    // trimmed and passes. NULL passes too, as its length compares as NULL.
    if (c.type.kind != ValueKind::Text || c.type.size <= 0 || c.type.size >= kUnbounded ||
        c.type.type == adLongVarWChar || c.type.type == adGUID)
      continue;
    // Trimming copies the value and counting characters walks it; a value whose
    // bytes fit the limit has no more characters than that, so most rows pass on
    // the byte length alone, which is read without walking.
    checks << QStringLiteral("(length(CAST(NEW.%1 AS BLOB)) > %2 AND length(rtrim(NEW.%1, ' ')) > %2)")
                  .arg(Quote(c.name))
                  .arg(c.type.size);
  }
  for (const char* when : {"INSERT", "UPDATE"}) {
    const QString trigger = Quote(QStringLiteral("%1_%2_%3").arg(QLatin1String(kLengthCheck), t.name,
                                                                 QString::fromLatin1(when).toLower()));
    // Dropped even when nothing replaces it, so a table that no longer needs checks loses its old
    // trigger.
    Run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger), {});
    if (checks.isEmpty() || t.checksLengths) continue;
    Run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, "
                       "'String or binary data would be truncated.'); END")
            .arg(trigger, QLatin1String(when), Quote(t.name), checks.join(QLatin1String(" OR "))),
        {});
  }
}

}  // namespace ado::interno
