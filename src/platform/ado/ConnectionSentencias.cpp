// Running statements: as text, with values bound, row by row, as a batch, or as a prepared command.
#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"

#include "platform/ado/AdoInternal.h"
#include "platform/ado/ConnectionInterno.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlText.h"
#include "platform/ado/SqliteDialect.h"

#include <QRegularExpression>

namespace ado {

namespace {

using interno::RaisePlain;

enum class TransactionVerb { None, Begin, Commit, Rollback, Save };

// "BEGIN TRAN[SACTION] [name]", "COMMIT [TRAN[SACTION]|WORK] [name]", "ROLLBACK ...",
// "SAVE TRAN[SACTION] name", as SQL Server reads them.
TransactionVerb VerbOf(const QString& statement) {
  // Only the first two words decide the verb. "COMMIT", "COMMIT WORK" and "COMMIT TRAN t1" all
  // give Commit, while "COMMIT t1" gives None and goes to the engine as an ordinary statement.
  const QString first = SqlText::FirstKeyword(statement);
  if (first != "BEGIN" && first != "COMMIT" && first != "ROLLBACK" && first != "SAVE") return TransactionVerb::None;
  const QStringList words = statement.simplified().toUpper().split(' ', Qt::SkipEmptyParts);
  const QString second = words.size() > 1 ? words[1] : QString();
  const bool tran = second == "TRAN" || second == "TRANSACTION";
  if (first == "BEGIN") {
    // "BEGIN DISTRIBUTED TRAN" has three words and counts as Begin; a bare "BEGIN DISTRIBUTED"
    // does not.
    if (tran || (second == "DISTRIBUTED" && words.size() > 2)) return TransactionVerb::Begin;
    return TransactionVerb::None;  // a BEGIN ... END block
  }
  if (first == "SAVE") return tran ? TransactionVerb::Save : TransactionVerb::None;
  if (second.isEmpty() || tran || second == "WORK") return first == "COMMIT" ? TransactionVerb::Commit : TransactionVerb::Rollback;
  return TransactionVerb::None;
}

bool IsSchemaChange(const QString& keyword) {
  return keyword == "CREATE" || keyword == "ALTER" || keyword == "DROP";
}

// The table a CREATE TABLE or ALTER TABLE statement names.
QString TableDefinedBy(const QString& statement) {
  // The capture takes the name with its owner and BareName then strips that: "CREATE TABLE
  // dbo.Pedidos (id INT)" captures "dbo.Pedidos" and yields "Pedidos". DROP TABLE or CREATE INDEX
  // does not match, so the result is empty and Execute leaves out TableChanged.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(?:CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?|ALTER\\s+TABLE\\s+)"
                     "((?:\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w#@$]+)(?:\\.(?:\\[[^\\]]+\\]|\"[^\"]+\"|[\\w#@$]+))?)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(statement);
  return m.hasMatch() ? BareName(m.captured(1)) : QString();
}

// A COMMIT or ROLLBACK sent as text with nothing begun: the server's own refusal.
[[noreturn]] void RaiseNothingBegun(Errors& errors, const char* verb, long native) {
  const QString text =
      QStringLiteral("The %1 TRANSACTION request has no corresponding BEGIN TRANSACTION.").arg(QLatin1String(verb));
  errors.Add({err::ErrorsInCommand, text, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), QStringLiteral("25000"),
              native});
  RaisePlain(err::ErrorsInCommand, text);
}

// A read under way on the connection, from its first row to its end or failure.
struct Leyendo {
  // Refers to the connection's own counter, so nested reads add up. The destructor lowers it when
  // an exception leaves the scope too; a copy would lower it twice, hence the deleted copy
  // operations.
  int& n;
  explicit Leyendo(int& c) : n(c) { ++n; }
  ~Leyendo() { --n; }
  Leyendo(const Leyendo&) = delete;
  Leyendo& operator=(const Leyendo&) = delete;
};

}  // namespace

