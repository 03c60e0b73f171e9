// The values of a statement bound on the embedded engine's handle, as the engine
// keeps them for its statements.
#include "platform/ado/SqliteEngineInternal.h"

#include "platform/ado/ConnectionInterno.h"
#include "platform/ado/SqliteDialect.h"

#include <QDateTime>

namespace ado::interno {

namespace {

// The engine runs a placeholder left without a value as Null and leaves a value too
// many unbound. The connection refuses such a count before anything reaches the
// engine; this stands behind it for the engine's own callers.
void CountMatches(sqlite3_stmt* st, qsizetype values) {
  const int wanted = sqlite3_bind_parameter_count(st);
  if (wanted != values) throw EngineFailure{{ValueCountError(wanted, values)}};
}

}  // namespace

void SqliteEngine::BindAll(Slot* slot, const QList<QVariant>& parameters) {
  sqlite3_stmt* st = slot->st;
  CountMatches(st, parameters.size());
  const int wanted = sqlite3_bind_parameter_count(st);
  if (slot->kept.size() != static_cast<std::size_t>(wanted)) slot->kept.assign(static_cast<std::size_t>(wanted), {});
  for (int i = 0; i < parameters.size() && i < wanted; ++i) {
    const QVariant& value = parameters[i];
    if (value.typeId() != QMetaType::QString || value.isNull()) {
      Bind(st, i + 1, value);
      continue;
    }
    BindText(slot, i, *static_cast<const QString*>(value.constData()));
  }
}

void SqliteEngine::BindText(Slot* slot, int i, const QString& now) {
  Slot::Kept& k = slot->kept[static_cast<std::size_t>(i)];
  if (now.isNull() || now.constData() != k.text.constData() || now.size() != k.text.size()) {
    k.text = now;
    k.utf8 = now.toUtf8();
    k.day = QDate();
  }
  // The bytes stay in the slot until this placeholder is bound again.
  sqlite3_bind_text(slot->st, i + 1, k.utf8.constData(), static_cast<int>(k.utf8.size()), SQLITE_STATIC);
}

// The program's values bound as ToStored makes them for this engine and Bind binds
// those: a date as its text, money as a floating number, a flag as 1 or 0. A date
// bound there the run before, to the second, is bound from its bytes kept then.
void SqliteEngine::BindValues(Slot* slot, const QList<Variant>& values) {
  sqlite3_stmt* st = slot->st;
  CountMatches(st, values.size());
  const int wanted = sqlite3_bind_parameter_count(st);
  if (slot->kept.size() != static_cast<std::size_t>(wanted)) slot->kept.assign(static_cast<std::size_t>(wanted), {});
  for (int i = 0; i < values.size() && i < wanted; ++i) {
    const Variant& v = values[i];
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null: sqlite3_bind_null(st, i + 1); break;
      case VarType::String: BindText(slot, i, v.ToString()); break;
      case VarType::Integer:
      case VarType::Long: sqlite3_bind_int64(st, i + 1, v.ToLong()); break;
      case VarType::Boolean: sqlite3_bind_int64(st, i + 1, v.ToBool() ? 1 : 0); break;
      case VarType::Double: sqlite3_bind_double(st, i + 1, v.ToDouble()); break;
      case VarType::Currency: sqlite3_bind_double(st, i + 1, v.ToCurrency().ToDouble()); break;
      case VarType::Date: {
        const QDateTime d = v.ToDate();
        Slot::Kept& k = slot->kept[static_cast<std::size_t>(i)];
        const QDate day = d.date();
        const QTime time = d.time();
        if (!d.isValid() || !k.day.isValid() || k.day != day || k.time != time) {
          BindText(slot, i, SqliteDialect::FormatDate(d));
          if (d.isValid()) {
            k.day = day;
            k.time = time;
          }
        } else {
          sqlite3_bind_text(st, i + 1, k.utf8.constData(), static_cast<int>(k.utf8.size()), SQLITE_STATIC);
        }
        break;
      }
    }
  }
}

void SqliteEngine::Bind(sqlite3_stmt* st, int i, const QVariant& v) {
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

}  // namespace ado::interno
