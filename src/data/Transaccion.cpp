#include "data/Transaccion.h"

#include "data/BaseOcupada.h"
#include "data/TrasLaTransaccion.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/ErroresIgnorados.h"

Transaccion::Transaccion(ado::Connection& cn) : cn_(cn), nucleo_(std::make_unique<ado::Transaction>(cn)) {}

Transaccion::~Transaccion() = default;

bool Transaccion::Paso(Procedimiento& p, const std::function<void()>& step) {
  if (nucleo_->Failed() || nucleo_->Finished() || nucleo_->Lost()) return false;
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  // A busy database has its own box; giving up there ends the save like Abort.
  bool dejada = false;
  const bool ok = p.Paso([&] { dejada = !BaseOcupada::Ejecutar(cn_, step); }) && !dejada;
  p.SetIgnorarTermina(antes);
  if (!ok) nucleo_->Fail();
  // A statement retried after the connection was reopened ran outside the
  // transaction: what came before it is gone, so the save cannot go on.
  return ok && !nucleo_->Lost();
}

std::unique_ptr<Transaccion> Transaccion::Abrir(ado::Connection& cn, Procedimiento& p) {
  std::unique_ptr<Transaccion> t;
  if (!p.Paso([&] { t = Abrir(cn); })) return nullptr;
  return t;
}

std::unique_ptr<Transaccion> Transaccion::Abrir(ado::Connection& cn) {
  std::unique_ptr<Transaccion> t;
  if (!BaseOcupada::Ejecutar(cn, [&] { t = std::make_unique<Transaccion>(cn); })) return nullptr;
  return t;
}

bool Transaccion::Escribir(ado::Connection& cn, Procedimiento& p, const std::function<void()>& escribir) {
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  const std::unique_ptr<Transaccion> t = Abrir(cn, p);
  p.SetIgnorarTermina(antes);
  if (!t) return false;
  t->Paso(p, escribir);
  return t->Confirmar();
}

bool Transaccion::EscribirSiEstaLibre(ado::Connection& cn, Procedimiento& p, const std::function<void()>& escribir) {
  if (cn.Mode() == ado::adModeRead) return false;
  // The work the write belongs to goes on whatever becomes of it: a short wait lets
  // another workstation's save end, a longer one would only hold the user up.
  constexpr int kEsperaSegundos = 1;
  const int espera = cn.CommandTimeout();
  const bool acortada = espera <= 0 || espera > kEsperaSegundos;
  if (acortada) cn.SetCommandTimeout(kEsperaSegundos);
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  bool hecho = false;
  p.Paso([&] {
    try {
      Transaccion t(cn);
      escribir();
      hecho = t.Confirmar();
    } catch (...) {
      if (!BaseOcupada::Es(Procedimiento::ErrorActual(), cn)) throw;
    }
  });
  p.SetIgnorarTermina(antes);
  if (acortada) cn.SetCommandTimeout(espera);
  return hecho;
}

void Transaccion::Fallar() { nucleo_->Fail(); }

bool Transaccion::Fallida() const { return nucleo_->Failed(); }

bool Transaccion::Confirmar() {
  try {
    return nucleo_->Commit();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // rolled back, and reported as not stored
    return false;
  }
}

void Transaccion::Deshacer() { nucleo_->Rollback(); }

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

bool Transaccion::Activa(const ado::Connection& cn) { return ado::Transaction::Active(cn); }

void TrasLaTransaccion(ado::Connection& cn, std::function<void()> trabajo) { ado::Transaction::AfterEnd(cn, std::move(trabajo)); }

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
