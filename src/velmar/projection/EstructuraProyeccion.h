#pragma once
// The projection's structure beyond the definition: groups and subgroups added to
// or removed from the grid, and percentage variations of one cell (through the
// variation calculator FrmAux) or of a whole subgroup row. Nothing reaches the
// database until the projection is saved.
class frm_VelmarP;

void AgregarGrupo(frm_VelmarP& pantalla);
void AgregarSubGrupo(frm_VelmarP& pantalla);
void QuitarGrupo(frm_VelmarP& pantalla);
void QuitarSubGrupo(frm_VelmarP& pantalla);
void QuitarFila(frm_VelmarP& pantalla);
// Toolbar1: 1 AgregarGrupo, 2 AgregarSubGrupo, 3 QuitarGrupo, 4 QuitarSubGrupo.
void Toolbar1_ButtonClick(frm_VelmarP& pantalla, int indice);
// Grid MouseDown: the right button (2) pops up the variation menus on the current cell.
void MSFlexGrid1_MouseDown(frm_VelmarP& pantalla, int button, int shift, int x, int y);
void MNU_Calculo_Variacion_Click(frm_VelmarP& pantalla);
void MNU_Calculo_SubGrupo_Click(frm_VelmarP& pantalla);
