// The building of an asset's sheets: its own sheet's base row, its stored rows and
// the new ones up to the current fiscal year, and a sheet for each improvement, their
// records left pending for the run to load and write.
#include "assets/GeneracionPlanillasInterno.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/NumerosPlanilla.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace GeneracionPlanillas::interno {

namespace {

// Entero of a field of the record.
long long EnteroDe(const RegPlanilla& registro, RegPlanilla::Campo campo) {
  RegPlanilla::Lugar lugar;
  return Entero(registro.Vista(campo, lugar));
}

// The depreciation percentage of the calculation period: the yearly rate over twelve
// times the months, as its text (the field keeps its first characters).
QString Tasa(const QString& porcentaje, double meses) {
  return vbrt::CStr(Utilidades::TextoADoble(porcentaje) / 12 * meses);
}

}  // namespace

// The records of the asset's sheet and of its improvements' sheets, pending.
void Generacion::ArmarHojas(Lector& activo, PorBien& guardadas, PorBien& mejoras) {
  avance_.Linea([&] {
    return std::pair(QStringLiteral("Código ") + activo.Texto(bien::Codigo) + QStringLiteral(" - ") +
                         activo.Texto(bien::Cuenta),
                     QString());
  });
  const bool baja = DadoDeBaja(activo);
  codigo_ = activo.Columna(bien::Codigo);
  novedad_ = QStringLiteral("0");
  // Every field a stored row gives the sheet is written in full: an entry filled
  // for an earlier asset keeps nothing of it.
  cantidadGuardadas_ = guardadas.Llenar(Entero(codigo_), guardadas_, [](Lector& rs, FilaGuardada& f) {
    using namespace guardada;
    const QStringView id = rs.Recortada(ID);
    f.id = Entero(id);
    f.campos.Asignar(R::ID, id);
    rs.Poner(Codigo, f.campos, R::Codigo, true);
    rs.Poner(Cuenta, f.campos, R::Cuenta_Contable, true);
    const QStringView periodo = rs.Vista(Periodo);
    f.campos.Asignar(R::Ejercicio, periodo);
    f.periodo = Entero(periodo);
    rs.Poner(guardada::FechaCierre, f.campos, R::FECHA_CIERRE, true);
    f.meses = rs.Valor(Meses);
    for (size_t i = 0; i < std::size(kValoresGuardados); ++i)
      rs.Poner(Costo + static_cast<int>(i), f.campos, kValoresGuardados[i], false);
  });
  // The statement leaves an asset's rows in any order: improvement, then fiscal year.
  const auto antes = [](const FilaGuardada& a, const FilaGuardada& b) {
    return a.id != b.id ? a.id < b.id : a.periodo < b.periodo;
  };
  const auto fin = guardadas_.begin() + static_cast<std::ptrdiff_t>(cantidadGuardadas_);
  if (!std::is_sorted(guardadas_.begin(), fin, antes)) std::stable_sort(guardadas_.begin(), fin, antes);
  cantidadMejoras_ = mejoras.Llenar(Entero(codigo_), mejoras_, [](Lector& rs, Mejora& m) {
    using namespace mejora;
    for (auto [texto, columna] : {std::pair(&m.id, ID), std::pair(&m.porcentaje, Porcentaje), std::pair(&m.costo, Costo),
                                  std::pair(&m.fecha, Fecha), std::pair(&m.periodo, Periodo)}) {
      texto->resize(0);
      texto->append(rs.Recortada(columna));
    }
  });
  const QString porcentaje = activo.Columna(bien::Porcentaje);
  FilaBase(activo, baja, porcentaje);

  avance_.Linea(QStringLiteral("Obteniendo Datos guardados"));
  FilasGuardadas();
  // The stored rows carry their own months and rate; new rows take the screen's.
  reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
  reg_.Asignar(R::PORCENTAJE_DEP, TasaDelPeriodo(porcentaje, MesesDoble()));
  if (faltanFilas_ && !baja)
    FilasNuevas();
  else if (baja && !hayGuardadas_)
    Agregar();  // a written-off asset with nothing stored shows its one base row
  Novedades(baja);
  ++hoja_;
}

