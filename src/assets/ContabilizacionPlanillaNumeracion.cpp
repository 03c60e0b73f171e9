// Numbering the posting: the entry numbers, the control id and the voucher numbers,
// all taken inside the posting's transaction so that no two postings share one.
#include "assets/ContabilizacionPlanillaInterno.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Mensajes.h"

#include <QDate>

namespace ContabilizacionPlanilla::interno {

QDate Contabilizacion::FechaDelServidor() {
  // Not every engine knows getDate(); the machine's date stands in, as when the
  // server gives no row.
  try {
    ado::Recordset rs = cn_.Execute(QStringLiteral("select getDate() as fecha"));
    if (rs.IsOpen() && !rs.Eof()) {
      const QDateTime f = rs.Value(QStringLiteral("fecha")).ToDate();
      if (f.isValid()) return f.date();
    }
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // an engine without getDate(): the machine's date serves
  }
  cn_.Errors().Clear();
  return QDate::currentDate();
}

bool Contabilizacion::LeerCajas() {
  const std::optional<QDateTime> fecha = Fecha(cajas_.FECHA);
  if (!fecha) {
    MsgBox(QStringLiteral("La fecha \"") + cajas_.FECHA.trimmed() +
               QStringLiteral("\" no es válida. No se realizó ningún asiento."),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  fecha_ = *fecha;
  mes_ = fecha_.date().month();
  numeroComprobante_ = Entero(cajas_.NUMERO);
  numeroTexto_ = vbrt::Trim(cajas_.NUMERO);
  return true;
}

long long Contabilizacion::TomarNumeros() {
  long long control = 0;
  t_->Paso(p_, [&] {
    control = gDB().BuscaMaximo(QStringLiteral("CONTROL_MV_CALCULO"), QStringLiteral("ID"), Variant(3)).ToLong() + 1;
  });
  if (!t_->Fallida()) {
    hoy_ = FechaDelServidor();
    numeraComprobantes_ = !vbrt::Trim(cajas_.LETRA).isEmpty() && !asiento_.ComprobanteEntrada(cajas_.TC);
  }
  int cantidad = 0;
  for (const Grupo& g : plan_.grupos) cantidad += static_cast<int>(g.asientos.size());
  if (numeraComprobantes_ && cantidad > 0 && !t_->Fallida()) {
    // The box holds what was proposed before the user confirmed; the numbers are
    // taken here, under the counter's lock, so that no two postings share one.
    const long long propuesto = numeroComprobante_;
    t_->Paso(p_, [&] {
      const ComprobantesReservados reserva = ReservarComprobantes(cajas_.TC, cajas_.SUCURSAL, cajas_.LETRA, propuesto,
                                                                  cantidad, KTStuffContable::gUNegocio, 0, 0,
                                                                  fecha_.date());
      numeroComprobante_ = reserva.numero;
      talonario_ = reserva.rechazo;
    });
    if (!talonario_.isEmpty()) t_->Fallar();
    if (!t_->Fallida() && numeroComprobante_ != propuesto) {
      resumen_.propuestoTomado = numeroTexto_;
      numeroTexto_ = vbrt::Format(double(numeroComprobante_), QStringLiteral("00000000"));
    }
  }
  return control;
}

bool Contabilizacion::NumerarAsientos() {
  if (numerado_) return true;
  t_->Paso(p_, [&] {
    numeroAsiento_ = asiento_.UltimoNumeroAsiento(Variant(mes_), Variant(), Variant(KTStuffContable::gPeriodo));
    // The read tells its own failure by giving no number: no entry may take it.
    if (numeroAsiento_ == 0)
      throw VbError(VbErr::Internal, QStringLiteral("No se pudo obtener el número de asiento"));
  });
  if (t_->Fallida()) return false;
  numerado_ = true;
  // The lookup has shown its own error and gives no number: nothing is posted.
  if (numeroAsiento_ <= 0) t_->Fallar();
  return true;
}

void Contabilizacion::AsientoNumerado() {
  if (!t_->Fallida()) {
    if (resumen_.asientos == 0) {
      resumen_.primerAsiento = numeroAsiento_;
      resumen_.primerComprobante = numeroTexto_;
    }
    ++resumen_.asientos;
    resumen_.ultimoAsiento = numeroAsiento_;
    resumen_.ultimoComprobante = numeroTexto_;
  }
  if (numeraComprobantes_ && !t_->Fallida()) {
    ++numeroComprobante_;
    // A counter left behind would hand the same voucher numbers to the next posting.
    if (!gContable().GrabaUltimoCpte(cajas_.TC, QStringLiteral("CONTABLE"), cajas_.SUCURSAL,
                                     QString::number(numeroComprobante_), cajas_.LETRA)) {
      fallo_.reset();
      t_->Fallar();
    }
    numeroTexto_ = vbrt::Format(double(numeroComprobante_), QStringLiteral("00000000"));
  }
  ++numeroAsiento_;
}

}  // namespace ContabilizacionPlanilla::interno
