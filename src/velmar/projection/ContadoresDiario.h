#pragma once
// How a saved projection tells a journal line posted after it was saved: by the
// journal's counters at the save (RegistroProyeccion.h, `Contador`), the highest entry
// number of each fiscal year, operating month and register type among the lines that
// count. A line whose entry is numbered past its counter, or whose year, month and type
// had no line then, came later and went into no saved figure. A line edited or added
// inside an entry that existed then keeps its entry's number and counts, the safe side:
// it is judged as any other line of the saved months.
#include "platform/util/Variant.h"
#include "velmar/projection/RegistroProyeccion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace ContadoresDiario {

// A condition on the journal's lines (" AND ...", on the alias TODAS) and its values.
using Condicion = QPair<QString, QList<Variant>>;

// The counters of the lines each condition picks, read past the user's synonym (only
// numbers leave the database); nothing when one cannot be kept exactly (a fiscal year
// that is no plain number, a blank key, a type longer than a record keeps, or more of
// them than one statement may bind). A database failure raises.
std::optional<QList<DerechosProyeccion::Contador>> Leer(const QList<Condicion>& partes);

// The condition that keeps only the lines counted by `contadores`.
Condicion Hasta(const QList<DerechosProyeccion::Contador>& contadores);

}  // namespace ContadoresDiario
