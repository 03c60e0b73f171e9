#pragma once
// An account-import mask as stored: its header row in TA_IMPORTACUENTAS, its file
// structure in TA_IMPORTACUENTASDETALLE and its VAT-condition equivalences in
// EQ_CONDIVA_IMPORTACION, all found by the mask's name trimmed. The screen fills a
// CabeceraMascara from its boxes and options and keeps the two row buffers; this file
// reads and writes them.
#include "interfaces/BufferCajas.h"

#include <QMap>
#include <QString>
#include <optional>

namespace ado {
class Connection;
}

namespace MascaraImportacion {

// Widths of the buffers' fields.
enum CampoEstructura { NOMBRE = 0, LONGITUD = 1 };
enum CampoEquivalencia { Codigo_Leido = 0, Equivalencia = 1 };
BufferCajas NuevaEstructura();
BufferCajas NuevaEquivalencia();

// The header boxes by their DataField ("nombre", "CUENTA", "SEPARADOR",
// "CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT", "CAMPO_CONDIVA"), the qualifier,
// the file kind and the separator option.
struct Cabecera {
  QMap<QString, QString> cajas;  // keys in upper case
  QString Calificador = QStringLiteral("\"");
  QString Tipo_Archivo = QStringLiteral("F");  // "F" fixed width, "D" delimited
  // The chosen separator option's character code (9, 59 or 44); 0 when "Otro" is
  // ticked and the separator box holds it.
  int separadorCodigo = 9;

  QString Caja(const QString& dataField) const { return cajas.value(dataField.toUpper()); }
  void SetCaja(const QString& dataField, const QString& texto) { cajas[dataField.toUpper()] = texto; }
};

// The header columns in the order the boxes stand.
const QStringList& CamposCabecera();

// Replaces the stored mask of that name (or writes a new one) with these values, or
// removes it, in one transaction on `cn`: after an error nothing is stored, whatever
// the answer to the error box, and the user is told so under `titulo`. True when the
// change stands. A mask whose title account the user's chart hides keeps it when the
// box is left empty, and its removal is refused, naming nothing hidden.
bool Grabar(ado::Connection& cn, const Cabecera& c, const BufferCajas& estructura,
            const BufferCajas& equivalencias, const QString& titulo);
bool Borrar(ado::Connection& cn, const QString& nombre, const QString& titulo);

// A mask of that name (trimmed) is stored. A read that failed (at its box) answers
// false; `fallo`, when given, tells it from a name not stored.
bool Existe(ado::Connection& cn, const QString& nombre, bool* fallo = nullptr);
// The title account of the stored mask of that name when the user's chart hides it;
// nothing otherwise. The program keeps it and never shows it: the load leaves the box
// empty, an empty box saves it back, and the mask may not be removed by that user.
std::optional<QString> CuentaOculta(ado::Connection& cn, const QString& nombre);

// Every stored mask's header, for the listing; a title account the reader's chart
// hides shows as none.
QString PlanillaMascaras();
// The stored masks' names, for a lookup's grid.
QString ConsultaNombres();
// The VAT conditions' codes and descriptions, for a lookup's grid.
QString ConsultaCondicionesIva();

// Reads the stored mask whose trimmed name is `nombre` into the three; false (and
// nothing changed) when there is none. The structure comes in its saved order.
bool Cargar(ado::Connection& cn, const QString& nombre, Cabecera& c, BufferCajas& estructura,
            BufferCajas& equivalencias);

}  // namespace MascaraImportacion
