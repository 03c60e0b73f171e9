// What every engine shares: the table metadata it reads once per table, and the
// name helpers the recordsets use to find a statement's one table.
#include "platform/ado/Engine.h"

#include "platform/ado/SqlText.h"

#include <QSqlDriver>

namespace ado {

// ---------------------------------------------------------------------------
// Table metadata

int TableMeta::IndexOf(const QString& column) const {
  // Ignores letter case and blanks around the name asked for; -1 when no column matches.
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(column.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The key drops owner, quoting and case, so "dbo.T" and "[t]" share one entry. What ReadTable
// returns is kept even for a table that does not exist, until ForgetMetadata. The reference points
// into the cache: ForgetMetadata ends it, and reading another table may move it.
const TableMeta& Engine::Table(const QString& name) {
  const QString key = BareName(name).toLower();
  auto it = tables_.find(key);
  if (it == tables_.end()) it = tables_.insert(key, ReadTable(BareName(name)));
  return it.value();
}

bool Engine::IsAlive() const { return db_.isOpen(); }

// This fallback holds the whole result in memory before the first row is handed over.
void Engine::RunEach(const QString& sql, const QList<QVariant>& parameters, const RowSink& row) {
  const ResultSet r = Run(sql, parameters);
  for (const QVector<QVariant>& values : r.rows) row(r.columns, values);
}

namespace {

// A row RunEach read, seen through its columns' types.
class StoredRowView final : public RowView {
 public:
  // Keeps references and copies nothing, so it is valid only while the row handed to the RunEach
  // callback exists.
  StoredRowView(const QList<ColumnMeta>& columns, const QVector<QVariant>& row) : columns_(columns), row_(row) {}
  int Count() const override { return static_cast<int>(row_.size()); }
  Variant Value(int column) const override { return FromStored(row_.at(column), columns_.at(column).type.kind); }

 private:
  const QList<ColumnMeta>& columns_;
  const QVector<QVariant>& row_;
};

}  // namespace

void Engine::RunEachView(const QString& sql, const QList<QVariant>& parameters, const ViewSink& row) {
  RunEach(sql, parameters, [&](const QList<ColumnMeta>& columns, const QVector<QVariant>& values) {
    row(StoredRowView(columns, values));
  });
}

long long Engine::RunBatch(const QString& sql, const std::vector<QList<QVariant>>& rows) {
  long long changed = 0;
  // Stops at the first row that throws. The rows before it have already run, and undoing them is
  // up to the caller's transaction.
  for (const QList<QVariant>& values : rows) changed += Run(sql, values).rowsAffected;
  return changed;
}

std::unique_ptr<RowStream> Engine::RunStreamed(const QString& sql, const QList<QVariant>& parameters, ResultSet& whole) {
  // The fallback reads everything at once; the null stream tells the caller to take the rows from
  // whole.
  whole = Run(sql, parameters);
  return nullptr;
}

QString Engine::Quote(const QString& name) const {
  if (db_.driver()) return db_.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
  return '"' + name + '"';
}

QString BareName(const QString& name) {
  QString n = name.trimmed();
  // An owner prefix: dbo.T; the last dot with no closing bracket or quote after it.
  qsizetype dot = -1;
  // Searches from the end and stops at a closing bracket or quote, so a dot inside quoting is not
  // taken for an owner's: "dbo.T" gives "T", while "[a.b]" keeps its dot and gives "a.b".
  for (qsizetype i = n.size() - 1; i >= 0; --i) {
    const QChar c = n.at(i);
    if (c == u']' || c == u'"') break;
    if (c == u'.') {
      dot = i;
      break;
    }
  }
  if (dot > 0) n = n.mid(dot + 1);
  if ((n.startsWith('[') && n.endsWith(']')) || (n.startsWith('"') && n.endsWith('"')) ||
      (n.startsWith('`') && n.endsWith('`')))
    n = n.mid(1, n.size() - 2);
  return n;
}

// Works on the top-level words alone. "SELECT a FROM T x WHERE b = 1" finds T after FROM, passes
// over the alias x, stops at WHERE and returns "T". Any doubt gives an empty result.
QString SingleTableOf(const QString& select) {
  const QStringList tokens = SqlText::TopLevelWords(select);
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
    // The furthest an alias can stand is from + 3, as x does in "FROM T AS x"; another word beyond
    // it means this is not a plain single table.
    if (i > from + 3) return {};  // more than an alias after the table: a comma join
  }
  if (table == "'" || table == ",") return {};
  return table;
}

}  // namespace ado
