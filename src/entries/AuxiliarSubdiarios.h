#pragma once
// The subledger journal work table (AUX_SUBDIARIOS), shared by the journal-entry
// services and KTDLL: each caller passes the user whose rows it replaces.
#include "platform/util/Variant.h"

#include <QString>

namespace entries {

// Replaces usuario's rows with the lines of the TipoSub entries that have a line
// dated within the range, debit beside credit. All or nothing: a failure leaves the
// user's earlier rows. A blank Fecha_Desde becomes "01/01/1990".
void GeneraAuxiliarSubdiarios(const QString& usuario, QString& Fecha_Desde, QString& Fecha_Hasta,
                              const QString& TipoSub, const Variant& EsArchivoLegal);

// The journal lines whose rows the run writes in one step, whole entries (tests make
// it small to cut the run between entries).
int& LineasPorPaginaSubdiarios();

}  // namespace entries
