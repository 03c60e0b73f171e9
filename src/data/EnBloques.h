#pragma once
// Values added one after another and kept in blocks of hundreds: a value costs no
// allocation of its own, a block once filled is never moved (so a run that holds a
// year's lines never holds them twice while a buffer grows), and a block is small
// enough to come from the memory the program already holds rather than fresh pages.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class EnBloques {
 public:
  T& Nuevo() {
    if (n_ % kBloque == 0) bloques_.push_back(std::make_unique<T[]>(kBloque));
    return (*this)[n_++];
  }
  template <typename V>
  void Agregar(V&& v) {
    Nuevo() = std::forward<V>(v);
  }
  std::size_t size() const { return n_; }
  T& operator[](std::size_t i) { return bloques_[i / kBloque][i % kBloque]; }
  const T& operator[](std::size_t i) const { return bloques_[i / kBloque][i % kBloque]; }
  void clear() {
    bloques_.clear();
    n_ = 0;
  }

 private:
  static constexpr std::size_t kBloque = 256;
  std::vector<std::unique_ptr<T[]>> bloques_;
  std::size_t n_ = 0;
};
