#pragma once
// Saved projections (MA_VELM_PROYECTADO): one row per grid row, holding every cell's
// text as shown and whether the row's label cell is marked. Saved, deleted and
// loaded back under the projection's name.
#include <QString>

class frm_VelmarP;

// "GRABAR" (EsAlta or EsModificacion): replaces the name's rows with the grid in one
// transaction. "BORRAR" (EsBaja): asks, and deletes the name's rows; a refusal sets
// HayError.
void Actualizar_Datos(frm_VelmarP& pantalla);
// Fills the code box, the end-period box and the grid from the saved rows.
void AsignaVelmProyectado(frm_VelmarP& pantalla, const QString& nombre);
