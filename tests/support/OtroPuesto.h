// Fixture kind: database
#pragma once
// Another workstation on the same embedded file: its own connection holding the
// write lock until it ends its work, and a message service that answers the busy
// box with Retry once that work is over (any other box from its queue).
#include "data/BaseOcupada.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"

#include <functional>
#include <utility>

class OtroPuesto {
 public:
  // Takes the write lock on the file the connection string names.
  explicit OtroPuesto(const QString& cadena) {
    cn_.Open(cadena);
    cn_.BeginTrans();
  }
  ~OtroPuesto() { Terminar(); }
  OtroPuesto(const OtroPuesto&) = delete;
  OtroPuesto& operator=(const OtroPuesto&) = delete;

  // Its work ends, and the lock goes with it.
  void Terminar() {
    if (cn_.State() == ado::adStateOpen && cn_.TransactionLevel() > 0) cn_.RollbackTrans();
  }
  ado::Connection& Cn() { return cn_; }

 private:
  ado::Connection cn_;
};

// Answers the busy box with Retry after running `antes` (the other workstation
// ending its work); every other box, and a busy box with nothing left to run,
// from the queue.
class OcupadaHastaQueTermine : public ScriptedMessageService {
 public:
  std::function<void()> antes;
  int Mostrar(const CajaMensaje& caja) override {
    const int respuesta = ScriptedMessageService::Mostrar(caja);
    if (caja.prompt != BaseOcupada::Texto() || !antes) return respuesta;
    std::exchange(antes, nullptr)();
    return vb::Retry;
  }
  int CajasOcupada() const {
    int n = 0;
    for (const auto& s : shown) n += s.text == BaseOcupada::Texto() && s.title == QStringLiteral("Base de datos ocupada");
    return n;
  }
};
