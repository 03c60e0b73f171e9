#include "assets/CoeficienteAjuste.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// The series named by an account's INDICE: its leading digits as a whole number, 0
// when it begins with none. Only this number ever names an index column.
int NumeroSerie(const QString& indice) {
  const QString t = vbrt::LTrim(indice);
  int serie = 0;
  for (qsizetype i = 0; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && serie < 100000; ++i)
    serie = serie * 10 + (t[i].unicode() - u'0');
  return serie;
}

// One month's value of a series; `existe` tells a missing row from a value of 0.
struct LecturaIndice {
  bool existe = false;
  double valor = 0;
};


}  // namespace

QDate CoeficienteAjuste::DiaLlano(const QString& texto) {
  // The sheets write a day as "dd/mm/yyyy": such a text is read here as the runtime
  // reads it, without a date and time made, which asks the system for its time zone
  // at every new day.
  QDate dia;
  const auto cifra = [&](qsizetype i) { return texto[i] >= u'0' && texto[i] <= u'9' ? texto[i].unicode() - u'0' : -1; };
  if (texto.size() == 10 && texto[2] == u'/' && texto[5] == u'/') {
    const int c[] = {cifra(0), cifra(1), cifra(3), cifra(4), cifra(6), cifra(7), cifra(8), cifra(9)};
    if (std::all_of(std::begin(c), std::end(c), [](int x) { return x >= 0; }))
      dia = QDate(c[4] * 1000 + c[5] * 100 + c[6] * 10 + c[7], c[2] * 10 + c[3], c[0] * 10 + c[1]);
  }
  return dia;
}

QDate CoeficienteAjuste::Dia(const QString& texto) {
  auto it = dias_.constFind(texto);
  if (it != dias_.constEnd()) return *it;
  QDate dia = DiaLlano(texto);
  if (!dia.isValid()) dia = vbrt::CDate(texto).date();
  if (dias_.size() >= 4096) dias_.clear();
  return *dias_.insert(texto, dia);
}

const QList<CoeficienteAjuste::Ejercicio>& CoeficienteAjuste::Ejercicios() {
  if (!ejercicios_) {
    QList<Ejercicio> filas;
    for (const AlmacenContable::FilaEjercicio& e : AlmacenContable::LeerEjercicios(AlmacenContable::Fallo::Caja))
      filas.append({e.fechaDesde, e.fechaHasta, e.periodo, std::nullopt, std::nullopt, std::nullopt});
    ejercicios_ = filas;
  }
  return *ejercicios_;
}

CoeficienteAjuste::Rango CoeficienteAjuste::RangoDe(long long periodo) {
  auto it = rangos_.constFind(periodo);
  if (it != rangos_.constEnd()) return *it;
  Rango r;
  gContable().EjercicioRango(r.desde, r.hasta, Variant(periodo));
  rangos_.insert(periodo, r);
  return r;
}

QString CoeficienteAjuste::IndiceDe(const QString& cuenta) {
  const QString clave = vbrt::Trim(cuenta);
  auto it = indices_.constFind(clave);
  if (it != indices_.constEnd()) return *it;
  const QString indice = AlmacenContable::DatoCuenta(cuenta, QStringLiteral("INDICE")).ToString();
  indices_.insert(clave, indice);
  return indice;
}

const CoeficienteAjuste::FilaIndice& CoeficienteAjuste::FilaDe(int mes, int anio) {
  const int clave = anio * 100 + mes;
  if (!indiceLeido_) LeerIndice();
  auto it = filas_.constFind(clave);
  if (it != filas_.constEnd()) return *it;
  return *filas_.insert(clave, FilaIndice());  // no row for the month
}

