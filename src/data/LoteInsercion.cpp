#include "data/LoteInsercion.h"

#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"

#include <algorithm>

LoteInsercion::LoteInsercion(ado::Connection& cn, QString sentencia, QString tabla, QString usuario)
    : cn_(cn), sentencia_(std::move(sentencia)), tabla_(std::move(tabla)), usuario_(std::move(usuario)) {}

long LoteInsercion::Contar() {
  long n = 0;
  cn_.ForEachRow(QStringLiteral("SELECT COUNT(*) FROM ") + tabla_ + QStringLiteral(" WHERE Usuario = ?"),
                 {Variant(usuario_)}, [&](const QList<Variant>& f) { n = static_cast<long>(f.value(0).ToLong()); });
  return n;
}

bool LoteInsercion::Escribir(Transaccion& t, Procedimiento& p) {
  if (pendientes_.empty()) return !t.Fallida();
  bool reintento = false;
  const bool ok = t.Paso(p, [&] {
    if (base_ < 0) base_ = Contar();
    std::size_t desde = 0;
    if (reintento) {
      // The rows of this group that went in before the failure stand.
      const long hechas = Contar() - base_ - escritas_;
      desde = static_cast<std::size_t>(std::clamp<long>(hechas, 0, static_cast<long>(pendientes_.size())));
    }
    reintento = true;
    if (desde == 0)
      cn_.ExecuteBatch(sentencia_, pendientes_);
    else if (desde < pendientes_.size())
      cn_.ExecuteBatch(sentencia_, std::vector<QList<Variant>>(pendientes_.begin() + static_cast<std::ptrdiff_t>(desde),
                                                               pendientes_.end()));
  });
  if (ok) escritas_ += static_cast<long>(pendientes_.size());
  pendientes_.clear();
  return ok;
}
