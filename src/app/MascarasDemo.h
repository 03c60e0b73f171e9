#pragma once
// The lookup masks a new embedded demo company comes with.

namespace KTStuffContable {

// Gives the demo company its lookup masks (the chart of accounts by code and
// description) where new files go, unless the lookups already find a mask file.
void ProveerMascarasDemo();

}  // namespace KTStuffContable
