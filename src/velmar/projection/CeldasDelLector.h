#pragma once
// A saved projection shown to whoever opens it: each saved cell as saved when he may
// now read all its saver read of the accounts that reached it; otherwise his own.
#include "velmar/projection/DerechosProyeccion.h"

#include <QString>

class frm_VelmarP;

// The grid holds the saved projection as loaded. Cells the record says he may not be
// shown as saved take his own figures, rebuilt with his rights: a real month his own
// real balance, the opening balance his own, a projected month nothing (it was
// projected over figures he may not read); every other cell stays as saved, typed
// amounts included, and the totals follow. He is told once when a cell changed,
// naming nothing. False when his figures could not be had (he has been told): none of
// the grid's may be shown then.
bool CifrasDelLector(frm_VelmarP& pantalla, const QString& codigo, const DerechosProyeccion::Registro& registro);
