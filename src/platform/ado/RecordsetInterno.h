#pragma once
// What the recordset's files share: its errors as ADO raises them and the rule that a
// pending edit is written before the record changes.
#include "platform/ado/AdoInternal.h"
#include "platform/ado/TextosAdo.h"
#include "platform/ado/Recordset.h"

namespace ado::interno {

inline constexpr long kDeletedRow = static_cast<long>(static_cast<int>(0x80040E23u));
inline constexpr long kNotUpdatable = 3251;
inline constexpr const char* kHiddenRowid = "__velmar_rowid";

[[noreturn]] inline void Raise(long number, const QString& text) { throw AdoError(number, text, QStringLiteral("ADODB.Recordset")); }

[[noreturn]] inline void RaiseClosed() { Raise(err::ObjectClosed, textos::ObjetoCerrado()); }

[[noreturn]] inline void RaiseNoCurrent() { Raise(err::NoCurrentRecord, textos::SinRegistroActual()); }

// Moves with ADO's rule that a pending edit is written before the record changes.
inline void FinishEdit(Recordset& rs, Recordset::Impl& d) {
  if (d.edit != adEditNone) rs.Update();
}

}  // namespace ado::interno