namespace interno {

Error ValueCountError(qsizetype placeholders, qsizetype values) {
  const QString text = QStringLiteral("La sentencia tiene %1 marcadores de valor (?) y se le dieron %2 valores: no se "
                                      "ejecutó.")
                           .arg(placeholders)
                           .arg(values);
  // The native code tells the two cases apart: 3 placeholders with 2 values reports a missing
  // value, 2 with 3 reports too many.
  const long native = placeholders > values ? kNativeValueMissing : kNativeTooManyValues;
  return {kValueCount, text, QStringLiteral("ADODB.Connection"), QStringLiteral("07002"), native};
}

qsizetype Placeholders(const QString& sql) {
  qsizetype placeholders = 0;
  for (const SqlText::Token& t : SqlText::Tokenize(sql))
    if (t.IsPunct("?")) ++placeholders;
  return placeholders;
}

// Called before anything reaches the engine. The error goes into Errors first and is raised
// afterwards, so a caller that catches it can still read the native code there.
void CheckValueCount(Connection& owner, qsizetype placeholders, qsizetype values) {
  if (placeholders == values) return;
  const Error error = ValueCountError(placeholders, values);
  owner.Errors().Add(error);
  RaisePlain(error.Number, error.Description);
}

}  // namespace interno

qsizetype Connection::Impl::Placeholders(const QString& statement) {
  // The count is kept under the exact text, so a repeated statement is tokenized once; texts that
  // differ by a single blank are separate entries.
  const auto kept = placeholders.constFind(statement);
  if (kept != placeholders.constEnd()) return kept.value();
  // Texts the program builds are few; one built anew for every call must not grow it for ever.
  if (placeholders.size() >= 4096) placeholders.clear();
  return placeholders.insert(statement, interno::Placeholders(statement)).value();
}

Recordset Connection::Execute(const QString& sql, long* rowsAffected) { return Execute(sql, QList<Variant>(), rowsAffected); }

// Runs the statements in order with no transaction of its own: when a later one fails, what the
// earlier ones did is not undone here. The returned recordset is that of the first statement with
// rows, and rowsAffected, written only on success, adds up the statements without rows. An UPDATE
// of 3 rows followed by a DELETE of 2 gives 5.
Recordset Connection::Execute(const QString& sql, const QList<Variant>& parameters, long* rowsAffected) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  // Counted over the whole text before it is split, so a wrong number of values stops every
  // statement and not just the one holding the "?".
  interno::CheckValueCount(*this, d_->Placeholders(sql), parameters.size());
  const QList<QVariant> bound = ToStoredParameters(parameters, d_->kind);

  // The values form one list in placeholder order, with nothing to say which statement each
  // belongs to. A text that comes with values is therefore run unsplit.
  const QStringList statements = parameters.isEmpty() ? SqlText::SplitStatements(sql) : QStringList{sql};
  Recordset result;
  bool haveResult = false;
  long total = 0;
  for (const QString& statement : statements) {
    switch (VerbOf(statement)) {
      // Transaction verbs go through the connection's own methods and not to the engine as text,
      // so that the nesting level stays in step with the transaction. The continue moves on to the
      // next statement of the loop.
      case TransactionVerb::Begin: BeginTrans(); continue;
      case TransactionVerb::Commit:
        // Tested here because CommitTrans would raise its own "No transaction is active." in place
        // of the server's error 3902.
        if (d_->level == 0) RaiseNothingBegun(errors_, "COMMIT", 3902);
        CommitTrans();
        continue;
      case TransactionVerb::Rollback:
        if (d_->level == 0) RaiseNothingBegun(errors_, "ROLLBACK", 3903);
        RollbackTrans();
        continue;
      case TransactionVerb::Save: continue;
      case TransactionVerb::None: break;
    }
    const QString text = d_->Prepared(statement, parameters);
    if (text.trimmed().isEmpty()) continue;
    ResultSet r = d_->Run(*this, text, bound);
    const QString keyword = SqlText::FirstKeyword(text);
    if (IsSchemaChange(keyword)) {
      // Both go before TableChanged: metadata kept from before the statement would describe the
      // old columns, and compiled statements were prepared against the old schema.
      d_->engine->ForgetMetadata();
      d_->engine->ForgetStatements();
      const QString table = TableDefinedBy(text);
      if (!table.isEmpty()) {
        try {
          d_->engine->TableChanged(table);
        } catch (const EngineFailure&) {
          // the table stands; only its length checks are missing
          ErrorIgnorado(Q_FUNC_INFO);
        }
      }
    }
    if (r.hasRows) {
      // Later row sets are dropped, though their statements have run.
      if (!haveResult) {
        result = MakeRecordset(std::move(r), this, d_->kind);
        haveResult = true;
      }
    } else {
      total += static_cast<long>(r.rowsAffected);
    }
  }
  if (rowsAffected) *rowsAffected = total;
  return result;
}

