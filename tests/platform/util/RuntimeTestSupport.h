#pragma once
// Small helpers the runtime's tests share.
#include "platform/util/VbError.h"

#include <QString>

// The number of the runtime error that f raises, or 0 when it raises none.
inline long ErrorOf(auto&& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.Number();
  }
  return 0;
}

// A UTF-8 literal as text.
inline QString U(const char* s) { return QString::fromUtf8(s); }
