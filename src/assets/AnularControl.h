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

#include <QList>
#include <QString>
#include <optional>

class Lbc_Asiento;

namespace AnularControl {

// True when the reversal stands (committed); false when refused or undone.
bool Anular_Control(QString& IdControl, Lbc_Asiento& asiento);

// What the annulled flag holds for an annulled control.
inline constexpr int kAnulado = 1;

// Whether a value read from CONTROL_MV_CALCULO.ANULADO marks the control annulled.
bool Anulado(const Variant& v);

// What the annulment screen reads of the controls, as values; each read raises to the
// caller's contract. Only controls of accounts the reader's chart shows are listed or
// shown: one his rights hide is not his to see or annul.
struct ControlDelPeriodo {
  QString id;  // trimmed
  bool anulado = false;
};
// The controls of that period, each once, annulled when any of its rows is.
QList<ControlDelPeriodo> ControlesDelPeriodo(qlonglong periodo);
// A control's row as the screen lists it.
struct FilaControl {
  Variant fecha, mesOperativo, numeroAsiento;
  QString responsable, periodo, cuenta;  // trimmed
};
QList<FilaControl> FilasDelControl(qlonglong id);
// The period (trimmed) the control was posted in, whoever's account it is; nothing when
// there is no such control.
std::optional<QString> PeriodoDelControl(qlonglong id);

}  // namespace AnularControl