// Hands rows to the callback without building a Recordset. The hooks and the translation are
// applied once, through Prepared, before the read starts.
void Connection::ForEachRow(const QString& sql, const QList<Variant>& parameters,
                            const std::function<void(const QList<Variant>& row)>& row) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  interno::CheckValueCount(*this, d_->Placeholders(sql), parameters.size());
  const QList<QVariant> bound = ToStoredParameters(parameters, d_->kind);
  const QString text = d_->Prepared(sql, parameters);
  QList<Variant> values;
  // Declared after the checks, so a refused call is not counted as a read. It lasts until the
  // function returns, also when the engine or the callback throws.
  const Leyendo leyendo(d_->reading);
  d_->Guarded(*this, [&] {
    d_->Observe(text);
    d_->engine->RunEach(text, bound, [&](const QList<ColumnMeta>& columns, const QVector<QVariant>& raw) {
      // One list serves all the rows, so the callback must copy what it wants to keep after it
      // returns.
      values.clear();
      for (int c = 0; c < raw.size(); ++c) values << FromStored(raw[c], columns.at(c).type.kind);
      row(values);
    });
  });
}

QString RowView::Text(int column) const {
  const Variant v = Value(column);
  return v.IsNull() ? QString() : v.ToString();
}

// Null reads as 0 here; a caller that must tell the two apart uses IntegerOrNull.
qint64 RowView::Integer(int column) const {
  const Variant v = Value(column);
  return v.IsNull() ? 0 : v.ToLong();
}

std::optional<qint64> RowView::IntegerOrNull(int column) const {
  const Variant v = Value(column);
  if (v.IsNull()) return std::nullopt;
  return v.ToLong();
}

// The answer of a view with no faster way to give a text: false, with both output arguments left
// as they were.
bool RowView::TextAscii(int, std::string_view&, Digitos&) const { return false; }

// Gives the value as a plain integer, real or text. Empty and Null return the default Stored,
// Boolean goes in as an integer, and Currency goes through a double.
RowView::Stored RowView::StoredValue(int column) const {
  const Variant v = Value(column);
  Stored s;
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return s;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
      s.kind = Stored::Kind::Integer;
      s.integer = v.ToLong();
      return s;
    case VarType::Double:
    case VarType::Currency:
      s.kind = Stored::Kind::Real;
      s.real = v.ToDouble();
      return s;
    case VarType::Date: stored_ = SqliteDialect::FormatDate(v.ToDate()).toUtf8(); break;
    default: stored_ = v.ToString().toUtf8(); break;
  }
  s.kind = Stored::Kind::Text;
  // The bytes point into stored_, a buffer of the view itself: the next text or date read through
  // StoredValue replaces them, so copy them before asking for another column.
  s.bytes = std::string_view(stored_.constData(), static_cast<std::size_t>(stored_.size()));
  return s;
}

