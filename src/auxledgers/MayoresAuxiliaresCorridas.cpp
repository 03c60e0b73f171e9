// Whether a work table holds a whole run: what a caller asks before it prints.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/CorridaAuxiliar.h"
#include "data/DB_Dll.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"

bool MayoresAuxiliares::AuxiliarCompleto(const QString& Tabla) {
  Procedimiento p(QStringLiteral("AuxiliarCompleto"));
  std::optional<bool> completa;
  // A mark that cannot be read is not taken for a whole run.
  if (!p.Paso([&] { completa = CorridaAuxiliar::Completa(gDB().gCnn, Tabla.trimmed().toUpper(), gUsuarioLogeado); }))
    return false;
  if (p.HuboError()) return false;
  if (!completa || *completa) return true;
  MsgBox(CorridaAuxiliar::TextoIncompleta(Tabla.trimmed().toUpper(), gUsuarioLogeado), vb::Exclamation,
         QStringLiteral("Aviso al operador"));
  return false;
}
