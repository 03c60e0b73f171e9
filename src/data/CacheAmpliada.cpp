#include "data/CacheAmpliada.h"

#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"

CacheAmpliada::~CacheAmpliada() { Devolver(); }

void CacheAmpliada::Poner(int kib) {
  try {
    cn_.SetPageCache(kib);
    ampliada_ = kib > 0;
  } catch (...) {
    // Only slower: the run goes on with the cache it has.
    cn_.Errors().Clear();
    ErrorIgnorado(Q_FUNC_INFO);
  }
}
