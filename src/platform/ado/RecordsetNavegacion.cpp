// Moving through the recordset's rows, and the filter that narrows them.
#include "platform/ado/RecordsetInterno.h"
#include "platform/ado/TextosAdo.h"

#include <QRegularExpression>

namespace ado {

// The recordset's errors and edit rule, shared by its files.
using namespace interno;

namespace {

// Returns from itself when that row is live, and order.size(), the position past the end, when no
// live row follows.
long NextLive(const Recordset::Impl& d, long from) {
  long p = from;
  while (p < static_cast<long>(d.order.size()) && d.rows[d.order[p]].deleted) ++p;
  return p;
}

// The mirror of NextLive(): it gives -1, the position before the first row, when no live row is
// left.
long PreviousLive(const Recordset::Impl& d, long from) {
  long p = from;
  while (p >= 0 && d.rows[d.order[p]].deleted) --p;
  return p;
}

}  // namespace

void Recordset::MoveFirst() {
  d_->CheckOpen();
  if (d_->dropped > 0) Whole();
  FinishEdit(*this, *d_);
  // Tested after FinishEdit(), so the count is taken with any pending edit already written.
  if (d_->live == 0) RaiseNoCurrent();
  d_->pos = NextLive(*d_, 0);
}

void Recordset::MoveLast() {
  d_->CheckOpen();
  // The last row is known only once the remaining ones have been read.
  d_->ReadRest();
  FinishEdit(*this, *d_);
  if (d_->live == 0) RaiseNoCurrent();
  d_->pos = PreviousLive(*d_, static_cast<long>(d_->order.size()) - 1);
}

void Recordset::MoveNext() {
  d_->CheckOpen();
  if (Eof()) RaiseNoCurrent();
  // A streamed recordset goes forward through Advance(), without the order list or the writing of
  // a pending edit.
  if (d_->stream) {
    d_->Advance();
    return;
  }
  FinishEdit(*this, *d_);
  d_->pos = NextLive(*d_, d_->pos + 1);
}

void Recordset::MovePrevious() {
  d_->CheckOpen();
  Whole();
  if (Bof()) RaiseNoCurrent();
  FinishEdit(*this, *d_);
  d_->pos = PreviousLive(*d_, d_->pos - 1);
}

// Raises only when already past the end in the direction asked. A move that runs out of rows stops
// there quietly: from position 1 of three live rows, Move(5) goes to 2, then 3, and ends at the
// end.
void Recordset::Move(long rows) {
  d_->CheckOpen();
  if (rows == 0) return;
  if (rows < 0) Whole();
  if ((rows > 0 && Eof()) || (rows < 0 && Bof())) RaiseNoCurrent();
  if (d_->stream) {
    for (long i = 0; i < rows && !Eof(); ++i) d_->Advance();
    return;
  }
  FinishEdit(*this, *d_);
  for (long i = 0; i < std::abs(rows); ++i) {
    if (rows > 0) {
      if (d_->pos >= static_cast<long>(d_->order.size())) break;
      d_->pos = NextLive(*d_, d_->pos + 1);
    } else {
      if (d_->pos < 0) break;
      d_->pos = PreviousLive(*d_, d_->pos - 1);
    }
  }
}

long Recordset::RecordCount() const {
  d_->CheckOpen();
  d_->ReadRest();
  return d_->dropped + d_->live;
}

long Recordset::AbsolutePosition() const {
  d_->CheckOpen();
  // These are ADO's own codes for the end and the beginning. In an empty recordset, where both
  // could hold, the end wins because it is tested first.
  if (Eof()) return -3;
  if (Bof()) return -2;
  // Positions count from 1 and include the dropped rows. With 100 dropped, pos at 2 and the row at
  // 1 deleted, the result is 102.
  long n = d_->dropped;
  for (long p = 0; p <= d_->pos; ++p)
    if (!d_->rows[d_->order[p]].deleted) ++n;
  return n;
}

void Recordset::SetAbsolutePosition(long position) {
  d_->CheckOpen();
  Whole();
  // The range is checked before FinishEdit(), so a position out of range leaves a pending edit
  // unwritten.
  if (position < 1 || position > d_->live)
    Raise(err::NoCurrentRecord, textos::SinRegistroActualCorto());
  FinishEdit(*this, *d_);
  long n = 0;
  for (long p = 0; p < static_cast<long>(d_->order.size()); ++p) {
    if (d_->rows[d_->order[p]].deleted) continue;
    if (++n == position) {
      d_->pos = p;
      return;
    }
  }
}

Fields Recordset::Fields() {
  d_->CheckOpen();
  return ado::Fields(this);
}

// ---------------------------------------------------------------------------
// Filter: "FIELD = value [AND FIELD2 <> value2 ...]"; values 'text', numbers or #dates#.

namespace {

struct Condition {
  int column = -1;
  QString op;
  Variant value;
};

bool Like(const QString& text, const QString& pattern) {
  QString re = QRegularExpression::escape(pattern);
  re.replace(QLatin1String("\\*"), QLatin1String(".*")).replace(QLatin1String("%"), QLatin1String(".*"));
  return QRegularExpression(QStringLiteral("^") + re + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption).match(text).hasMatch();
}

}  // namespace

void Recordset::SetFilter(const QString& criteria) {
  d_->CheckOpen();
  Whole();
  FinishEdit(*this, *d_);
  d_->filter = criteria.trimmed();
  if (d_->filter.isEmpty() || d_->filter == QLatin1String("0")) {
    d_->filter.clear();
    d_->ResetOrder();
    return;
  }
  QList<Condition> conditions;
  // An AND splits only when an even number of quotes follows it. In NAME = 'X AND Y' AND COD = 3,
  // one quote follows the first AND, which stays in the text, and none follows the second, which
  // splits.
  static const QRegularExpression splitAnd(QStringLiteral("\\s+AND\\s+(?=(?:[^']*'[^']*')*[^']*$)"), QRegularExpression::CaseInsensitiveOption);
  // The two-character operators come before < and >; otherwise "<>" would be read as "<" with the
  // rest left in the value.
  static const QRegularExpression one(QStringLiteral("^\\s*(\\[[^\\]]+\\]|[^<>=!\\s]+)\\s*(<>|<=|>=|=|<|>|\\bLIKE\\b)\\s*(.*?)\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& part : d_->filter.split(splitAnd)) {
    const auto m = one.match(part);
    if (!m.hasMatch()) Raise(3001, textos::ArgumentosIncorrectos());
    Condition cond;
    cond.column = ado::Fields(this).Item(BareName(m.captured(1))).index_;
    cond.op = m.captured(2).toUpper();
    QString v = m.captured(3);
    if (v.startsWith('\'') && v.endsWith('\'') && v.size() >= 2) {
      // Removes the outer quotes and turns each doubled quote into one: 'O''NEIL' becomes O'NEIL.
      cond.value = Variant(v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    } else if (v.startsWith('#') && v.endsWith('#') && v.size() >= 2) {
      cond.value = Variant(Variant(v.mid(1, v.size() - 2)).ToDate());
    } else if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
      cond.value = Variant::Null();
    } else {
      bool ok = false;
      const double n = v.toDouble(&ok);
      cond.value = ok ? Variant(n) : Variant(v);
    }
    conditions << cond;
  }
  // The conditions are all parsed by now, so a malformed one or an unknown field raises before the
  // visible rows change. Only order is rebuilt; the rows themselves stay.
  d_->order.clear();
  d_->live = 0;
  for (int i = 0; i < static_cast<int>(d_->rows.size()); ++i) {
    if (d_->rows[i].deleted) continue;
    bool keep = true;
    for (const Condition& cond : conditions) {
      const Variant value = FromStored(d_->Value(d_->rows[i], cond.column), d_->columns[cond.column].type.kind);
      bool ok;
      if (cond.value.IsNull()) {
        // Against NULL, "=" asks for a null field and any other operator for one that is not null.
        ok = cond.op == "=" ? value.IsNull() : !value.IsNull();
      } else if (value.IsNull()) {
        // As in SQL, a null field fails every comparison with a value, "<>" included.
        ok = false;
      } else if (cond.op == "LIKE") {
        ok = Like(value.ToString(), cond.value.ToString());
      } else {
        int cmp;
        // Numbers are compared as numbers, so 9 comes before 10; as text it would come after. What
        // is neither a pair of numbers nor a date field is compared as trimmed text, ignoring
        // case.
        if (value.IsNumber() && cond.value.IsNumber()) {
          const double a = value.ToDouble(), b = cond.value.ToDouble();
          cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else if (value.Type() == VarType::Date) {
          const QDateTime a = value.ToDate(), b = cond.value.ToDate();
          cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else {
          cmp = QString::compare(value.ToString().trimmed(), cond.value.ToString().trimmed(), Qt::CaseInsensitive);
        }
        ok = (cond.op == "=" && cmp == 0) || (cond.op == "<>" && cmp != 0) || (cond.op == "<" && cmp < 0) ||
             (cond.op == ">" && cmp > 0) || (cond.op == "<=" && cmp <= 0) || (cond.op == ">=" && cmp >= 0);
      }
      if (!ok) { keep = false; break; }
    }
    if (keep) {
      d_->order.push_back(i);
      ++d_->live;
    }
  }
  // The first row kept or, when none matched, the position past the end, since order is then
  // empty.
  d_->pos = 0;
}

QString Recordset::Filter() const { return d_->filter; }

}  // namespace ado
