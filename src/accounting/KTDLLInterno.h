#pragma once
// Small helpers shared by the files of the accounting services object.
#include "data/ValoresSql.h"

namespace ktdll {

// The statement-value helpers of the data layer, under the names this object's files use.
using ValoresSql::Entero;
using ValoresSql::Literal;
using ValoresSql::RecorrerHasta;
using ValoresSql::Texto;
using ValoresSql::Verdad;

}  // namespace ktdll
