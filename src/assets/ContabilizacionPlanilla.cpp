// The posting run: the screen's "GRABAR" sequence and the posting that reads, checks,
// numbers and writes the sheet file in one transaction, told to the user as it goes.
#include "assets/ContabilizacionPlanillaInterno.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace ContabilizacionPlanilla {

namespace interno {

GeneracionPlanillas::ObservadorAvance& Observador() {
  static GeneracionPlanillas::ObservadorAvance observador;
  static const bool unido = EstadoPrograma::Unir([] { observador = nullptr; });
  (void)unido;
  return observador;
}

void Avanzar(const QString& linea) {
  if (Observador()) Observador()(linea, QString());
  bool cancelado = false;  // the window has no Cancel button
  Progreso::Avanzar(cancelado, linea);
}

// The progress window and the sheet file are closed on every way out.
struct VentanaProgreso {
  VentanaProgreso() {
    Progreso::Abrir(QStringLiteral("Actualización de Datos"), false);
    Progreso::SetVisible(false);
  }
  ~VentanaProgreso() { Progreso::Terminar(); }
};

bool Contabilizacion::Ejecutar() {
  if (!LeerCajas()) return false;
  p_.SetIgnorarTermina(true);

  // The write transaction begins before anything is read, and its first statement
  // takes the write lock: a posting or reversal started meanwhile from another
  // workstation waits (or fails) instead of taking the same numbers. A database
  // busy with another user's save is told as such, and may be retried.
  t_ = Transaccion::Abrir(cn_, p_);
  if (!t_) {
    AvisarFallo();
    return false;
  }
  Sentencia(QStringLiteral("UPDATE CONTROL_MV_CALCULO SET ID = ID WHERE ID = (SELECT MAX(ID) FROM CONTROL_MV_CALCULO)"));
  const long long control = TomarNumeros();
  if (!talonario_.isEmpty()) {
    t_.reset();  // refused before anything was written: the lock is all it undoes
    MsgBox(talonario_ + QStringLiteral("\r\nNo se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado(),
           vb::Critical | vb::OKOnly, kAvisoOperador);
    return false;
  }
  Escribir(control, HojasGuardadas());
  if (!t_->Confirmar()) {
    t_.reset();
    AvisarFallo();
    return false;
  }
  if (numeraComprobantes_ && hayLineas_) cajas_.NUMERO = numeroTexto_;
  return true;
}

}  // namespace interno

using namespace interno;

void SetObservadorAvance(GeneracionPlanillas::ObservadorAvance observador) { Observador() = std::move(observador); }

QString TextoResumen(const Resumen& r, const CajasAsiento& cajas) {
  const QString comprobante = vbrt::Trim(cajas.TC) + QLatin1Char(' ') + vbrt::Trim(cajas.SUCURSAL) + QLatin1Char(' ') +
                              vbrt::Trim(cajas.LETRA);
  const QString asientos =
      r.asientos == 1 ? QStringLiteral("Se grabó 1 asiento, el Nº %1").arg(r.primerAsiento)
                      : QStringLiteral("Se grabaron %1 asientos, del Nº %2 al %3").arg(r.asientos).arg(r.primerAsiento).arg(r.ultimoAsiento);
  const QString numeros = r.primerComprobante == r.ultimoComprobante
                              ? QStringLiteral(", con el comprobante %1 %2.").arg(comprobante.simplified(), r.primerComprobante)
                              : QStringLiteral(", con los comprobantes %1 %2 al %3.")
                                    .arg(comprobante.simplified(), r.primerComprobante, r.ultimoComprobante);
  QString tomado;
  if (!r.propuestoTomado.isEmpty())
    tomado = QStringLiteral(" El comprobante propuesto, el %1, ya había sido usado por otra operación: se usaron los "
                            "siguientes números libres.")
                 .arg(r.propuestoTomado);
  return asientos + numeros + tomado;
}

bool GeneraAsientos(const QString& ArchivoPlanillas, CajasAsiento& cajas, Lbc_Asiento& asiento, int cantidadPlanillas,
                    Resumen* resumen) {
  NumerosPlanilla::SeparadorFijo separador;
  VentanaProgreso ventana;
  Procedimiento lectura(QStringLiteral("GeneraAsientos"));
  lectura.SetIgnorarTermina(true);
  std::optional<Plan> plan;
  lectura.Paso([&] {
    Plan planeado = Planear(ArchivoPlanillas, cantidadPlanillas);
    if (planeado.rechazo.isEmpty() && UsaCuentaREI(planeado)) planeado.rechazo = RechazoCuentaREI(cajas.CuentaREI);
    plan = std::move(planeado);
  });
  if (!plan) {
    Progreso::Terminar();
    MsgBox(QStringLiteral("No se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado(), vb::Critical | vb::OKOnly,
           kAvisoOperador);
    return false;
  }
  if (!plan->rechazo.isEmpty()) {
    MsgBox(plan->rechazo, vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  CajasAsiento trabajo = cajas;
  Contabilizacion c(*plan, trabajo, asiento);
  const bool ok = c.Ejecutar();
  Progreso::Terminar();
  // After a failure the user has been told that nothing was posted.
  if (ok && !c.HuboAsientos())
    MsgBox(QStringLiteral("No hay asientos para Generar!"), vb::Information | vb::OKOnly, kAvisoOperador);
  if (ok) cajas = trabajo;
  if (ok && resumen) *resumen = c.Hecho();
  return ok;
}

bool Grabar(const QString& ArchivoPlanillas, PantallaGrabar& pantalla, Lbc_Asiento& asiento, bool& Grabando,
            bool& HayError) {
  if (!PuedeRealizarAsientos()) {
    MsgBox(QStringLiteral("Debe Realizar el Cierre del Ejercicio Anterior"), vb::Critical | vb::OKOnly,
           QStringLiteral("Aviso al Operador!!!"));
    return false;
  }
  Grabando = true;
  if (pantalla.ValidarCampos && !pantalla.ValidarCampos()) return false;
  // No asset in the range: the checks built no sheet, so there is nothing to post.
  if (ArchivoPlanillas.isEmpty()) {
    MsgBox(QStringLiteral("No hay bienes de uso en el rango informado: no se realizó ningún asiento."),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  if (MsgBox(QStringLiteral("Este Proceso realizará los asientos correspondientes"), vb::Information | vb::OKCancel,
             QStringLiteral("Aviso al operador!!!")) != vb::OK)
    return false;
  {
    // A damaged sheet file is refused before any other reading of it.
    Procedimiento p(QStringLiteral("GeneraAsientos"));
    p.SetIgnorarTermina(true);
    QString defecto;
    if (!p.Paso([&] { defecto = ArchivoDefectuoso(ArchivoPlanillas, pantalla.CantidadPlanillas); })) return false;
    if (!defecto.isEmpty()) {
      MsgBox(defecto, vb::Critical | vb::OKOnly, kAtencion);
      return false;
    }
  }
  std::int16_t modo = 2;
  if (!VerificaCoeficientes(ArchivoPlanillas, modo)) {
    MsgBox(QStringLiteral("El proceso de Calculo correspondiente al ejercicio ya fue realizado"),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  CajasAsiento cajas = pantalla.LeerCajas ? pantalla.LeerCajas() : CajasAsiento{};
  modo = 1;
  if (!VerificaCoeficientes(ArchivoPlanillas, modo) || NecesitaCuentaREI(ArchivoPlanillas)) {
    if (vbrt::Trim(cajas.CuentaREI).isEmpty()) {
      MsgBox(QStringLiteral("Debe Informar la Cuenta R.E.I."), vb::Critical | vb::OKOnly, kAtencion);
      return false;
    }
    if (pantalla.ValidarCuentaREI && !pantalla.ValidarCuentaREI()) return false;
    if (pantalla.LeerCajas) cajas = pantalla.LeerCajas();
  }
  HayError = false;
  const QString numero = cajas.NUMERO;
  Resumen resumen;
  if (!GeneraAsientos(ArchivoPlanillas, cajas, asiento, pantalla.CantidadPlanillas, &resumen)) {
    HayError = true;
    return false;
  }
  if (pantalla.PonerNumero && cajas.NUMERO != numero) pantalla.PonerNumero(cajas.NUMERO);
  if (resumen.asientos > 0) MsgBox(TextoResumen(resumen, cajas), vb::Information | vb::OKOnly, kAvisoOperador);
  return true;
}

}  // namespace ContabilizacionPlanilla
