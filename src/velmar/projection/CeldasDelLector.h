#pragma once
// A saved projection shown to whoever opens it: each saved cell as saved when he may
// now read all its saver read of the accounts that reached it; otherwise his own.
#include "velmar/projection/DerechosProyeccion.h"

#include <QString>

class frm_VelmarP;

// The grid holds the saved projection as loaded. When the record says he may not be
// shown it all as saved, the cells its accounts reach take his own figures, rebuilt
// with his rights: every real month of the definition's subgroups his own real balance,
// every projected month of them nothing (it was projected over figures he may not
// read), the opening balance his own when a principal account is read otherwise; the
// rows added on the screen and the opening balance otherwise stay as saved, and the
// totals follow. He is told once when a cell changed, naming nothing. What each cell
// was built under goes with the grid (frm_VelmarP::Derechos). False when his figures
// could not be had (he has been told): none of the grid's may be shown then.
bool CifrasDelLector(frm_VelmarP& pantalla, const QString& codigo, const DerechosProyeccion::Registro& registro);
