#pragma once
// Common helpers of the start-up subsystem: the error reporter with its TVERR.LOG
// line, the record of failed statement batches, and the upper-case key filter.
#include "platform/util/Mensajes.h"
#include "platform/util/VbError.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace LBM_Common {

// Shows the error (buttons default vb::CajaError: Abort, Retry, Ignore, critical icon) and
// appends a line to TVERR.LOG; returns the button pressed, 0 when the error number is 0.
int ReportarError(const VbError& error, int botones = vb::CajaError, const QString& rutina = QString());

// Folder of TVERR.LOG, with a trailing separator: TEMP/TMP of the environment, else
// the system's temporary folder.
QString CarpetaLog();
// One TVERR.LOG line (without its line end).
QString LineaLog(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                 int respuesta);
// The word logged for a pressed button ("Reintentar", "Ignorar", ...; "" for others).
QString PalabraRespuesta(int respuesta);

// Appends an AUX_ERR row for a failed statement batch; inside a caller's save, once
// that save has ended (rolled back, the record stands). A busy database gives its box.
void RegistrarErrorSQL(const QString& sql, long errorNativo, const QString& textoError);

// The character code to use for a typed one: upper case for digits, ".", A-Z, Ñ and
// their lower-case forms when upper-case entry is on; anything else unchanged.
std::int16_t MayusculaTecla(std::int16_t keyAscii);

}  // namespace LBM_Common
