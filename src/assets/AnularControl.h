#pragma once
// Annulling one control of a posted calculation: every journal entry the posting made
// for one account group gets a reversing entry (sides exchanged, a new entry number,
// the voucher type's next voucher number), the control rows are marked annulled and
// the group's calculation rows are deleted, all in one transaction: they stand
// together or not at all.
//
//   Lbc_Asiento asiento;
//   QString id = QStringLiteral("7");
//   AnularControl::Anular_Control(id, asiento);
//
// A control already annulled (by another user, or behind a stale screen) is refused
// with a message; a failed reversal leaves the database as it was and says so.
#include "platform/util/Variant.h"

#include <QString>

class Lbc_Asiento;

namespace AnularControl {

// True when the reversal stands (committed); false when refused or undone.
bool Anular_Control(QString& IdControl, Lbc_Asiento& asiento);

// What the annulled flag holds for an annulled control.
inline constexpr int kAnulado = 1;

// Whether a value read from CONTROL_MV_CALCULO.ANULADO marks the control annulled.
bool Anulado(const Variant& v);

}  // namespace AnularControl
