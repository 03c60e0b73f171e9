#pragma once
// Shared by the stages of the balance rebuild.
#include "platform/util/Variant.h"

#include <QString>

namespace ado {
class Recordset;
}

namespace KtVelmRp {

// Opens rs on the lines of one entry: the journal rows sharing the fiscal year,
// TIPO_REG, MES_OPERATIVO and NUMERO ASIENTO, whatever their dates, in entry order.
// The fiscal year belongs to the key: months and numbers start again every year.
void AbrirLineasAsiento(ado::Recordset& rs, const Variant& periodo, const QString& tipoReg,
                        long long mesOperativo, long long numeroAsiento);

// The statement as the data-access object would send it: protected tables read
// through their synonyms, and in Oracle's dialect on an Oracle connection. The
// values stay bound parameters.
QString TextoSentencia(const QString& sql);

}  // namespace KtVelmRp
