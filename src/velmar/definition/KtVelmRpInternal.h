#pragma once
// Shared by the stages of the balance rebuild.
#include <QString>

namespace KtVelmRp {

// The statement as the data-access object would send it: protected tables read
// through their synonyms, and in Oracle's dialect on an Oracle connection. The
// values stay bound parameters.
QString TextoSentencia(const QString& sql);

}  // namespace KtVelmRp
