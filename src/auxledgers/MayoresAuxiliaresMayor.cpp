// The general-ledger work table in its account modes: the ledger with its movement
// rows, the copy-book ledger and the trial balance, written into AUX_MAYORES for
// the user in gUsuarioLogeado.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/CorridaAuxiliar.h"
#include "data/ValoresSql.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include <optional>

namespace {

using MayorInterno::Fila;
using ValoresLeidos::TextoColumna;

// Dates must read as dates before anything is deleted: each is bound, as a day,
// into every statement of the run.
Variant FechaLimite(const QString& fecha) {
  const auto leida = fecha.trimmed().isEmpty() ? std::nullopt : vbrt::ParseDate(fecha.trimmed());
  if (!leida) throw VbError(VbErr::TypeMismatch, QStringLiteral("La fecha \"%1\" no es válida").arg(fecha));
  return Variant(leida->date());
}

// Ends a read before its last row.
struct FinLectura {};

}  // namespace

// Every way out (the end, a confirmed cancel, an error box answered to leave)
// ends the run's transaction; one that did not commit says so.
MayoresAuxiliares::CorridaMayor::~CorridaMayor() {
  try {
    Acabar();
  } catch (...) {
    // Reported nowhere else: the run is already on its way out of an error shown.
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

ado::Command& MayoresAuxiliares::CorridaMayor::Comando(const QString& sentencia) {
  auto& comando = comandos[sentencia];
  if (!comando) comando = std::make_unique<ado::Command>(cn, sentencia);
  return *comando;
}

void MayoresAuxiliares::CorridaMayor::Escribir(ado::Command& comando, const QList<Variant>& valores) {
  if (!Escribiendo()) return;
  p.Paso([&] { comando.Execute(valores); });
}

// Whether rows may still be written: the run was not left, and its transaction
// still stands. A server that ended the transaction (some errors end a server's
// transaction) took every row before with it: the run ends, nothing of it kept.
bool MayoresAuxiliares::CorridaMayor::Escribiendo() {
  if (p.Abandonado()) return false;
  if (corrida && cn.TransactionLevel() > 0) return true;
  perdida = true;
  Dejar();
  return false;
}

// Ends the run here: every later step is skipped, as after an error box answered
// to leave.
void MayoresAuxiliares::CorridaMayor::Dejar() {
  dejando = true;
  p.Paso([] { throw VbError(VbErr::Internal, QString()); });
  dejando = false;
}

// Reads a statement's rows one at a time under the error contract; `fila`
// answers false to end the read. A read retried after an error goes on past the
// rows already handed over. `fila` must not send statements: a server connection
// has one result open at a time (Recorrer is the form for a caller that writes).
void MayoresAuxiliares::CorridaMayor::RecorrerSinSentencias(const QString& sql, const QList<Variant>& parametros,
                                                            const std::function<bool(const QList<Variant>&)>& fila) {
  qint64 entregadas = 0;
  p.Paso([&] {
    qint64 leidas = 0;
    try {
      cn.ForEachRow(sql, parametros, [&](const QList<Variant>& f) {
        if (leidas++ < entregadas) return;
        ++entregadas;
        bool seguir = true;
        p.Paso([&] { seguir = fila(f); });
        if (!seguir || p.Abandonado()) throw FinLectura{};
      });
    } catch (const FinLectura&) {
    }
  });
}

// As RecorrerSinSentencias, for a `fila` that writes or looks values up: the rows
// are read whole first (one account's lines at the most), then handed over.
void MayoresAuxiliares::CorridaMayor::Recorrer(const QString& sql, const QList<Variant>& parametros,
                                               const std::function<bool(const QList<Variant>&)>& fila) {
  QList<QList<Variant>> filas;
  RecorrerSinSentencias(sql, parametros, [&](const QList<Variant>& f) {
    filas << f;
    return true;
  });
  if (p.Abandonado()) return;
  for (const QList<Variant>& f : std::as_const(filas)) {
    bool seguir = true;
    p.Paso([&] { seguir = fila(f); });
    if (!seguir || p.Abandonado()) return;
  }
}

// Whether the account's movement rows can be written by one statement: not where
// each line is converted by its own rate and the engine cannot do it as the
// program rounds, nor from the application view, nor when a line has no amount
// (an error the row by row path reports).
bool MayoresAuxiliares::CorridaMayor::DeUnaVezPosible() const {
  return (!conMoneda || tasasEnTabla) && !(CtaPorAplicacion && !CtaPorVto) && sinImporte == 0 &&
         !MayoresAuxiliares::MayorFilaAFila();
}

// The path of the account in hand, chosen here alone: one statement where it can
// write the rows as the row by row path does, from the kept lines where the run kept
// them, else with the running balance the engine can sum.
MayoresAuxiliares::CorridaMayor::Camino MayoresAuxiliares::CorridaMayor::ElegirCamino() const {
  if (!DeUnaVezPosible()) return Camino::FilaAFila;
  if (lineasOrdenadas) return Camino::LineasOrdenadas;
  if (SaldoDelPrograma()) return Camino::SaldoAcumulado;
  return Camino::Ventana;
}

QString MayoresAuxiliares::CorridaMayor::SentenciaDeUnaVez(Camino camino) const {
  switch (camino) {
    case Camino::LineasOrdenadas:
      return SentenciaDesdeLineasOrdenadas();
    case Camino::SaldoAcumulado:
      return SentenciaConSaldoAcumulado();
    case Camino::Ventana:
    case Camino::FilaAFila:
      break;
  }
  return SentenciaConVentana();
}

// One movement row per journal line of the account within the period, with the
// running balance: in one statement where the path allows it and the database takes
// it, else row by row.
void MayoresAuxiliares::CorridaMayor::Movimientos() {
  parcial = anterior;
  const Camino camino = ElegirCamino();
  if (camino != Camino::FilaAFila && MovimientosDeUnaVez(camino)) return;
  MovimientosFilaAFila();
}

// Checks what the caller gave; false (after the error box) when the run cannot start.
bool MayoresAuxiliares::CorridaMayor::Preparar(const Variant& CuentaDesde, const Variant& CuentaHasta, const QString& lIn) {
  const bool ok = p.Paso([&] {
    d1 = FechaLimite(Fecha_Desde);
    d2 = FechaLimite(Fecha_Hasta);
    condicion.clear();
    parametrosCondicion.clear();
    if (!lIn.trimmed().isEmpty()) {
      if (!CondicionCuentas::Leer(lIn, condicion, parametrosCondicion))
        throw VbError(VbErr::InvalidProcedureCall,
                      QStringLiteral("La condición de cuentas \"%1\" no es válida").arg(lIn));
      return;
    }
    CondicionCuentas::Rango(QStringLiteral("CUENTA"), ValoresSql::Texto(CuentaDesde).trimmed(),
                            ValoresSql::Texto(CuentaHasta).trimmed(), condicion, parametrosCondicion);
  });
  return ok && !p.HuboError();
}

// Opens the run's transaction through the busy-aware guard (another run holding
// the table is waited for, and past the engine's wait the user hears that the
// database is busy), then the user's earlier rows go and the run is marked begun.
// A refused delete ends the run, the earlier rows kept, whatever the answer but a
// retry that went through: rows appended to the old ones would show every account
// twice.
bool MayoresAuxiliares::CorridaMayor::BorrarFilas() {
  corrida = Transaccion::Abrir(cn, p);
  if (!corrida) return false;
  if (corrida->Paso(p, [&] {
        cn.Execute(QStringLiteral("DELETE AUX_MAYORES WHERE USUARIO = ?"), {TextoColumna(k.gUsuarioLogeado.trimmed())});
        CorridaAuxiliar::Empezar(cn, Tabla(), k.gUsuarioLogeado);
      }))
    return true;
  corrida.reset();  // rolled back
  return false;
}

// The run reached its end (a confirmed cancel included): the mark of its end is
// written and committed with its rows. A run left at an error box, or whose
// transaction the server ended, is rolled back whole. False when nothing of the
// run stands.
bool MayoresAuxiliares::CorridaMayor::Terminar() {
  if (!corrida) return !perdida;
  const std::unique_ptr<Transaccion> t = std::move(corrida);
  if (p.Abandonado() || perdida || cn.TransactionLevel() == 0) {
    t->Deshacer();
    return false;
  }
  // The mark goes through the guard: refused, it fails the run, and the commit
  // then rolls everything back.
  t->Paso(p, [&] { CorridaAuxiliar::Terminar(cn, Tabla(), k.gUsuarioLogeado); });
  return t->Confirmar() && !perdida;
}

// Ends the run, however it got here: what did not commit is rolled back, the
// progress window goes, and the user hears once that nothing was written.
void MayoresAuxiliares::CorridaMayor::Acabar() {
  const bool tenia = corrida != nullptr;
  if (Terminar() || !tenia || avisada) return;
  Avisar();
}

void MayoresAuxiliares::CorridaMayor::Avisar() {
  avisada = true;
  progreso.Cerrar();
  Transaccion::AvisarNadaGrabado(titulo);
}

// No account moves in the period: the balances up to its first day, without a
// progress window.
void MayoresAuxiliares::CorridaMayor::SoloApertura() {
  LeerCuentas(true);
  for (const QString& c : std::as_const(lista)) {
    if (p.Abandonado()) return;
    cuenta = c;
    const Sumas s = sumas.value(Clave(cuenta));
    anterior = s.debeAnterior - s.haberAnterior;
    if (EsMayor) {
      Fila f;
      f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
      f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
      f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
      f.Agregar(QStringLiteral("Saldo_Actual"), anterior);
      f.Agregar(QStringLiteral("TituloCopiador"), TextoColumna(QString()));
      Escribir(f);
    }
  }
}

// One account of the account run; false when the user ended the run.
bool MayoresAuxiliares::CorridaMayor::Cuenta() {
  copiador = copiadores.Titulo(cuenta);
  debe = haber = anterior = parcial = periodo = Currency();
  progreso.Avanzar(legal ? QStringLiteral("Procesando") : titulo, cuenta);
  if (progreso.Cancelado()) {
    if (progreso.Abandonar([&] { progreso.Avanzar(legal ? QStringLiteral("Procesando Cuenta") : titulo, cuenta); }))
      return false;
  }
  const Sumas s = sumas.value(Clave(cuenta));
  anterior = s.debeAnterior - s.haberAnterior;
  sinImporte = s.sinImporte;
  if (EsMayor) Cabecera();
  debe = s.debePeriodo;
  haber = s.haberPeriodo;
  if (totalesDeLineas) TotalesDeLineas();
  periodo = debe - haber;
  actual = anterior + periodo;
  if (!EsMayor)
    FilaBalance();
  else
    Movimientos();
  return true;
}

void MayoresAuxiliares::CorridaMayor::Cuentas() {
  progreso.Abrir(titulo, !(EsMayor && legal));
  {
    // Its errors keep the name of the lookup they stand for.
    // Titles that could not be read (an error not retried to success) would give
    // every row a wrong one: the run ends there, unmarked.
    bool sinTitulos = false;
    Procedimiento busqueda(QStringLiteral("Obtiene_Copiador"), [&sinTitulos](const VbError& e, const QString& r) {
      const int respuesta = Utilidades::InformarError(e, vb::CajaError, r);
      if (respuesta != vb::Retry) sinTitulos = true;
      return respuesta;
    });
    copiadores.Leer(busqueda);
    if (sinTitulos) {
      Dejar();
      return;
    }
  }
  if (conMoneda)
    LeerSumasEnMoneda();  // it sorts the period's lines where it can
  else
    OrdenarLineas();
  if (p.Abandonado()) return;
  ultimaLinea = 0;
  for (qsizetype i = 0; i < lista.size(); ++i) {
    if (p.Abandonado()) break;
    cuenta = lista[i];
    primeraLinea = ultimaLinea + 1;
    ultimaLinea += lineasDeLista[i];
    if (!Cuenta()) break;
  }
  if (lineasOrdenadas) DejarLineas();
}

bool& MayoresAuxiliares::MayorFilaAFila() {
  static bool filaAFila = false;
  static const bool unido = EstadoPrograma::Unir([] { filaAFila = false; });
  (void)unido;
  return filaAFila;
}

qint64& MayoresAuxiliares::MayorLineasParaOrdenar() {
  // Below this many lines in the period, an account's lines stay in the enlarged page
  // cache from one account to the next, and the sort would cost more than it saves.
  static constexpr qint64 kLineas = 250000;
  static qint64 lineas = kLineas;
  static const bool unido = EstadoPrograma::Unir([] { lineas = kLineas; });
  (void)unido;
  return lineas;
}

void MayoresAuxiliares::GeneraAuxiliarMayor(const PedidoMayor& pedido, QStringList& gCcostos) {
  CorridaMayor r(*this, pedido.Fecha_Desde, pedido.Fecha_Hasta, pedido.EsMayor);
  r.Moneda = pedido.Moneda;
  r.CtaPorVto = pedido.CtaPorVto;
  r.CtaPorAplicacion = pedido.CtaPorAplicacion;
  if (pedido.AgrupaCcostos)
    r.titulo = QStringLiteral("Generando el Reporte");
  else if (pedido.EsMayor)
    r.titulo = ValoresSql::Verdad(pedido.TodosLosCopiadores) ? QStringLiteral("Generando Reporte Copiadores")
                                                 : QStringLiteral("Generando Reporte de Cuentas");
  else
    r.titulo = QStringLiteral("Generando Balance de Sumas y Saldos");
  // Every way out of here (the end, a confirmed cancel, an error box answered to
  // leave) ends the run's transaction and closes the progress window and the busy
  // pointer: r and its members see to it as r goes, and a run that wrote nothing
  // says so.
  if (!r.Preparar(pedido.CuentaDesde, pedido.CuentaHasta, pedido.lIn)) return;
  if (!r.BorrarFilas()) {
    // The earlier rows stand: the delete was refused, or the database stayed busy.
    r.Avisar();
    return;
  }
  r.legal = ValoresSql::Verdad(pedido.EsArchivoLegal);
  if (pedido.AgrupaCcostos) {
    // The cost-centre ledger writes its rows and the mark of its end in the run's
    // transaction; a run of it that failed has said so, and undoes the whole.
    const bool hecho =
        MayorCentrosDeCosto(pedido.Ejercicio, pedido.Fecha_Desde, pedido.Fecha_Hasta, pedido.EsMayor, gCcostos, pedido.CuentaDesde,
                            pedido.CuentaHasta, r.legal);
    const std::unique_ptr<Transaccion> t = std::move(r.corrida);
    if (!t->Confirmar() && hecho) r.Avisar();
    return;
  }
  r.LeerCuentas(false);
  if (r.p.Abandonado()) return;
  if (r.lista.isEmpty()) {
    r.SoloApertura();
    r.Acabar();
    return;
  }
  // A currency number of " 1" is 1, as the runtime's Val reads it.
  r.conMoneda = vbrt::Val(pedido.Moneda) > 1;
  r.Cuentas();
  r.Acabar();
}
