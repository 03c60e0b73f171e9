#pragma once
// The utility library's form and keyboard helpers (Controles), and the program's
// convention for control arrays and for the runtime's control properties.
//
// CONTROL ARRAYS. A screen's control array (txtFields(0), txtFields(1), ...) is a set
// of child widgets of the screen whose objectName is the array's name, "_" and the
// index: "txtFields_0", "txtFields_1", ... The screen keeps them in a ControlArray
// (a QList<QLineEdit*>) whose position i is the box of index i, so `txtFields[3]`
// in code is txtFields(3) of the screen's description. Make one with
//
//   txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 13);
//
// or name boxes built elsewhere with Controles::AgregarAlArreglo(box, "txtFields", i),
// and find an array again with Controles::Arreglo(screen, "TXTFIELDS") (the array name
// ignores letter case; a missing index leaves a nullptr hole). A handler learns the
// index of the box that raised it with Controles::IndiceDe(box). Tests find a box with
// findChild<QLineEdit*>("txtFields_3").
//
// CONTROL PROPERTIES. The runtime's bound-control and general properties are dynamic
// Qt properties on the widget, read and written through the helpers below:
//   "DataField" (text)  the column the box shows and saves (DataField/SetDataField)
//   "Tag"       (text)  free text; the screens keep the lookup table there (Tag/SetTag)
//   "Formato"   (text)  entry rules FiltrarTecla applies (SetFormato), one of
//                 "NUMERICO"  digits only
//                 "ENTERO"    digits and a leading minus sign
//                 "DECIMAL"   digits, a leading minus, one decimal separator ('.' and
//                             ',' typed are taken as the system's separator)
//                 "FECHA"     digits and "/"
//                 "MAYUSCULAS" letters upper-cased, everything else as typed
//               an empty or unknown Formato lets every character through.
//   "TabIndex"  (int)   tab position set by OrdenTabulacion
//
// KEY CODES are Qt key codes (QKeyEvent::key()); 13, the runtime's Enter that callers
// pass as a literal, is taken as Enter too.
#include <QChar>
#include <QList>
#include <QString>

class QLineEdit;
class QObject;
class QWidget;

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace Controles {

using ControlArray = QList<QLineEdit*>;

// --- Control arrays ---------------------------------------------------------------
// Creates `count` boxes as children of `parent`, named array_0 .. array_{count-1}.
ControlArray CrearArreglo(QWidget* parent, const QString& array, int count);
// Names an existing box as element `index` of the array.
void AgregarAlArreglo(QWidget* box, const QString& array, int index);
// The array's boxes under `screen` (any depth), by index; holes are nullptr.
ControlArray Arreglo(const QWidget* screen, const QString& array);
// The index of a box in its array (from its objectName), or -1.
int IndiceDe(const QObject* box);
// The array name of a box ("txtFields"), or empty.
QString NombreArreglo(const QObject* box);

// --- Control properties -------------------------------------------------------------
QString DataField(const QObject* control);
void SetDataField(QObject* control, const QString& campo);
QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);
QString Formato(const QObject* control);
void SetFormato(QObject* control, const QString& formato);

// --- The library's operations -------------------------------------------------------
// Index of the box whose DataField equals the name (letter case and surrounding blanks
// ignored); -1 when none does. Both argument orders exist, as callers write both.
int IndiceCampo(const QString& nombre, const ControlArray& cajas);
int IndiceCampo(const ControlArray& cajas, const QString& nombre);

// Empties the boxes of the named array on the screen from `desde` on (text boxes and
// combo boxes' texts); the boxes below `desde` keep their text.
void LimpiarCampos(QWidget* pantalla, int desde = 0, const QString& array = QStringLiteral("txtFields"));

// Each box whose DataField names a column of the recordset shows that column of the
// current row (Null as empty text). At BOF or EOF it raises 3021 and no box changes.
void MostrarRegistro(const ControlArray& cajas, ado::Recordset& registro);

// Each box whose DataField names a text column of the table takes that column's
// maximum length (ado's adSchemaColumns CHARACTER_MAXIMUM_LENGTH); other boxes keep
// theirs. With a connection text, the program's connection (Listados::
// SetConexionActiva) is used when set, else one is opened with the text for the call.
void PrepararCampos(const ControlArray& cajas, const QString& tabla, ado::Connection& conexion);
void PrepararCampos(const ControlArray& cajas, const QString& tabla, const QString& textoConexion);
// The maximum length of one text column of the table; 0 when it has none or is unknown.
int LargoColumna(const QString& tabla, const QString& columna, ado::Connection& conexion);

// Numbers the boxes' tab order from `contador` (box i gets TabIndex contador + i) and
// rebuilds the window's tab chain over every widget that has a TabIndex, in TabIndex
// order (a later call wins a tie). `contador` is not changed: callers advance it.
void OrdenTabulacion(const ControlArray& cajas, int& contador);
void OrdenTabulacion(const ControlArray& cajas);

// True for the keys that confirm a box: Enter and Return (and the runtime's 13).
bool EsTeclaConfirmar(int tecla);

// Moves the focus from the focused widget, or from `desde` when given: to the next one
// in the tab chain for a confirming key or Down, to the previous one for Up; other keys
// do nothing. Returns true when the focus was moved. A box confirmed by a lookup names
// itself: the lookup's window has just closed and its own window may not hold the
// keyboard yet, so there is no focused widget to start from.
bool SiguienteCampo(int tecla, QWidget* desde = nullptr);

// Applies the box's entry rules (its "Formato") to a typed character: the character
// comes back unchanged, changed (upper case, the decimal separator) or as QChar(0)
// when refused. Control characters (backspace, Enter, ...) always pass.
void FiltrarTecla(const QWidget* caja, QChar& caracter);
// Same for a character code (the runtime's KeyAscii; 0 when refused).
void FiltrarTecla(const QWidget* caja, int& codigo);

// Marks the box that got the focus: its whole text is selected. `texto` is accepted
// as callers pass it and not used.
void MarcarFoco(QWidget* caja, const QString& texto = QString());

// The system's decimal separator (the runtime's regional setting), as text.
QString SeparadorDecimal();

}  // namespace Controles