// The index is a row a month: read whole, once, it costs less than the statements
// that would read its months one by one. Its key (year and month) is unique; a
// month is looked up by a whole number from 1 to 12, so a row keyed otherwise is
// never asked for.
void CoeficienteAjuste::LeerIndice() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM MA_INDAJUSTE"), &gDB().gCnn);
  ado::Fields campos = rs.Fields();
  // A name met twice is the last column of that name, as a lookup by name finds it.
  columnas_.clear();
  for (int i = 0; i < campos.Count(); ++i) columnas_.insert(campos[i].Name().toUpper(), i);
  const qsizetype columnaMes = columnas_.value(QStringLiteral("MES"), -1);
  const qsizetype columnaAnio = columnas_.value(QStringLiteral("AÑO"), -1);
  const auto entero = [](const Variant& v, long long& n) {
    if (v.Type() != VarType::Integer && v.Type() != VarType::Long && v.Type() != VarType::Double &&
        v.Type() != VarType::Currency)
      return false;
    const double d = v.ToDouble();
    if (d != std::floor(d) || std::abs(d) > 1e9) return false;
    n = static_cast<long long>(d);
    return true;
  };
  for (; !rs.Eof(); rs.MoveNext()) {
    FilaIndice fila;
    fila.existe = true;
    fila.valores.reserve(campos.Count());
    for (int i = 0; i < campos.Count(); ++i) fila.valores.append(campos[i].Value());
    long long mes = 0, anio = 0;
    if (columnaMes < 0 || columnaAnio < 0 || !entero(fila.valores.at(columnaMes), mes) ||
        !entero(fila.valores.at(columnaAnio), anio) || mes < 1 || mes > 12 || anio < -20'000'000 || anio > 20'000'000)
      continue;
    const int clave = static_cast<int>(anio * 100 + mes);
    if (!filas_.contains(clave)) filas_.insert(clave, fila);
  }
  indiceLeido_ = true;
}

Currency CoeficienteAjuste::Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable) {
  if (periodoHechos_ != KTStuffContable::gPeriodo) {
    clases_.clear();
    periodoHechos_ = KTStuffContable::gPeriodo;
    anioActual_ = vbrt::Val(periodoHechos_);
  }
  if (const std::optional<Currency> conocido = Conocido(FechaCompra, CuentaContable)) return *conocido;
  bool huboError = false;
  Clase clase;
  const Currency coeficiente = Calcular(FechaCompra, CuentaContable, huboError, clase);
  // A failed piece is told again at the next asset that needs it, as before.
  if (!huboError && clase.ejercicio >= 0) clases_.insert(clase, coeficiente);
  return coeficiente;
}

// Calcular's steps up to the class, each only over what is already at hand: a day
// read without the runtime or read before, the years' days compared before, the
// current year's range and the account's series read before.
std::optional<Currency> CoeficienteAjuste::Conocido(const QString& FechaCompra, const QString& CuentaContable) const {
  if (!ejercicios_) return std::nullopt;
  if (ejercicios_->isEmpty()) return Currency::FromInt(1);
  QDate compra = DiaLlano(FechaCompra);
  if (!compra.isValid()) {
    auto dia = dias_.constFind(FechaCompra);
    if (dia == dias_.constEnd()) return std::nullopt;
    compra = *dia;
  }
  Clase clase;
  for (qsizetype i = 0; i < ejercicios_->size(); ++i) {
    const Ejercicio& e = ejercicios_->at(i);
    if (!e.diaDesde) return std::nullopt;
    if (*e.diaDesde > compra) continue;
    if (!e.diaHasta) return std::nullopt;
    if (*e.diaHasta >= compra) {
      if (!e.anio) return std::nullopt;
      clase.ejercicio = i;
      clase.mes = MesDeCompra(compra, *e.anio);
      break;
    }
  }
  if (clase.ejercicio < 0) return Currency::FromInt(1);
  if (!rangos_.contains(static_cast<long long>(anioActual_))) return std::nullopt;
  auto serie = series_.constFind(CuentaContable);
  if (serie == series_.constEnd()) return std::nullopt;
  if (*serie == 0) return Currency::FromInt(1);
  clase.serie = *serie;
  auto hecho = clases_.constFind(clase);
  if (hecho == clases_.constEnd()) return std::nullopt;
  return *hecho;
}