QString Generacion::TasaDelPeriodo(const QString& porcentaje, double meses) {
  // Most assets of a register share their rate: the last one asked is looked at
  // before the table, whose key would be made and hashed.
  const auto mesesClave = std::bit_cast<quint64>(meses);
  if (ultimaTasa_ && ultimaTasa_->mesesClave == mesesClave && ultimaTasa_->porcentaje == porcentaje)
    return ultimaTasa_->tasa;
  const std::pair<QString, quint64> clave{porcentaje, mesesClave};
  auto it = tasas_.constFind(clave);
  if (it == tasas_.constEnd()) it = tasas_.insert(clave, Tasa(porcentaje, meses));
  ultimaTasa_ = UltimaTasa{porcentaje, mesesClave, *it};
  return *it;
}

const QString& Generacion::MesesDeLaCaja() {
  if (!meses_) meses_ = vbrt::Trim(cajas_.Cant_Meses);
  return *meses_;
}

double Generacion::MesesDoble() {
  if (!mesesDoble_) mesesDoble_ = Utilidades::TextoADoble(MesesDeLaCaja());
  return *mesesDoble_;
}

double Generacion::MesesEntero() {
  if (!mesesEntero_) mesesEntero_ = Utilidades::TextoAEntero(MesesDeLaCaja());
  return *mesesEntero_;
}

// Written off on or before the end of the current fiscal year. When that year has no
// row there is no end to compare with: a write-off date then counts as written off.
bool Generacion::DadoDeBaja(Lector& activo) {
  const QString fechaBaja = activo.Columna(bien::FechaBaja);
  if (fechaBaja.isEmpty()) {
    reg_.AsignarAscii(R::Fecha_Baja, {});
    return false;
  }
  QString desde, hasta;
  gContable().EjercicioRango(desde, hasta);
  reg_.Asignar(R::Fecha_Baja, fechaBaja);
  if (vbrt::Trim(hasta).isEmpty()) return true;
  return vbrt::CDate(fechaBaja).date() <= vbrt::CDate(hasta).date();
}

void Generacion::FilaBase(Lector& activo, bool baja, const QString& porcentaje) {
  reg_.AsignarAscii(R::DadoDeBaja, baja ? "-1" : "0");
  reg_.AsignarNumero(R::NroPlanilla, hoja_);
  const std::pair<R::Campo, int> columnas[] = {
      {R::Codigo, bien::Codigo},
      {R::Cuenta_Contable, bien::Cuenta},
      {R::Cuenta_Ejercicio, bien::CuentaEjercicio},
      {R::Cuenta_Acumulada, bien::CuentaAcumulada},
      {R::Fecha_Compra, bien::FechaCompra},
      {R::Periodo, bien::Periodo},
      {R::Importe, bien::Importe},
      {R::COSTO, bien::Costo},
      {R::Vida_Util, bien::VidaUtil},
      {R::Valor_Recupero, bien::ValorRecupero},
      {R::Valor_RecuperoOriginal, bien::ValorRecupero},
  };
  for (const auto& [campo, columna] : columnas) activo.Poner(columna, reg_, campo, true);
  reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
  reg_.Asignar(R::Ejercicio, KTStuffContable::gPeriodo);
  reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anioActual_));
  reg_.AsignarAscii(R::COEFICIENTE, "1.00");
  for (R::Campo campo : {R::ID, R::PeriodosTranscurridos, R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA,
                         R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA, R::IDCONTROL})
    reg_.AsignarAscii(campo, {});
  reg_.AsignarAscii(R::Topeado, "0");
  reg_.AsignarAscii(R::Blanqueado, "0");
  reg_.Asignar(R::PORCENTAJE_DEP,
               TasaDelPeriodo(porcentaje, MesesEntero()));
  reg_.PonerFinDeLinea();
}

