#pragma once

// The runtime's decimal helpers that its Format pictures share with its conversions.

#include "platform/util/Currency.h"
#include "platform/util/DecimalText.h"

#include <QString>
#include <optional>

namespace vbrt::interno {

vbdec::DecNum DecOf(double value);
vbdec::DecNum DecOf(Currency value);
// The runtime's text of a number: plain between 1E-15 and 1E15, otherwise "dE+n".
QString NumberText(const vbdec::DecNum& n, QChar point, bool leadingZero);
// The regional reading shared by IsNumeric, CDbl/CCur of text and TextoAImporte.
std::optional<vbdec::DecNum> ParseRegional(const QString& text);

}  // namespace vbrt::interno
