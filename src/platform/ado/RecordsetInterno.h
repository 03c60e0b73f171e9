#pragma once
// What the recordset's files share: its errors as ADO raises them and the rule that a
// pending edit is written before the record changes.
#include "platform/ado/AdoInternal.h"
#include "platform/ado/Recordset.h"

namespace ado::interno {

inline constexpr long kDeletedRow = static_cast<long>(static_cast<int>(0x80040E23u));
inline constexpr long kNotUpdatable = 3251;
inline constexpr const char* kHiddenRowid = "__velmar_rowid";

[[noreturn]] inline void Raise(long number, const QString& text) { throw AdoError(number, text, QStringLiteral("ADODB.Recordset")); }

[[noreturn]] inline void RaiseClosed() { Raise(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")); }

[[noreturn]] inline void RaiseNoCurrent() {
  Raise(err::NoCurrentRecord,
        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
}

// Moves with ADO's rule that a pending edit is written before the record changes.
inline void FinishEdit(Recordset& rs, Recordset::Impl& d) {
  if (d.edit != adEditNone) rs.Update();
}

}  // namespace ado::interno
