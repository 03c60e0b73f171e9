#pragma once
// Saved projections (MA_VELM_PROYECTADO): one row per grid row, holding every cell's
// text as shown and whether the row's label cell is marked. Saved, deleted and
// loaded back under the projection's name.
#include <QString>

class frm_VelmarP;

// "GRABAR" (adding or changing): replaces the name's rows with the grid in one
// transaction. "BORRAR" (removing): asks, and deletes the name's rows; a refusal sets
// HayError. All or nothing: a failed statement, whatever the answer to its error
// box, rolls everything back, says nothing was saved and sets HayError, so the
// screen keeps what was typed.
void Actualizar_Datos(frm_VelmarP& pantalla);
// How many grid columns a saved projection can hold (the COLUMNAn columns of
// MA_VELM_PROYECTADO); 0 when the table cannot be read.
int ColumnasGuardables();
// The saved projections' names, for a lookup's grid.
QString ConsultaProyecciones();
// Fills the code box, the end-period box and the grid from the saved rows.
void AsignaVelmProyectado(frm_VelmarP& pantalla, const QString& nombre);