// As ForEachRow, but values are read when the callback asks for them. The view may be a temporary
// over the engine's current row, so neither it nor its bytes may be kept after the callback
// returns.
void Connection::ForEachRowView(const QString& sql, const QList<Variant>& parameters,
                                const std::function<void(const RowView& row)>& row) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  interno::CheckValueCount(*this, d_->Placeholders(sql), parameters.size());
  const QList<QVariant> bound = ToStoredParameters(parameters, d_->kind);
  const QString text = d_->Prepared(sql, parameters);
  const Leyendo leyendo(d_->reading);
  d_->Guarded(*this, [&] {
    d_->Observe(text);
    d_->engine->RunEachView(text, bound, row);
  });
}

long Connection::ExecuteBatch(const QString& sql, const std::vector<QList<Variant>>& rows) {
  errors_.Clear();
  d_->EnsureUsable(*this);
  const qsizetype placeholders = d_->Placeholders(sql);
  // Every row is checked before the first one runs, so a bad last row leaves the database
  // untouched.
  for (const QList<Variant>& values : rows) interno::CheckValueCount(*this, placeholders, values.size());
  // Rows whose values want the statement written otherwise run as their own batch,
  // in the order given.
  std::vector<std::pair<QString, std::vector<QList<QVariant>>>> batches;
  const bool byValues = d_->valuesHook && !d_->building;
  // The first hook sees only the text, so its result serves all rows; the values hook is asked
  // again for each row that has values. Both are passed over while building is set.
  const QString routed = d_->hook && !d_->building ? d_->hook(sql) : sql;
  const QString plain = d_->engine->Translate(routed);
  for (const QList<Variant>& values : rows) {
    QString text = plain;
    if (byValues && !values.isEmpty()) {
      const QString withValues = d_->valuesHook(routed, values);
      if (withValues != routed) text = d_->engine->Translate(withValues);
    }
    // Compares with the last batch alone, which keeps the rows in order: texts A, A, B, A make
    // three batches of 2, 1 and 1 rows. Joining the last A to the first batch would run it before
    // B.
    if (batches.empty() || batches.back().first != text) batches.emplace_back(text, std::vector<QList<QVariant>>());
    batches.back().second.push_back(ToStoredParameters(values, d_->kind));
  }
  // With no rows the statement still passes through Guarded and the engine once, with an empty
  // list of values.
  if (batches.empty()) batches.emplace_back(plain, std::vector<QList<QVariant>>());
  long long changed = 0;
  for (const auto& [text, bound] : batches) {
    d_->Guarded(*this, [&] {
      d_->Observe(text);
      changed += d_->engine->RunBatch(text, bound);
    });
  }
  return static_cast<long>(changed);
}

Command::Command(Connection& connection, const QString& sql) : cn_(connection), sql_(sql) {}

void Command::Execute(const QList<Variant>& parameters, long* rowsAffected) {
  cn_.errors_.Clear();
  cn_.d_->EnsureUsable(cn_);
  interno::CheckValueCount(cn_, cn_.d_->Placeholders(sql_), parameters.size());
  Engine* engine = cn_.d_->engine.get();
  // Routed and translated once: the engine keeps the statement prepared under that text.
  if (engine != engine_ || route_ != cn_.d_->hookGeneration) {  // first run, reopened, or a new route
    routed_ = cn_.d_->hook && !cn_.d_->building ? cn_.d_->hook(sql_) : sql_;
    text_ = engine->Translate(routed_);
    engine_ = engine;
    route_ = cn_.d_->hookGeneration;
  }
  QString text = text_;
  // Asked on every run because the answer depends on the values. The result stays in the local
  // text, so text_ still holds the plain translation for the next run.
  if (cn_.d_->valuesHook && !parameters.isEmpty() && !cn_.d_->building) {
    const QString conValores = cn_.d_->valuesHook(routed_, parameters);
    if (conValores != routed_) text = engine->Translate(conValores);
  }
  // A command runs row after row: its values go to the engine as they are, bound
  // without a list of converted copies made for each run.
  ResultSet r;
  cn_.d_->Guarded(cn_, [&] {
    cn_.d_->Observe(text);
    r = engine->RunValues(text, parameters, cn_.d_->kind);
  });
  if (rowsAffected) *rowsAffected = static_cast<long>(r.rowsAffected);
}

}  // namespace ado