void Generacion::FilasGuardadas() {
  reg_.AsignarAscii(R::Grabado, "0");
  const long long id = EnteroDe(reg_, R::ID);
  faltanFilas_ = true;
  hayGuardadas_ = false;
  int k = 1;
  for (size_t g = 0; g < cantidadGuardadas_; ++g) {
    const FilaGuardada& f = guardadas_[g];
    if (f.id != id) continue;
    hayGuardadas_ = true;
    avance_.Linea([&] {
      return std::pair(QStringLiteral("Obteniendo Datos guardados (Código ") + codigo_ +
                           QString::number(Entero(reg_.Texto(R::ID))) + QStringLiteral(" )"),
                       QString());
    });
    for (R::Campo campo : {R::Codigo, R::ID, R::Cuenta_Contable, R::Ejercicio, R::FECHA_CIERRE})
      reg_.Copiar(campo, f.campos);
    // A stored row without its months cannot be recalculated: Null stops the run.
    reg_.Asignar(R::Cant_Meses, f.meses.ToString());
    for (R::Campo campo : kValoresGuardados) reg_.Copiar(campo, f.campos);
    reg_.AsignarNumero(R::PeriodosTranscurridos, k++);
    reg_.AsignarAscii(R::Grabado, "-1");
    Agregar();
    ultimoGuardado_ = f.periodo;
  }
  if (!hayGuardadas_) {
    reg_.AsignarAscii(R::PeriodosTranscurridos, {});
    return;
  }
  faltanFilas_ = anioActual_ != EnteroDe(reg_, R::Ejercicio);
  reg_.AsignarAscii(R::Grabado, "0");
}

// The rows after the last stored one (or from the year of acquisition) up to the
// current year; the sheet's stored rows were just read, so their last year is known.
void Generacion::FilasNuevas() {
  const long long ultimo = hayGuardadas_ ? ultimoGuardado_ : EnteroDe(reg_, R::Periodo) - 1;
  auto ordinal = static_cast<std::int16_t>(EnteroDe(reg_, R::PeriodosTranscurridos) + 1);
  if (ultimo >= anioActual_) return;
  // What every new row has alike; adding a row changes only its sheet's number.
  reg_.AsignarAscii(R::DEP_AJUSTADA, {});
  reg_.AsignarAscii(R::DIF_DEP_AJUSTADA, {});
  reg_.AsignarAscii(R::Grabado, "0");
  for (long long anio = ultimo + 1; anio <= anioActual_; ++anio, ++ordinal) {
    reg_.AsignarNumero(R::PeriodosTranscurridos, ordinal);
    reg_.AsignarNumero(R::Ejercicio, anio);
    reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anio));
    if (anio != anioActual_)
      reg_.AsignarAscii(R::COEFICIENTE, "1");
    else
      reg_.Asignar(R::COEFICIENTE, NumerosPlanilla::Texto(coeficientes_.Obtiene_Coeficiente(
                                       reg_.Recortado(R::Fecha_Compra), reg_.Recortado(R::Cuenta_Contable))));
    Agregar();
  }
}

void Generacion::Novedades(bool baja) {
  for (size_t k = 0; k < cantidadMejoras_; ++k) {
    const Mejora& m = mejoras_[k];
    reg_.Asignar(R::ID, m.id);
    novedad_ = m.id;
    reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
    reg_.Asignar(R::PORCENTAJE_DEP, TasaDelPeriodo(m.porcentaje, MesesDoble()));
    avance_.Linea([&] {
      return std::pair(QStringLiteral("Obteniendo Novedades (Código ") + codigo_ + QStringLiteral(" - ID ") + m.id +
                           QStringLiteral(")"),
                       QString());
    });
    reg_.AsignarAscii(R::PeriodosTranscurridos, {});
    ++hoja_;
    reg_.Asignar(R::COSTO, m.costo);
    reg_.Asignar(R::Fecha_Compra, m.fecha);
    reg_.Asignar(R::Periodo, m.periodo);
    reg_.AsignarAscii(R::Valor_Recupero, "0.0");
    reg_.AsignarAscii(R::Valor_RecuperoOriginal, "0.0");
    for (R::Campo campo : {R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA, R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA,
                           R::IDCONTROL})
      reg_.AsignarAscii(campo, {});
    FilasGuardadas();
    if (faltanFilas_ && !baja) FilasNuevas();
    reg_.AsignarAscii(R::ID, {});
  }
}

void Generacion::Agregar() {
  reg_.AsignarNumero(R::NroPlanilla, hoja_);
  // The records of earlier runs of sheets are filled again: a copy of reg_ shared
  // its bytes, and each record then took a buffer of its own at reg_'s next field.
  if (enUso_ < pendientes_.size())
    pendientes_[enUso_].CopiarTodo(reg_);
  else
    pendientes_.push_back(RegPlanilla::DesdeBytes(reg_.Bytes()));
  ++enUso_;
  hojas_.push_back(hoja_);
}

}  // namespace GeneracionPlanillas::interno
