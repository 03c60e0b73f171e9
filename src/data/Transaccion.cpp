#include "data/Transaccion.h"

#include "platform/ado/Connection.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTransaccion, "velmar.transaccion", QtWarningMsg)

struct Transaccion::Estado {
  bool fallida = false;
};

namespace {

// The guards open on each connection. The program has one thread, so a plain map
// is enough.
QHash<const ado::Connection*, std::weak_ptr<Transaccion::Estado>>& Abiertas() {
  static QHash<const ado::Connection*, std::weak_ptr<Transaccion::Estado>> abiertas;
  return abiertas;
}

}  // namespace

Transaccion::Transaccion(ado::Connection& cn) : cn_(cn) {
  auto& abiertas = Abiertas();
  if (auto existente = abiertas.value(&cn).lock()) {
    estado_ = existente;
    return;
  }
  cn_.BeginTrans();
  estado_ = std::make_shared<Estado>();
  exterior_ = true;
  abiertas.insert(&cn, estado_);
}

Transaccion::~Transaccion() {
  if (terminada_) return;
  if (!exterior_) {
    // An inner part that never confirmed left by an error: the whole save fails.
    estado_->fallida = true;
    return;
  }
  Deshacer();
}

bool Transaccion::Paso(Procedimiento& p, const std::function<void()>& step) {
  if (estado_->fallida || terminada_) return false;
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  const bool ok = p.Paso(step);
  p.SetIgnorarTermina(antes);
  if (!ok) estado_->fallida = true;
  return ok;
}

void Transaccion::Fallar() { estado_->fallida = true; }

bool Transaccion::Fallida() const { return estado_->fallida; }

bool Transaccion::Confirmar() {
  if (terminada_) return !estado_->fallida;
  if (!exterior_) {
    terminada_ = true;
    return !estado_->fallida;
  }
  if (estado_->fallida) {
    Deshacer();
    return false;
  }
  try {
    cn_.CommitTrans();
  } catch (...) {
    qCWarning(lcTransaccion) << "COMMIT refused; rolling back";
    estado_->fallida = true;
    Deshacer();
    return false;
  }
  terminada_ = true;
  Abiertas().remove(&cn_);
  return true;
}

void Transaccion::Deshacer() {
  estado_->fallida = true;
  if (terminada_) return;
  terminada_ = true;
  if (!exterior_) return;
  Abiertas().remove(&cn_);
  try {
    if (cn_.TransactionLevel() > 0) cn_.RollbackTrans();
  } catch (...) {
    // A lost connection has already dropped the transaction on the server.
    qCWarning(lcTransaccion) << "ROLLBACK failed; the connection dropped the transaction";
  }
}

bool Transaccion::Activa(const ado::Connection& cn) { return !Abiertas().value(&cn).expired(); }

QString Transaccion::TextoNadaGrabado() {
  return QStringLiteral("No se grabó ningún cambio: la operación se deshizo por completo y los datos "
                        "quedaron como estaban.");
}

void Transaccion::AvisarNadaGrabado(const QString& titulo) {
  MsgBox(TextoNadaGrabado(), vb::Information, titulo);
}
