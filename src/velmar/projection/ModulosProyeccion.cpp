/*
 * Fills the table of functions held by frm_VelmarP with lambdas that pass each call, with the form
 * it concerns, to the free function of the same name.
 */
#include "velmar/projection/ModulosProyeccion.h"

#include "velmar/projection/EstructuraProyeccion.h"
#include "velmar/projection/ExportacionHTML.h"
#include "velmar/projection/VelmProyectado.h"
#include "velmar/projection/frm_VelmarP.h"

void InstalarModulosProyeccion() {
  // Has to be a reference: assignments to a copy would never reach the table Modulos() hands out.
  frm_VelmarP::Operaciones& m = frm_VelmarP::Modulos();
  m.AsignaVelmProyectado = [](frm_VelmarP& p, const QString& nombre) { AsignaVelmProyectado(p, nombre); };
  m.Actualizar_Datos = [](frm_VelmarP& p) { Actualizar_Datos(p); };
  m.Toolbar1_ButtonClick = [](frm_VelmarP& p, int i) { Toolbar1_ButtonClick(p, i); };
  m.Toolbar2_ButtonClick = [](frm_VelmarP& p, int i) { Toolbar2_ButtonClick(p, i); };
  m.MSFlexGrid1_MouseDown = [](frm_VelmarP& p, int b, int s, int x, int y) { MSFlexGrid1_MouseDown(p, b, s, x, y); };
  m.MNU_Calculo_Variacion_Click = [](frm_VelmarP& p) { MNU_Calculo_Variacion_Click(p); };
  m.MNU_Calculo_SubGrupo_Click = [](frm_VelmarP& p) { MNU_Calculo_SubGrupo_Click(p); };
}