Currency CoeficienteAjuste::Calcular(const QString& FechaCompra, const QString& CuentaContable, bool& huboError,
                                     Clase& clase) {
  Procedimiento p(QStringLiteral("Obtiene_Coeficientes"));
  Currency coeficiente = Currency::FromInt(1);
  // Set where a missing piece leaves the coefficient at what it is.
  bool terminado = false;
  auto paso = [&](const std::function<void()>& f) {
    if (!terminado) p.Paso(f);
  };
  auto terminarSi = [&](const std::function<bool()>& falta) { paso([&] { terminado = falta(); }); };

  const QList<Ejercicio>* ejercicios = nullptr;
  QString periodoCompra;
  bool hallado = false;
  QString desde, hasta;
  int serie = 0;
  qsizetype ejercicio = -1;
  int mes = 0;
  LecturaIndice cierre, referencia;
  // A series without a column fails as a field that is not there.
  auto Leer = [&](const QDate& mes, int numero) {
    const FilaIndice& fila = FilaDe(mes.month(), mes.year());
    LecturaIndice lectura;
    if (!fila.existe) return lectura;
    lectura.existe = true;
    const QString columna = QStringLiteral("IMPORTE") + QString::number(numero);
    const qsizetype posicion = columnas_.value(columna, -1);
    if (posicion < 0 || posicion >= fila.valores.size())
      throw VbError(3265, QStringLiteral("No se encontró el elemento %1 en la colección").arg(columna));
    lectura.valor = Utilidades::NoNuloNum(fila.valores.at(posicion)).ToDouble();
    return lectura;
  };

  paso([&] { ejercicios = &Ejercicios(); });
  terminarSi([&] { return !ejercicios || ejercicios->isEmpty(); });
  paso([&] {
    const QDate compra = Dia(FechaCompra);
    for (const Ejercicio& e : *ejercicios) {
      if (!e.diaDesde) e.diaDesde = e.desde.ToDate().date();
      if (*e.diaDesde > compra) continue;
      if (!e.diaHasta) e.diaHasta = e.hasta.ToDate().date();
      if (*e.diaHasta >= compra) {
        periodoCompra = Utilidades::NoNuloTexto(e.periodo);
        e.anio = vbrt::Val(periodoCompra);
        hallado = true;
        ejercicio = &e - ejercicios->constData();
        mes = MesDeCompra(compra, *e.anio);
        break;
      }
    }
  });
  terminarSi([&] { return !hallado; });
  paso([&] {
    const Rango r = RangoDe(static_cast<long long>(vbrt::Val(KTStuffContable::gPeriodo)));
    desde = r.desde;
    hasta = r.hasta;
  });
  paso([&] {
    serie = NumeroSerie(IndiceDe(CuentaContable));
    series_.insert(CuentaContable, serie);
  });
  terminarSi([&] { return serie == 0; });
  if (!terminado) clase = Clase{ejercicio, serie, mes};
  paso([&] { cierre = Leer(Dia(hasta), serie); });
  terminarSi([&] { return !cierre.existe || cierre.valor == 0; });

  const double anioCompra = vbrt::Val(periodoCompra);
  const double anioActual = vbrt::Val(KTStuffContable::gPeriodo);
  if (!terminado && anioCompra < anioActual) {
    // Bought in an earlier year: restated from the previous year's closing month.
    QString desdeAnterior, hastaAnterior;
    paso([&] {
      const Rango r = RangoDe(static_cast<long long>(anioActual) - 1);
      desdeAnterior = r.desde;
      hastaAnterior = r.hasta;
    });
    terminarSi([&] { return vbrt::Trim(desdeAnterior).isEmpty() || vbrt::Trim(hastaAnterior).isEmpty(); });
    paso([&] { referencia = Leer(Dia(hastaAnterior), serie); });
    terminarSi([&] { return !referencia.existe || referencia.valor == 0; });
    paso([&] { coeficiente = Currency::FromDouble(cierre.valor / referencia.valor); });
  } else if (!terminado && anioCompra == anioActual) {
    // Bought this year: restated from the month of purchase.
    paso([&] { referencia = Leer(Dia(FechaCompra), serie); });
    terminarSi([&] { return !referencia.existe; });
    paso([&] {
      if (referencia.valor == 0) throw VbError(VbErr::DivisionByZero, QStringLiteral("Division by zero"));
      coeficiente = Currency::FromDouble(cierre.valor / referencia.valor);
    });
  }
  huboError = p.HuboError();
  return coeficiente;
}

Currency Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable) {
  CoeficienteAjuste coeficiente;
  return coeficiente.Obtiene_Coeficiente(FechaCompra, CuentaContable);
}
