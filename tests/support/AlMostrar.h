#pragma once
// Scripted messages that run a step of the case's own when a box is shown, before it
// is answered (another workstation's write, a file taken away meanwhile).
#include "platform/util/Mensajes.h"

#include <functional>
#include <utility>

class AlMostrar : public ScriptedMessageService {
 public:
  std::function<void()> antes;
  int Mostrar(const CajaMensaje& caja) override {
    if (antes) std::exchange(antes, nullptr)();
    return ScriptedMessageService::Mostrar(caja);
  }
};
