// The subledger journal work table for the ledgers' callers: the journal-entry services'
// routine, for the user logged in to this object.
#include "auxledgers/MayoresAuxiliares.h"

#include "entries/AuxiliarSubdiarios.h"

void MayoresAuxiliares::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                                 const Variant& EsArchivoLegal) {
  entries::GeneraAuxiliarSubdiarios(gUsuarioLogeado, Fecha_Desde, Fecha_Hasta, TipoSub, EsArchivoLegal);
}
