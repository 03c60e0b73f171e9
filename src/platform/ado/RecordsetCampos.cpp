// The recordset's fields: a column's value and its kind, read and set in the current row.
#include "platform/ado/RecordsetInterno.h"
#include "platform/ado/TextosAdo.h"
#include "platform/ado/SqliteDialect.h"

namespace ado {

// The recordset's errors and edit rule, shared by its files.
using namespace interno;

namespace {

// Whether a text converts to a column of that kind as the providers convert it; a
// text that does not is refused before it reaches the row, on every engine alike.
bool ConvierteA(const Variant& v, ValueKind kind) {
  if (v.Type() != VarType::String) return true;
  try {
    switch (kind) {
      case ValueKind::Integer:
      case ValueKind::Double:
      case ValueKind::Money:
        v.ToDouble();
        return true;
      case ValueKind::Date:
        if (SqliteDialect::ParseDate(v.ToString().trimmed()).isValid()) return true;
        v.ToDate();
        return true;
      case ValueKind::Bool:
        v.ToBool();
        return true;
      default:
        return true;
    }
  } catch (const VbError&) {
    return false;
  }
}

// A text written into a numeric column, as the number the check above read in it:
// the field keeps that number on every engine, never the text.
Variant ComoNumero(const Variant& v, ValueKind kind) {
  if (v.Type() != VarType::String) return v;
  switch (kind) {
    case ValueKind::Money: return Variant(v.ToCurrency());
    case ValueKind::Integer:
    case ValueKind::Double: return Variant(v.ToDouble());
    default: return v;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Field / Fields

QString Field::Name() const { return owner_->d_->columns.at(index_).name; }
DataType Field::Type() const { return owner_->d_->columns.at(index_).type.type; }
long Field::DefinedSize() const { return owner_->d_->columns.at(index_).type.size; }
int Field::Precision() const { return owner_->d_->columns.at(index_).type.precision; }
int Field::NumericScale() const { return owner_->d_->columns.at(index_).type.scale; }

Variant Field::Value() const {
  auto& d = *owner_->d_;
  const Recordset::Impl::Row& row = d.CheckedRow();
  const ValueKind kind = d.columns.at(index_).type.kind;
  // Nulls, numbers and dates, most of what is read, go without a QVariant made for them.
  if (!row.values) {
    qint64 integer = 0;
    double real = 0;
    Variant v;
    switch (d.store.ReadScalar(row.packed, index_, integer, real)) {
      case PackedRows::Scalar::Null: return Variant::Null();
      case PackedRows::Scalar::Integer:
        if (FromStoredNumber(true, integer, real, kind, v)) return v;
        break;
      case PackedRows::Scalar::Real:
        if (FromStoredNumber(false, integer, real, kind, v)) return v;
        break;
      case PackedRows::Scalar::Date: return FromStoredDate(integer, kind);
      case PackedRows::Scalar::Other: break;
    }
  }
  return FromStored(d.Value(row, index_), kind);
}

Field::Plain Field::PlainValue() const {
  auto& d = *owner_->d_;
  const Recordset::Impl::Row& row = d.CheckedRow();
  Plain v;
  if (row.values) return v;
  const ValueKind kind = d.columns.at(index_).type.kind;
  double real = 0;
  switch (d.store.ReadScalar(row.packed, index_, v.integer, real)) {
    case PackedRows::Scalar::Null:
      v.form = Plain::Null;
      break;
    case PackedRows::Scalar::Integer:
      if (kind == ValueKind::Integer || kind == ValueKind::Text) {
        v.form = Plain::Integer;
      } else if (kind == ValueKind::Money) {
        // A whole number too large for an amount is left to Value(), which raises
        // the overflow.
        if (const std::optional<Currency> money = Currency::TryFromInt(v.integer)) {
          v.form = Plain::Money;
          v.money = *money;
        }
      } else if (kind == ValueKind::Double) {
        v.form = Plain::Double;
        v.real = static_cast<double>(v.integer);
      }
      break;
    case PackedRows::Scalar::Real:
      if (kind == ValueKind::Money) {
        v.form = Plain::Money;
        v.money = Currency::FromDouble(real);
      } else if (kind == ValueKind::Double) {
        v.form = Plain::Double;
        v.real = real;
      }
      break;
    case PackedRows::Scalar::Date:
      if (kind == ValueKind::Date) v.form = Plain::Date;
      break;
    case PackedRows::Scalar::Other:
      if ((kind == ValueKind::Text || kind == ValueKind::Date) && d.store.TextBytes(row.packed, index_, v.text))
        v.form = kind == ValueKind::Text ? Plain::Text : Plain::DateText;
      break;
  }
  return v;
}

void Field::AppendText(QString& out) const {
  auto& d = *owner_->d_;
  const Recordset::Impl::Row& row = d.CheckedRow();
  const ValueKind kind = d.columns.at(index_).type.kind;
  // A whole number reads the same in a text column; a text in a number column is
  // read as a number, so it takes the long way.
  if (!row.values && kind == ValueKind::Text &&
      (d.store.AppendText(row.packed, index_, out) || d.store.AppendInteger(row.packed, index_, out)))
    return;
  if (!row.values && kind == ValueKind::Integer && d.store.AppendInteger(row.packed, index_, out)) return;
  const Variant v = FromStored(d.Value(row, index_), kind);
  if (!v.IsNull()) out += v.ToString();
}

Variant Field::OriginalValue() const {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  if (d.edit == adEditInProgress) return FromStored(d.before.at(index_), d.columns.at(index_).type.kind);
  if (d.edit == adEditAdd) return Variant::Null();
  return Value();
}

long Field::ActualSize() const {
  const Variant v = Value();
  if (v.IsNull()) return 0;
  if (v.Type() == VarType::String) return v.ToString().size();
  return DefinedSize();
}

void Field::SetValue(const Variant& v) {
  auto& d = *owner_->d_;
  d.CheckCurrent();
  if (!d.writable && d.lock == adLockReadOnly)
    Raise(kNotUpdatable, textos::NoActualizable());
  // The table's declared type when the column is one of its own: drivers report some
  // types (MONEY through ODBC) as text.
  const int base = d.baseColumn.value(index_, -1);
  const ValueKind kind = base >= 0 ? d.table.columns[base].type.kind : d.columns.at(index_).type.kind;
  if (!ConvierteA(v, kind))
    Raise(err::WrongType, textos::TipoIncorrecto());
  Recordset::Impl::Row& row = d.rows[d.order[d.pos]];
  if (d.edit == adEditNone) {
    d.before = d.Values(row);
    d.dirty.assign(d.columns.size(), false);
    d.edit = adEditInProgress;
  }
  // A text read as a number goes in as a number of the column the table declares.
  const Variant valor = ComoNumero(v, kind);
  const ValueKind destino = valor.Type() == v.Type() ? d.columns.at(index_).type.kind : kind;
  d.Editable(row)[index_] = ToStored(valor, destino, d.engine);
  d.dirty[index_] = true;
}

int Fields::Count() const {
  owner_->d_->CheckOpen();
  return owner_->d_->columns.size();
}

Field Fields::Item(int index) const {
  owner_->d_->CheckOpen();
  if (index < 0 || index >= owner_->d_->columns.size())
    Raise(err::ItemNotFound, textos::ElementoNoEncontrado());
  return Field(owner_, index);
}

Field Fields::Item(const QString& name) const {
  owner_->d_->CheckOpen();
  auto it = owner_->d_->byName.constFind(name.trimmed().toLower());
  if (it == owner_->d_->byName.constEnd()) {
    // a bracketed name as SQL writes it: [DEBE-HABER]
    const QString bare = BareName(name).toLower();
    it = owner_->d_->byName.constFind(bare);
    if (it == owner_->d_->byName.constEnd())
      Raise(err::ItemNotFound, textos::ElementoNoEncontrado());
  }
  return Field(owner_, it.value());
}

bool Fields::Contains(const QString& name) const {
  return owner_->d_->open && (owner_->d_->byName.contains(name.trimmed().toLower()) ||
                              owner_->d_->byName.contains(BareName(name).toLower()));
}

}  // namespace ado
