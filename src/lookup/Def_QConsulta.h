#pragma once
// Per-table lookup definitions: from a bare table name, the columns a lookup shows,
// the column whose value it returns and the column that describes the row; then the
// lookup through gConsulta().
#include <QString>

namespace Def_QConsulta {

struct Definicion {
  QString Tabla;
  QString CamposVisibles;
  QString CampoDevuelto;
  QString CampoDescripcion;
};

// Applies the first rule that matches the table name (case ignored); a name no rule
// covers leaves the texts as given.
void AplicarDefinicion(QString& Tabla, QString& CamposVisibles, QString& CampoDevuelto,
                       QString& CampoDescripcion);

// True when the mask file is used: consultas.tvr in the program's folder and the
// program is none of the sibling programs that never use masks.
bool UsaMascaras();

// Runs the table's lookup. On return CampoDevuelto holds the chosen value, or the
// empty text (with MostrarConsulta false and no mask file: the column name, no dialog).
// Where is a condition on the table's rows (without "WHERE"), or empty for every row.
void QConsulta(QString& Tabla, QString& CamposVisibles, QString& CampoDevuelto,
               QString& CampoDescripcion, bool MostrarConsulta = true,
               const QString& Where = QString());

}  // namespace Def_QConsulta

using Def_QConsulta::QConsulta;
