#pragma once
// A value the user typed is refused: the message says which box (by the caption the
// user reads beside it) and the box gets the focus with its text selected, so the
// user corrects it where it is. The screen's own words stay as they are; the box is
// named on a line of its own under them (MsgBoxCampo).
//
//   if (!valido) return Rechazo::Rechazar(txtFecha, QStringLiteral("Debe ingresar una fecha válida!!!"),
//                                         vb::Critical, kAviso);
#include "platform/util/Currency.h"

#include <QString>
#include <optional>

class QWidget;

namespace Rechazo {

// The caption of a box: the one the screen set with SetRotulo; else the text of the
// label whose buddy it is; else of the label on its left on the same line, or just
// above it; else the title of the frame that holds it. Without "&" and a final ":".
QString Rotulo(const QWidget* caja);
// For a box whose caption is made of more than its nearest label (a row of numbered
// boxes under one heading).
void SetRotulo(QWidget* caja, const QString& rotulo);

// Shows the refusal naming the box, then gives the box the focus, its text selected.
// Returns the answer of the message box.
int Rechazar(QWidget* caja, const QString& mensaje, int estilo, const QString& titulo);
// The same for a value typed where no box of its own holds it (a grid's cell): the
// caption is given, and the focus goes to `foco`.
int Rechazar(QWidget* foco, const QString& rotulo, const QString& mensaje, int estilo, const QString& titulo);

// A number typed into `caja` (an amount, a percentage), read by the program's one
// rule (Utilidades::LeerNumeroTecleado). What the rule cannot read, or reads two
// ways, is refused naming the box (exclamation icon, `titulo`), and nothing comes
// back: the caller keeps what it had. A blank text gives `vacio`; nothing when
// `vacio` is unset, without a message (the caller treats a blank its own way).
std::optional<Currency> LeerNumero(QWidget* caja, const QString& texto, const QString& titulo,
                                   std::optional<Currency> vacio = Currency());
// The same for a number typed where no box of its own holds it (a grid's cell, an
// input box's answer): the caption is given, the focus goes to `foco`.
std::optional<Currency> LeerNumero(QWidget* foco, const QString& rotulo, const QString& texto, const QString& titulo,
                                   std::optional<Currency> vacio = Currency());

}  // namespace Rechazo
