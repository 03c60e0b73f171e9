/*
 * Builds functions that drive an already open lookup dialog from a test through its own click
 * handlers.
 */
#include "support/Consultas.h"

#include <QTreeWidget>

namespace consultas {

Lib_FrmCons3::Presentador Elegir(const QString& columna, const QString& valor) {
  return [columna, valor](Lib_FrmCons3& d) {
    const int col = d.IndiceColumna(columna);
    // The loop does not stop at a match, so among equal rows the last stays current.
    for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
      if (d.ValorColumna(d.ListView1->topLevelItem(i), col).trimmed() == valor)
        d.ListView1->setCurrentItem(d.ListView1->topLevelItem(i));
    // Accepts even when no row matched.
    d.CmdAceptar_Click();
  };
}

Lib_FrmCons3::Presentador Cancelar() {
  return [](Lib_FrmCons3& d) { d.CmdCancelar_Click(); };
}

}  // namespace consultas
