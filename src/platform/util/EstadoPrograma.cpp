#include "platform/util/EstadoPrograma.h"

#include <vector>

namespace EstadoPrograma {
namespace {

// Built on first use: statics of other files join while the program starts.
std::vector<std::function<void()>>& Registro() {
  static std::vector<std::function<void()>> registro;
  return registro;
}

}  // namespace

bool Unir(std::function<void()> restablecer) {
  Registro().push_back(std::move(restablecer));
  return true;
}

void RestablecerTodo() {
  // A copy: a reset that makes a global for the first time joins the registry anew.
  const std::vector<std::function<void()>> registro = Registro();
  for (auto it = registro.rbegin(); it != registro.rend(); ++it) (*it)();
}

}  // namespace EstadoPrograma
