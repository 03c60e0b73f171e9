#pragma once
// A run that reads most of a large journal more than once, while it writes pages of
// its own in the same transaction, keeps a larger page cache while it runs: within
// the usual one the pages written push out those read, and every pass reads them
// from the file again. The cache is given back however the run ends; a refusal to
// enlarge it only makes the run slower.

namespace ado {
class Connection;
}

class CacheAmpliada {
 public:
  static constexpr int kKib = 65536;
  explicit CacheAmpliada(ado::Connection& cn) : cn_(cn) {}
  ~CacheAmpliada();
  CacheAmpliada(const CacheAmpliada&) = delete;
  CacheAmpliada& operator=(const CacheAmpliada&) = delete;
  void Ampliar(int kib = kKib) { Poner(kib); }
  // The usual cache back before the run ends, when it has no more use for a larger one.
  void Devolver() {
    if (ampliada_) Poner(0);
  }

 private:
  void Poner(int kib);
  ado::Connection& cn_;
  bool ampliada_ = false;
};
