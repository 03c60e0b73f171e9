#pragma once
// The projection grid written as one HTML page: the company name, the projection's
// name and the grid, marked rows and the Total column in yellow.
// The same text goes under a .xls or a .htm name; the file is then opened with the
// program the system associates with its type.
#include "platform/util/Currency.h"

#include <QString>
#include <functional>
#include <optional>

class QTableWidget;
class frm_VelmarP;

// Toolbar2: 1 "Generar Archivo Excel", 2 "Generar Archivo HTML".
void Toolbar2_ButtonClick(frm_VelmarP& pantalla, int indice);
// Writes the page for the screen's current grid into the file (created or emptied):
// UTF-8 as its head declares, every text escaped, well-formed as XML too.
void GeneraHTML(frm_VelmarP& pantalla, const QString& archivo);
// The amount a grid cell shows (r, c of 1 and on), in whole units as shown; nothing for
// an empty cell or a text that is no amount.
std::optional<Currency> ImporteMostrado(const QTableWidget* grilla, int fila, int columna);
// The attributes that give a spreadsheet an amount cell's value, whatever language it
// reads the page in: LibreOffice's sdval and sdnum, Excel's x:num (leading blank).
QString AtributosImporte(Currency importe);
// The amount with a point for decimals, no grouping and no trailing zeros ("-2500",
// "1357.4").
QString ValorPlano(Currency importe);
// n no-break spaces ("&#160;").
QString Espacios_HTML(int n);
// Text for the page: "&", "<", ">" and quotes as references.
QString TextoHTML(const QString& texto);
// The file name with the extension of the dialog's filter (button 1 ".xls", 2
// ".htm") added when it has another or none.
QString ConExtension(const QString& archivo, int indice);
// Opens the file with its associated program; a failure stays silent. The
// `conFoco` flag is accepted as the callers pass it.
void Abrir_Archivo(const QString& archivo, bool conFoco);

// The save dialog DlgCmd1: gets the runtime filter, returns the chosen file name or
// "" for Cancel. Tests replace it; nullptr restores the real dialog.
using DialogoGuardar = std::function<QString(const QString& filtro)>;
void SetDialogoGuardar(DialogoGuardar dialogo);
