#pragma once
// The shared layout of the projection grid MSFlexGrid1 (a QTableWidget whose row 0 is
// the grid's one fixed row, the header row; the widget's own headers are hidden), so
// row and column numbers are those of the layout: n rows 0..n-1, m columns 0..m-1.
//
//   row 0        header row (period texts, "Total" over the last column)
//   row 1        blank row
//   row 2        opening-balance row "Saldo Inicial"
//   row 3        blank row
//   rows 4..n-3  group rows (label cell marked) and their subgroup rows
//   row n-2      blank row
//   row n-1      closing-balance row "Saldo Final "
//   column 0     labels; columns 1..m-2 periods; column m-1 "Total"
//
// The marker colour (the system's tool-tip background) tells group and balance rows
// apart; amounts are whole units with digit grouping, empty for zero.
#include "platform/util/Currency.h"
#include "platform/ui/Twips.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class QTableWidget;

namespace GrillaProyeccion {

// --- Fixed places and texts ---------------------------------------------------------
constexpr int kFilaEncabezado = 0;
constexpr int kFilaSaldoInicial = 2;
constexpr int kPrimeraFilaGrupos = 4;
constexpr int kColumnaEtiqueta = 0;
constexpr int kColumnasIniciales = 14;
constexpr int kFilasIniciales = 1;
// The label column once a definition with groups is built, in twips.
constexpr int kAnchoEtiquetaTwips = 5000;
inline const QString kFormatoImporte = QStringLiteral("###,###,###,###");
inline const QString kEncabezadoPeriodo = QStringLiteral("Periodo ");
inline const QString kSaldoInicial = QStringLiteral("Saldo Inicial");
inline const QString kSaldoFinal = QStringLiteral("Saldo Final ");
inline const QString kTotal = QStringLiteral("Total");

constexpr int Twips(int twips) { return EnTwips::APixeles(twips); }

// --- Marker colour --------------------------------------------------------------------
// The system's tool-tip background (&H80000018).
QColor ColorMarca();
// True when the cell's background is the marker colour.
bool Marcada(const QTableWidget* grilla, int fila, int columna);

// The grid's subgroup rows, top to bottom, each with its group's label and its own: a
// marked label opens a group, an unmarked one is a subgroup of the last group opened,
// a blank row is layout. The rows below the last three (the closing balance and its
// neighbours) are not subgroups.
struct FilaSubgrupo {
  int fila = 0;
  QString grupo;
  QString subgrupo;
};
QList<FilaSubgrupo> Subgrupos(const QTableWidget* grilla);

// --- Cells (the control's TextMatrix / CellBackColor / CellFontBold) ----------------------
// Out of range raises VbError 381.
QString TextMatrix(const QTableWidget* grilla, int fila, int columna);
void SetTextMatrix(QTableWidget* grilla, int fila, int columna, const QString& texto);
// An invalid colour when the cell has no background of its own.
QColor CellBackColor(const QTableWidget* grilla, int fila, int columna);
void SetCellBackColor(QTableWidget* grilla, int fila, int columna, const QColor& color);
bool CellFontBold(const QTableWidget* grilla, int fila, int columna);
void SetCellFontBold(QTableWidget* grilla, int fila, int columna, bool negrita);

// --- Amounts ------------------------------------------------------------------------------
// Whole units, an exact half to the even neighbour.
Currency RedondearImporte(Currency importe);
// Rounded, grouped with the regional separator, "" for zero.
QString FormatoImporte(Currency importe);
// Exact, grouped with the regional separator, with the decimals it has ("1.000",
// "1.357,4" under a decimal comma): how the variation calculator shows its amount.
QString FormatoImporteExacto(Currency importe);
// A text as the grid shows it (regional format, separators ignored; "" reads 0).
Currency LeerImporte(const QString& texto);
// A typed amount by the program's one rule for typed numbers (Utilidades::
// LeerNumeroTecleado); blank reads 0. Nothing when the text is no amount or could be
// read two ways.
std::optional<Currency> LeerImporteEscrito(const QString& texto);
// An amount cell keeps its exact amount beside the text that shows it (rounded, in
// the amount format): the totals, the variations and the save go by the exact amount,
// so a varied 2,160,702.5 stays 2,160,702.5 though the grid shows 2,160,702. Writing
// a cell's text (SetTextMatrix) drops the amount it kept: the text is then read.
void SetImporte(QTableWidget* grilla, int fila, int columna, Currency importe);
Currency ImporteCelda(const QTableWidget* grilla, int fila, int columna);
// The cell's text and the amount it keeps, as they are, into another cell.
void CopiarCelda(QTableWidget* grilla, int fila, int columna, int filaDestino, int columnaDestino);
// The cell's exact amount when it keeps one.
std::optional<Currency> ImporteGuardadoEnCelda(const QTableWidget* grilla, int fila, int columna);

// --- Amounts as the saved projection stores them --------------------------------------------
// One form whatever the workstation's language: an optional "-", digits, "." and two
// decimals, or four when the amount is not whole cents ("845660.00", "-12.50",
// "0.1235"). Never three decimals and never grouped, so no stored amount can be taken
// for an older grouped one.
QString ImporteAlmacenado(Currency importe);
// A stored amount, in that form or in any form older saves wrote: the grid's display
// under any language ("845,660", "2.160.702", "-1,234"), plain digits ("845660"), or
// a plain decimal with either mark ("1357,4", "0.25"). A point or a comma followed by
// exactly three digits after one to three leading digits (not a lone 0) is digit
// grouping: every whole amount was shown and saved that way, and no saved form holds
// three decimals. With both marks, the last one is the decimal mark. Nothing when the
// text is no amount (a label, a header).
std::optional<Currency> LeerImporteAlmacenado(const QString& texto);

// --- The three shared grid operations --------------------------------------------------------
// Every cell of the row; the current cell ends on the row's last cell ("Marcar_Fila").
void Marcar_Fila(QTableWidget* grilla, int fila, const QColor& color);
// Rows 2..n-1 of the column; the current cell ends on the column's last row.
void Marcar_Columna(QTableWidget* grilla, int columna, const QColor& color);
// 14 columns and the header row alone, "Periodo 1".."Periodo 13" over columns 1..13.
void MsFlex_Inicializa(QTableWidget* grilla);

}  // namespace GrillaProyeccion
