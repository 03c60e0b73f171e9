// The save of a range of additional account data: the range's row and the marks of
// the accounts it covers, in one transaction.
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"

#include "accounting/RangosCuentas.h"
#include "chartside/AlmacenTablasPlan.h"
#include "chartside/AvisoConOcultas.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/ErroresIgnorados.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <optional>

namespace {

struct Rango {
  QString desde;
  QString hasta;
};

// The codes of the accounts in a range, as stored: by the order the accounting
// services check a range in, so that every account they take for in range is marked.
QStringList CuentasDelRango(ado::Connection& cn, const Rango& r) {
  return AlmacenTablasPlan::Cuentas(cn, [&](const QString& codigo) { return RangosCuentas::CuentaEnRango(codigo, r.desde, r.hasta); });
}

void Marcar(ado::Connection& cn, const QString& columna, const Variant& valor, const QStringList& codigos) {
  AlmacenTablasPlan::MarcarCuentas(cn, columna, valor, codigos);
}

QString TextoConversion(const QLineEdit* caja) {
  const QString dos = QStringLiteral("\r\n\r\n");
  return QStringLiteral("Verifique las siguientes opciones: ") + dos +
         QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + dos +
         QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + dos + QStringLiteral("En el campo: ") +
         Controles::Tag(caja) + QStringLiteral("/") + Controles::DataField(caja);
}

Rango RangoDeLaFila(ado::Recordset& rs) {
  return {Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA-DESDE"))).trimmed(),
          Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA-HASTA"))).trimmed()};
}

}  // namespace

bool frmTA_RANGOS_DATOS_ADIC::RangoConOcultas() {
  if (!CuentasOcultas::PlanAcotado() || !rs_.IsOpen() || rs_.Bof() || rs_.Eof()) return false;
  const Rango r = RangoDeLaFila(rs_);
  return AlmacenTablasPlan::LimitesOcultos(gDB().gCnn, r.desde, r.hasta);
}

bool frmTA_RANGOS_DATOS_ADIC::RangoRehusado(Procedimiento& p) {
  if (!EsModificacion() && !EsBaja()) return false;
  bool oculto = false;
  if (p.Paso([&] { oculto = RangoConOcultas(); }) && !oculto) return false;
  HayError = true;
  if (oculto) AvisoConOcultas::Rehusado(kRango, EsBaja(), windowTitle());
  return true;
}

bool frmTA_RANGOS_DATOS_ADIC::Actualizar_Datos() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p{QString()};
  // A range he cannot see whole is left as stored, and so are its accounts' marks.
  if (RangoRehusado(p)) return false;
  Utilidades::RelojDeArena(true);
  bool grabado = false;
  QLineEdit* mal = nullptr;  // the box whose text its column refused
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    auto campo = [this](const char* nombre) { return txtFields[Controles::IndiceCampo(QLatin1String(nombre), txtFields)]; };
    const Rango nuevo{campo("CUENTA-DESDE")->text().trimmed(), campo("CUENTA-HASTA")->text().trimmed()};
    if (EsModificacion() || EsBaja()) {
      // The accounts of the range as stored lose both marks first, so those the range
      // no longer covers keep none.
      Rango viejo;
      t->Paso(p, [&] { viejo = RangoDeLaFila(rs_); });
      QStringList cuentas;
      t->Paso(p, [&] { cuentas = CuentasDelRango(cn, viejo); });
      t->Paso(p, [&] { Marcar(cn, QStringLiteral("TipoVista"), Variant::Null(), cuentas); });
      t->Paso(p, [&] { Marcar(cn, QStringLiteral("PideVencimiento"), Variant(0), cuentas); });
    }
    if (EsBaja()) {
      t->Paso(p, [&] { rs_.Delete(); });
    } else {
      if (EsAlta()) t->Paso(p, [&] { rs_.AddNew(); });
      for (QLineEdit* caja : txtFields) {
        const QString columna = Controles::DataField(caja).trimmed();
        if (columna.isEmpty() || t->Fallida()) continue;
        t->Paso(p, [&] {
          try {
            rs_(columna).SetValue(Variant(caja->text()));
          } catch (...) {
            if (Procedimiento::ErrorActual().Number() != ado::err::WrongType) throw;
            mal = caja;
          }
        });
        if (mal) t->Fallar();
      }
      t->Paso(p, [&] {
        rs_(EsModificacion() ? QStringLiteral("fechahora_modificacion") : QStringLiteral("fechahora_grabacion"))
            .SetValue(Variant(QDateTime::currentDateTime()));
      });
      QStringList cuentas;
      t->Paso(p, [&] { cuentas = CuentasDelRango(cn, nuevo); });
      const QString vista = CmbVistas->currentText().trimmed();
      if (vista.isEmpty() || vista.compare(QStringLiteral("(Ninguna)"), Qt::CaseInsensitive) == 0) {
        t->Paso(p, [&] { rs_(QStringLiteral("Vista")).SetValue(Variant::Null()); });
        t->Paso(p, [&] { Marcar(cn, QStringLiteral("TipoVista"), Variant(QStringLiteral("NN")), cuentas); });
      } else {
        t->Paso(p, [&] { rs_(QStringLiteral("Vista")).SetValue(Variant(vista)); });
        // A view no longer among the views marks nothing.
        std::optional<QString> tipo;
        t->Paso(p, [&] {
          tipo = AlmacenTablasPlan::TipoDeVista(cn, vista);
        });
        if (tipo)
          t->Paso(p, [&] { Marcar(cn, QStringLiteral("TipoVista"), Variant(*tipo), cuentas); });
      }
      const bool vence = ChkVencimiento->isChecked();
      t->Paso(p, [&] { rs_(QStringLiteral("PideVencimiento")).SetValue(Variant(vence)); });
      t->Paso(p, [&] { Marcar(cn, QStringLiteral("PideVencimiento"), Variant(vence ? 1 : 0), cuentas); });
      t->Paso(p, [&] { rs_.Update(); });
    }
    grabado = t->Confirmar();
  }
  Utilidades::RelojDeArena(false);
  if (grabado) {
    if (EsBaja()) {
      Inicializa();
    } else {
      DetalleOn(false);
      SeleccionAlEnfocar::EnfocarConCursor(txtFields[0], static_cast<int>(txtFields[0]->text().size()));
    }
    return true;
  }

  // Nothing was written: the row set goes back to what is stored under the name, and
  // the screen keeps the edit state with what the user typed.
  HayError = true;
  try {
    if (rs_.IsOpen() && rs_.EditMode() != ado::adEditNone) rs_.CancelUpdate();
  } catch (...) {
    // The row set is opened again below, whatever it held: a pending edit it could
    // not cancel goes with it, and nothing of it was written.
    ErrorIgnorado("frmTA_RANGOS_DATOS_ADIC::Actualizar_Datos: edición pendiente descartada al reabrir");
  }
  bool fallo = false;
  const bool hallado = BuscarRango(txtFields[0]->text().trimmed(), &fallo);
  // Read again, or not: a name whose range could not be read is neither added nor
  // changed until it is read whole (the save's re-check reads it again).
  Modo = hallado ? ModoEdicion::Modificacion : ModoEdicion::Alta;
  if (fallo) MarcarCargaIncompleta();
  if (mal) {
    MsgBox(TextoConversion(mal), vb::OKOnly | vb::Critical, QStringLiteral("Error en conversion de datos"));
    mal->setFocus();
  }
  Transaccion::AvisarNadaGrabado(windowTitle());
  return false;
}
