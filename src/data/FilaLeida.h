#pragma once
// One row read from a recordset, kept as values after the recordset is gone: every
// column by name (letter case and surrounding blanks ignored), as stored. For reads
// whose columns depend on the database or on a caller's list of names (a voucher type's
// letters, a definition's boxes), where a struct of fixed members would not do.
#include "platform/util/Variant.h"

#include <QHash>
#include <QString>

namespace ado {
class Recordset;
}

class FilaLeida {
 public:
  // The current row of an open recordset.
  static FilaLeida Actual(ado::Recordset& rs);
  // The column's value; a column the row lacks raises as a recordset does (3265).
  Variant Valor(const QString& columna) const;

 private:
  QHash<QString, Variant> columnas_;
};
