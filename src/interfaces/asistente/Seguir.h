#pragma once
// Handlers that go on past a failing statement: each step runs whatever the one before
// it did, and a failure leaves only a line in the log of ignored errors.
#include "platform/util/ErroresIgnorados.h"

#include <functional>

inline void Seguir(const std::function<void()>& paso) {
  try {
    paso();
  } catch (...) {
    ErrorIgnorado("FrmTA_Interface");
  }
}
