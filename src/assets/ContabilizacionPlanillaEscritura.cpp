// Writing the posting: the sheets' stored rows, the entries' lines and their control
// rows, each statement inside the one transaction, and what the engine said when one fails.
#include "assets/ContabilizacionPlanillaInterno.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Mensajes.h"

#include <algorithm>
#include <cmath>

namespace ContabilizacionPlanilla::interno {

namespace {
QString Literales(const QList<Variant>& valores) {
  QStringList textos;
  for (const Variant& v : valores) textos << (v.IsNull() || v.IsEmpty() ? QStringLiteral("NULL") : v.ToString());
  return textos.join(QStringLiteral(", "));
}
}  // namespace

void Contabilizacion::Sentencia(const QString& sql, const QList<Variant>& valores) {
  if (!t_ || t_->Fallida()) return;
  t_->Paso(p_, [&] {
    try {
      cn_.Execute(sql, valores);
    } catch (...) {
      AnotarFallo(sql, Literales(valores));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::Lote(const QString& sql, const std::vector<QList<Variant>>& filas) {
  if (!t_ || t_->Fallida() || filas.empty()) return;
  t_->Paso(p_, [&] {
    try {
      cn_.ExecuteBatch(sql, filas);
    } catch (...) {
      QStringList literales;
      for (const QList<Variant>& valores : filas) literales << QLatin1Char('(') + Literales(valores) + QLatin1Char(')');
      AnotarFallo(sql, literales.join(QStringLiteral(", ")));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::Insertar() {
  if (!t_ || t_->Fallida() || filas_.Pendientes() == 0) return;
  t_->Paso(p_, [&] {
    try {
      filas_.Enviar();
    } catch (...) {
      QStringList literales;
      for (const QList<Variant>& valores : filas_.PorEscribir())
        literales << QLatin1Char('(') + Literales(valores) + QLatin1Char(')');
      AnotarFallo(filas_.Sentencia(), literales.join(QStringLiteral(", ")));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::AnotarFallo(const QString& sql, const QString& literales) {
  Fallo f;
  f.sentencia = sql + QStringLiteral(" -- ") + literales;
  const ado::Errors& errores = cn_.Errors();
  for (int i = 0; i < errores.Count(); ++i) {
    if (i == 0) f.nativo = errores.Item(i).NativeError;
    f.texto += QString::number(errores.Item(i).NativeError) + QStringLiteral(" : ") + errores.Item(i).Description +
               QStringLiteral("\r\n");
  }
  fallo_ = f;
}

QSet<QPair<long long, long long>> Contabilizacion::HojasGuardadas() {
  // The sheets the table holds rows of, read under the write lock: only those are
  // deleted before their rows are written again. Most sheets of a posting have never
  // been stored, and a delete that finds nothing still costs a statement run.
  QSet<QPair<long long, long long>> guardadas;
  if (!plan_.filas.empty() && !t_->Fallida()) {
    long long menor = Entero(plan_.filas.front(), R::Codigo), mayor = menor;
    for (const RegPlanilla& r : plan_.filas) {
      const long long codigo = Entero(r, R::Codigo);
      menor = std::min(menor, codigo);
      mayor = std::max(mayor, codigo);
    }
    t_->Paso(p_, [&] {
      guardadas.clear();
      cn_.ForEachRow(QStringLiteral("SELECT DISTINCT CODIGO, ID FROM MV_CALCULO_BIENES WHERE CODIGO BETWEEN ? AND ?"),
                     {Variant(menor), Variant(mayor)}, [&](const QList<Variant>& f) {
                       guardadas.insert({f[0].ToLong(), f[1].ToLong()});
                     });
    });
  }
  return guardadas;
}

void Contabilizacion::Escribir(long long control, QSet<QPair<long long, long long>> guardadas) {
  QString hojaAnterior;
  const long long anio = Entero(KTStuffContable::gPeriodo);
  // A value that fails to convert half way ends the posting with its box and rolls
  // it back; retrying it alone would post the statements before it twice.
  try {
    for (const Grupo& g : plan_.grupos) {
      if (t_->Fallida()) break;
      for (size_t i = g.desde; i <= g.hasta && !t_->Fallida(); ++i) {
        const RegPlanilla& r = plan_.filas[i];
        R::Lugar lugar;
        const QStringView hoja = r.VistaRecortada(R::NroPlanilla, lugar);
        if (hoja != hojaAnterior) {
          // A sheet met again in the file finds the rows it wrote the first time.
          const QPair<long long, long long> clave{Entero(r, R::Codigo), Entero(r, R::ID)};
          if (guardadas.contains(clave))
            borrar_.push_back({Variant(clave.first), Variant(clave.second)});
          else
            guardadas.insert(clave);
          hojaAnterior = hoja.toString();
        }
        if (i == g.hasta && g.contabiliza)
          for (Clase c : g.asientos) Asiento(c, g, control);
        // Every new row of the group carries the group's control id, whatever its
        // year, so that annulling the control takes all of them back.
        const bool nueva = Nueva(r) && (g.contabiliza || Entero(r, R::Ejercicio) == anio);
        Fila(r, nueva ? control : std::llround(r.NumeroDe(R::IDCONTROL)));
      }
      if (!g.asientos.empty()) ++control;
    }
    Vaciar();
  } catch (...) {
    const VbError e = Procedimiento::ErrorActual();
    t_->Fallar();
    fallo_ = Fallo{QStringLiteral("GeneraAsientos"), QString::number(e.Number()) + QStringLiteral(" : ") +
                                                         e.Description() + QStringLiteral("\r\n"),
                   e.Number()};
  }
}

// After the rollback, as the batch runner reports a failed batch: the failure in
// AUX_ERR, then the engine's numbers and descriptions, and that nothing was posted.
void Contabilizacion::AvisarFallo() {
  const QString texto = fallo_ ? fallo_->texto : p_.HuboError() ? p_.UltimoError().Description() + QStringLiteral("\r\n")
                                                                 : QString();
  try {
    LBM_Common::RegistrarErrorSQL(fallo_ ? fallo_->sentencia : QStringLiteral("GeneraAsientos"),
                                  fallo_ ? fallo_->nativo : p_.UltimoError().Number(), texto);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // the failure is still told below
  }
  MsgBox(KTStuffContable::OcultarClaves(texto) + QStringLiteral("No se realizó ningún asiento: ") +
             Transaccion::TextoNadaGrabado(),
         vb::Critical | vb::OKOnly, kAvisoOperador);
}

void Contabilizacion::Fila(const RegPlanilla& r, long long idControl) {
  R::Lugar lugar;
  // A posting holds a few closing dates over thousands of rows.
  const QStringView textoCierre = r.Vista(R::FECHA_CIERRE, lugar);
  auto fecha = cierres_.constFind(textoCierre.toString());
  if (fecha == cierres_.constEnd()) fecha = cierres_.insert(textoCierre.toString(), Fecha(textoCierre.toString()));
  const std::optional<QDateTime>& cierre = *fecha;
  if (const QStringView cuenta = r.VistaRecortada(R::Cuenta_Contable, lugar); cuenta_.isNull() || cuenta != cuenta_)
    cuenta_ = cuenta.toString();
  const Variant cuenta(cuenta_);
  if (const QStringView meses = r.Vista(R::Cant_Meses, lugar); meses_.isNull() || meses != meses_)
    meses_ = meses.toString();
  QList<Variant> fila;
  fila.reserve(16);
  fila << Variant(Entero(r, R::Codigo)) << Variant(Entero(r, R::ID)) << cuenta << Variant(Entero(r, R::Ejercicio))
       << (cierre ? Variant(*cierre) : Variant::Null()) << Variant(meses_);
  for (R::Campo campo : {R::COSTO, R::COEFICIENTE, R::CA_VC, R::Valor_Recupero, R::PORCENTAJE_DEP, R::DEP_EJERCICIO,
                         R::DEP_ACUMULADA, R::DEP_AJUSTADA, R::DIF_DEP_AJUSTADA})
    fila << Variant(r.ImporteDe(campo));
  fila << Variant(idControl);
  filas_.Agregar(std::move(fila));
  if (filas_.Pendientes() >= kFilasPorLote) Vaciar();
}

// The stored rows go in batches of one compiled statement each: a statement built
// and compiled for every few rows would cost more than the rest of the posting. A
// sheet's rows are deleted before any of them is written again; a delete sent again
// by a retry finds nothing more to delete.
void Contabilizacion::Vaciar() {
  Lote(QStringLiteral("DELETE FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND ID = ?"), borrar_);
  borrar_.clear();
  Insertar();
}

void Contabilizacion::Asiento(Clase clase, const Grupo& g, long long control) {
  if (!NumerarAsientos()) return;
  const RegPlanilla& r = plan_.filas[g.hasta];
  const Sumas& s = g.sumas;
  const QString rei = vbrt::Trim(cajas_.CuentaREI);
  const QString bien = r.Recortado(R::Cuenta_Contable);
  const QString acumulada = r.Recortado(R::Cuenta_Acumulada);
  const QString ejercicio = r.Recortado(R::Cuenta_Ejercicio);
  const QString d = QStringLiteral("D"), h = QStringLiteral("H");
  switch (clase) {
    case Clase::Ajuste: {
      const Currency diferencia = s.costo - s.caVc;
      // Line 1 is the debit: R.E.I. when the adjusted value fell below the cost.
      const bool baja = diferencia > Currency();
      Linea(clase, 1, baja ? rei : bien, d, Absoluto(diferencia));
      Linea(clase, 2, baja ? bien : rei, h, Absoluto(diferencia));
      break;
    }
    case Clase::DepAjustada: {
      const bool disminuye = s.cocientes > s.depAjustada;
      Linea(clase, 1, disminuye ? acumulada : rei, d, Absoluto(s.difDepAjustada));
      Linea(clase, 2, disminuye ? rei : acumulada, h, Absoluto(s.difDepAjustada));
      break;
    }
    case Clase::DepEjercicio: {
      // The year's depreciation is an expense against the accumulated account; a
      // negative sum takes it back.
      const bool negativa = s.depEjercicio < Currency();
      Linea(clase, 1, ejercicio, negativa ? h : d, Absoluto(s.depEjercicio));
      Linea(clase, 2, acumulada, negativa ? d : h, Absoluto(s.depEjercicio));
      break;
    }
  }
  Control(g, control);
  AsientoNumerado();
}

void Contabilizacion::Linea(Clase clase, int secuencia, const QString& cuenta, const QString& lado, Currency importe) {
  const QString periodo = KTStuffContable::gPeriodo;
  const QString detalle = clase == Clase::DepEjercicio
                              ? QStringLiteral("Cálculo de Depreciaciones Ejercicio Contable Nº ") + periodo.trimmed()
                              : QStringLiteral("Ajuste de Valuación - Ejercicio Contable N° ") + periodo.trimmed();
  const Variant moneda(QStringLiteral("   1"));
  Insercion ins(QStringLiteral("MV_ASIENTOS"));
  ins(QStringLiteral("Fecha"), Variant(fecha_));
  if (clase != Clase::DepAjustada) ins(QStringLiteral("FechaSubdiario"), Variant(fecha_));
  ins(QStringLiteral("Mes_Operativo"), Variant(mes_))(QStringLiteral("[numero asiento]"), Variant(numeroAsiento_))(
      QStringLiteral("Cuenta"), Variant(cuenta))(QStringLiteral("Secuencia"), Variant(secuencia))(
      QStringLiteral("Cabimporte"), Variant(importe))(QStringLiteral("[Debe-Haber]"), Variant(lado));
  if (clase == Clase::DepAjustada) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Importe"), Variant(importe))(
      QStringLiteral("Periodo"), Variant(clase == Clase::DepEjercicio ? periodo : periodo.trimmed()))(
      QStringLiteral("TC"), Variant(vbrt::Trim(cajas_.TC)))(QStringLiteral("Sucursal"), Variant(vbrt::Trim(cajas_.SUCURSAL)))(
      QStringLiteral("Numero"), Variant(numeroTexto_))(
      QStringLiteral("Letra"), Variant(vbrt::Trim(cajas_.LETRA)));
  if (clase == Clase::DepEjercicio) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Tipo_Reg"), Variant(QStringLiteral("    ")))(QStringLiteral("Detalle"), Variant(detalle));
  if (clase == Clase::Ajuste) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Unegocio"), Variant(KTStuffContable::gUNegocio));

  Avanzar(QStringLiteral("Generando Asiento") + vbrt::Format(double(mes_), QStringLiteral("00")) + QLatin1Char('-') +
          vbrt::Format(double(numeroAsiento_), QStringLiteral("00000000")));
  Sentencia(ins);
  hayLineas_ = true;
}

void Contabilizacion::Control(const Grupo& g, long long id) {
  const QString usuario = KTStuffContable::gUsuarioSesion.trimmed().isEmpty() ? KTStuffContable::gSeccionUsuario
                                                                              : KTStuffContable::gUsuarioSesion;
  Insercion ins(QStringLiteral("CONTROL_MV_CALCULO"));
  ins(QStringLiteral("id"), Variant(id))(QStringLiteral("fecha"), Variant(hoy_))(QStringLiteral("RESPONSABLE"),
                                                                                  Variant(usuario))(
      QStringLiteral("Periodo"), Variant(KTStuffContable::gPeriodo))(QStringLiteral("Mes_Operativo"), Variant(mes_))(
      QStringLiteral("[numero asiento]"), Variant(numeroAsiento_))(
      QStringLiteral("Cuenta"), Variant(plan_.filas[g.hasta].Recortado(R::Cuenta_Contable)));
  Sentencia(ins);
}

}  // namespace ContabilizacionPlanilla::interno
