#pragma once
// Joins the projection screen's modules (the build from a definition, the structure
// operations and variations, the saved projections, the export) to the entry points
// frm_VelmarP::Modulos() offers. Idempotent.
void InstalarModulosProyeccion();
