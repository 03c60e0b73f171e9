#pragma once
// The ledgers the tests build: those of the user the program-wide accounting object
// names in gUsuarioLogeado.
#include "accounting/KTDLL.h"
#include "auxledgers/MayoresAuxiliares.h"

inline MayoresAuxiliares Mayores() { return MayoresAuxiliares(gContable()); }
