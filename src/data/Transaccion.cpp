#include "data/Transaccion.h"

#include "data/BaseOcupada.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"

#include <QHash>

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
  if (estado_->fallida || terminada_ || Perdida()) return false;
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  // A busy database has its own box; giving up there ends the save like Abort.
  bool dejada = false;
  const bool ok = p.Paso([&] { dejada = !BaseOcupada::Ejecutar(cn_, step); }) && !dejada;
  p.SetIgnorarTermina(antes);
  if (!ok) estado_->fallida = true;
  // A statement retried after the connection was reopened ran outside the
  // transaction: what came before it is gone, so the save cannot go on.
  return ok && !Perdida();
}

bool Transaccion::Perdida() {
  // The engine ended the transaction by itself (a lost or reopened connection, a
  // failure SQLite answers with a rollback): nothing before this point stands.
  if (cn_.TransactionLevel() > 0) return false;
  estado_->fallida = true;
  return true;
}

std::unique_ptr<Transaccion> Transaccion::Abrir(ado::Connection& cn, Procedimiento& p) {
  std::unique_ptr<Transaccion> t;
  bool dejada = false;
  if (!p.Paso([&] { dejada = !BaseOcupada::Ejecutar(cn, [&] { t = std::make_unique<Transaccion>(cn); }); }) || dejada)
    return nullptr;
  return t;
}

void Transaccion::Fallar() { estado_->fallida = true; }

bool Transaccion::Fallida() const { return estado_->fallida; }

bool Transaccion::Confirmar() {
  if (terminada_) return !estado_->fallida;
  if (!exterior_) {
    terminada_ = true;
    return !estado_->fallida && !Perdida();
  }
  if (estado_->fallida || Perdida()) {
    Deshacer();
    return false;
  }
  try {
    cn_.CommitTrans();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // the save is rolled back and reported as not stored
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
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

void Transaccion::AgregarFila(ado::Recordset& rs, const std::function<void()>& llenar) {
  if (rs.EditMode() != ado::adEditAdd) {
    rs.AddNew();
    try {
      llenar();
    } catch (...) {
      // A row left half filled must not be written by the retry.
      rs.CancelUpdate();
      throw;
    }
  }
  rs.Update();
}

bool Transaccion::Activa(const ado::Connection& cn) { return !Abiertas().value(&cn).expired(); }

QString Transaccion::TextoNadaGrabado() {
  return QStringLiteral("No se grabó ningún cambio: la operación se deshizo por completo y los datos "
                        "quedaron como estaban.");
}

int Transaccion::InformarErrorGrabacion(const VbError& e, const QString& rutina) {
  Utilidades::RelojDeArena(false);
  if (e.Number() == 3421) {
    MsgBox(QStringLiteral("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar "
                          "numeros\r\n\r\n2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: "),
           vb::Critical, QStringLiteral("Error en conversion de datos"));
    return 0;
  }
  return Utilidades::InformarError(e, vb::CajaError, rutina);
}

void Transaccion::AvisarNadaGrabado(const QString& titulo) {
  MsgBox(TextoNadaGrabado(), vb::Information, titulo);
}
