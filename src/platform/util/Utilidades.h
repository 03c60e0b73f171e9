#pragma once
// The utility library's text, number, date and path helpers (Utilidades object).
// The error box and the busy pointer are here too, behind the message and progress
// services; placing a window (CentrarFormulario) needs a screen and is in
// platform/ui/UtilidadesUi.h, in the same namespace.
#include "platform/util/Currency.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Variant.h"
#include "platform/util/VbError.h"

#include <QString>
#include <cstdint>

namespace Utilidades {

// Shows the error with the routine's name and returns the answer: vb::Retry (4)
// runs the failing step again, vb::Ignore (5) goes on, anything else leaves.
// The buttons default to 18 (Abort, Retry, Ignore with the critical icon).
int InformarError(const VbError& error, int buttons = vb::CajaError, const QString& rutina = QString());
// Busy pointer on or off, through the progress service (platform/util/Progreso.h);
// calls nest, so every "on" needs its "off".
void RelojDeArena(bool on);

// Null gives the empty text; any other value (Empty included) comes back unchanged.
Variant NoNulo(const Variant& value);
// A value to bind for a column: as NoNulo, but Null and a null text become an empty
// text that every driver binds as text (a null string reaches some ODBC drivers as
// NULL).
Variant NoNuloColumna(const Variant& value);
// For a value read as a number: Null (and Empty) give 0; any other value unchanged.
Variant NoNuloNum(const Variant& value);
// Shorthands: Null as "" / 0, then converted as the runtime converts.
QString NoNuloTexto(const Variant& value);
Currency NoNuloImporte(const Variant& value);  // text read as TextoAImporte reads it

// The folder ending in the separator. On this system the separator is "/" (a folder
// that already ends in "/" or "\" is left as it is); the empty text stays empty.
QString ConBarra(const QString& folder);

// The text without surrounding blanks, blank-filled on the left to the width. A
// text longer than the width is returned whole (never cut: codes stay intact).
// A width below 1 leaves the trimmed text.
QString AlinearDerecha(const QString& text, int width = 0);
// Exactly width characters: blank-filled on the right or cut.
QString AjustarAncho(const QString& text, int width);
// At most the first n characters.
QString RecortarTexto(const QString& text, int n);
// The text without any occurrence of each of the (up to three) given characters or
// texts; an empty argument removes nothing.
QString QuitarCaracteres(const QString& text, const QString& c1, const QString& c2 = QString(),
                         const QString& c3 = QString());
// Every occurrence of `viejo` replaced by `nuevo`: Reemplazar compares exactly,
// ReemplazarTexto ignores letter case. An empty `viejo` changes nothing.
QString Reemplazar(const QString& text, const QString& viejo, const QString& nuevo);
QString ReemplazarTexto(const QString& text, const QString& viejo, const QString& nuevo);

// Numbers from text as a grid or box shows them: regional decimal separator,
// thousands separators, a leading or trailing minus (see vbrt::ParseRegionalCurrency).
// An empty or blank text gives 0, and so does a text that is not a number (use
// vbrt::IsNumeric to tell them apart). TextoAImporte rounds to four decimals, half
// even; TextoAEntero rounds to a whole number, half even, within 32 bits.
Currency TextoAImporte(const QString& text);
std::int32_t TextoAEntero(const QString& text);
double TextoADoble(const QString& text);

// The one rule for a number the user types (an amount, a percentage), on every
// screen. The decimal mark is the regional one (vbrt::DecimalSeparator: the comma
// under a Spanish setting, the point under C or English); the other of point and
// comma groups the digits in threes ("1.234.567,5" / "1,234,567.5"), as the screens
// show amounts, so a shown amount can be typed back. A sign may lead or trail. The
// other mark standing once where it cannot be grouping ("10.5" under a comma
// setting) is the decimal mark. Refused, never truncated: anything else, and the one
// text that reads two ways, the decimal mark once followed by exactly three digits
// after one to three leading digits ("900.000" under C, "1,500" under a comma
// setting), which the user may have meant as grouping. More than four decimals are
// rounded to four, an exact half to the even digit.
enum class LecturaNumero { Vacio, Numero, NoEsNumero, Ambiguo };
struct NumeroTecleado {
  LecturaNumero estado = LecturaNumero::Vacio;
  Currency valor;  // the number when estado is Numero; 0 otherwise
};
NumeroTecleado LeerNumeroTecleado(const QString& text);
// The Spanish words refusing a text the rule did not read as a number (NoEsNumero or
// Ambiguo): what was typed, why, and how to write it.
QString MotivoNumeroRechazado(const QString& text, const NumeroTecleado& lectura);

// Number of words separated by blanks.
int CantidadPalabras(const QString& text);

// Mutually inverse; the coded text holds only letters and digits (never a comma, a
// quote or a line end), so it can stand in a settings file or a quoted field.
// Decodificar of a text that Codificar did not write gives the empty text.
QString Codificar(const QString& text);
QString Decodificar(const QString& text);

// True for a text that holds nothing: empty, only blanks, or a fixed-length text
// never written (only NUL characters, or NULs and blanks).
bool EstaVacio(const QString& text);

// The date literal of the current database for a "dd/mm/yyyy" text (a time after it
// is ignored; ISO "yyyy-mm-dd" is accepted too). VbError 13 when it is not a date.
//   SqlServer (also the embedded SQLite engine): '20240305'
//   Oracle: TO_DATE('05/03/2024','DD/MM/YYYY')
//   Access: #03/05/2024#
enum class MotorFechas { SqlServer, Oracle, Access };
void SetMotorFechas(MotorFechas motor);
MotorFechas MotorFechasActual();
QString FechaSQL(const QString& fecha);

// The library's error-log path. Empty until set: then the file TVERR.LOG in the
// temporary folder.
QString ArchivoLog();
void SetArchivoLog(const QString& path);

}  // namespace Utilidades
