#pragma once
// The rights a projection's figures were built under. A saved projection records
// them (a mark in its heading row, where the load does not look), so that whoever
// opens it later is known to see all it holds, or not, from what was recorded: its
// figures are never compared with his to guess whose they are.
#include "velmar/definition/AlmacenVelmar.h"

#include <QString>

namespace DerechosProyeccion {

// What the user's chart hides of a definition, and the mark a projection built under
// those rights records.
struct Derechos {
  AlmacenVelmar::OcultasVelmar ocultas;
  QString marca;
  bool NadaOculto() const { return ocultas.cuentas.isEmpty(); }
};

// gDB()'s user's rights over the definition (a database failure raises).
Derechos DelUsuario(const QString& codigo);

// Whether a stored heading cell is a rights mark rather than a heading.
bool EsMarca(const QString& texto);

// Whether figures saved under the mark hold nothing the rights hide: built under the
// same rights, or by rights that hide nothing of the definition from this user. A
// projection saved without a mark (before marks were recorded) is not known to be
// his: it holds nothing he may not see only when his chart hides nothing of it.
bool Visibles(const Derechos& lector, const QString& marcaGuardada);

}  // namespace DerechosProyeccion
