#pragma once
// The rules an account-import mask's boxes are held to, each giving the message that
// refuses a value, or an empty text when it is accepted. The screen confirms a box
// through them (and stores the grid values in the buffers first, as the rules read
// the buffers).
#include "interfaces/BufferCajas.h"

#include <QString>
#include <QStringList>

namespace ChequeosMascara {

// The title account: it must exist, active, and be a title account; `descripcion`
// receives its description, "..." when refused.
QString Cuenta(const QString& valor, QString& descripcion);

// A file-field header box ("CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT",
// "CAMPO_CONDIVA"): the first two may not be empty, and none may repeat a name that
// one of the `otros` boxes holds (ignoring case and surrounding blanks). A refusal
// names the box by what its caption says, never by its column.
QString CampoArchivo(const QString& dataField, const QString& valor, const QStringList& otros);

// What the user reads beside a file-field header box: its caption as the screen shows
// it ("1.- Código:"), and the same without its number and colon ("Código"), as the
// messages name it. Empty for any other DataField.
QString RotuloCampoArchivo(const QString& dataField);
QString NombreCampoArchivo(const QString& dataField);

// The structure holds this name (trimmed, any letter case) in two rows or more.
bool NombreRepetido(const BufferCajas& estructura, const QString& nombre);
// A structure name already stored in its row.
QString NombreEstructura(const BufferCajas& estructura, const QString& valor);
QString Longitud(const QString& valor);

// A value read for the VAT condition: for a fixed-width file it is no longer than the
// length of the structure row named as the box `campoCondIva` (untrimmed) is.
QString CodigoLeido(const QString& valor, bool anchoFijo, const QString& campoCondIva,
                    const BufferCajas& estructura);

// The description of a VAT condition (TA_CONDIVA, code compared trimmed); empty when
// there is none.
QString DescripcionCondIva(const QString& codigo);
// A VAT-condition code: it must be one of TA_CONDIVA's.
QString Equivalencia(const QString& valor);

}  // namespace ChequeosMascara
