// Fixture kind: screen
#pragma once
// The lookup dialog answered by a test, never shown: it picks the row whose column
// holds the value (blanks around it ignored) and accepts, or it is cancelled.
//
//   Lib_FrmCons3::SetPresentador(consultas::Elegir("CODIGO", "1292"));
//   Lib_FrmCons3::SetPresentador(consultas::Cancelar());
#include "lookup/Lib_FrmCons3.h"

#include <QString>

namespace consultas {

Lib_FrmCons3::Presentador Elegir(const QString& columna, const QString& valor);
Lib_FrmCons3::Presentador Cancelar();

}  // namespace consultas
