#pragma once
// What the grid dialog's files share besides what it shares with the tree dialog.
#include "lookup/Cons3Comun.h"
#include "lookup/Lib_FrmCons3.h"

namespace cons3 {

// Column names and search texts are matched without regard to case.
inline constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
// The dialog's layout is given in twips, as its stored widths are.
inline constexpr int T = Lib_FrmCons3::kTwipsPorPixel;

}  // namespace cons3
