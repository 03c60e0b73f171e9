// The subledger journal work table for KTDLL's callers: the journal-entry services'
// routine, for the user logged in to this object.
#include "accounting/KTDLL.h"

#include "entries/AuxiliarSubdiarios.h"

void KTDLL::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                     const Variant& EsArchivoLegal) {
  entries::GeneraAuxiliarSubdiarios(gUsuarioLogeado, Fecha_Desde, Fecha_Hasta, TipoSub, EsArchivoLegal);
}
