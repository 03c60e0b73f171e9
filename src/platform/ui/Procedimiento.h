#pragma once
// The error contract lives in the utility layer: it needs no widgets.
#include "platform/util/Procedimiento.h"
