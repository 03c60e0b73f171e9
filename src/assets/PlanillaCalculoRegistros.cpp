// A sheet's open rows recomputed straight from its records, as loading its page
// recomputes them: a generation computes thousands of sheets and shows one, and
// filling a page for each cost more than everything else it does but the reading.
// Every figure and text goes through the page's own cells (Exacta), arithmetic and
// formats, in the page's order, so the records come out as a load leaves them.
#include "assets/PlanillaCalculo.h"
#include "assets/PlanillaCalculoInterno.h"

#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

using namespace NumerosPlanilla;
using namespace PlanillaCalculoInterno;

namespace {

// A field's bytes without surrounding blanks.
QByteArrayView Recortado(const RegPlanilla& r, RegPlanilla::Campo campo) {
  const RegPlanilla::DefinicionCampo& d = RegPlanilla::Definicion(campo);
  const char* p = r.Bytes().constData() + d.desde;
  qsizetype desde = 0, hasta = d.ancho;
  while (desde < hasta && p[desde] == ' ') ++desde;
  while (hasta > desde && p[hasta - 1] == ' ') --hasta;
  return QByteArrayView(p + desde, hasta - desde);
}

// A number as the sheet writes one: a sign, up to eleven digits, and up to four
// decimals after a point or the regional mark; or a blank field. Its amount is then
// what the page's readers take it for, exactly, both as an amount and as the
// number it begins with.
struct Llano {
  bool blanco = true;
  int decimales = 0;
  Currency valor;
};
std::optional<Llano> LeerLlano(QByteArrayView t, char separador) {
  Llano n;
  if (t.isEmpty()) return n;
  n.blanco = false;
  qsizetype i = 0;
  const bool negativo = t[0] == '-';
  if (negativo) ++i;
  std::int64_t unidades = 0, diezmilesimos = 0;
  const qsizetype enteros = i;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) unidades = unidades * 10 + (t[i] - '0');
  if (i == enteros || i - enteros > 11) return std::nullopt;
  if (i < t.size()) {
    if (t[i] != '.' && t[i] != separador) return std::nullopt;
    ++i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && n.decimales < 4; ++i, ++n.decimales)
      diezmilesimos = diezmilesimos * 10 + (t[i] - '0');
    if (i < t.size() || n.decimales == 0) return std::nullopt;
  }
  for (int d = n.decimales; d < 4; ++d) diezmilesimos *= 10;
  const std::int64_t raw = unidades * Currency::Scale + diezmilesimos;
  n.valor = Currency::FromRaw(negativo ? -raw : raw);
  return n;
}

bool AsciiImprimible(QByteArrayView t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Redondear, which leaves an amount of two decimals as it is.
Currency ADos(Currency v) { return v.Raw() % (Currency::Scale / 100) == 0 ? v : Redondear(v); }

// Far below where an amount's ten-thousandths stop fitting a double exactly.
constexpr std::int64_t kLimiteLlano = std::int64_t{100'000'000'000} * Currency::Scale;
bool DentroDelLimite(Currency v) { return v.Raw() < kLimiteLlano && v.Raw() > -kLimiteLlano; }

// The figures each row gives: read as the page reads them (an amount column holds a
// blank as 0; the others keep it blank).
struct Cifras {
  Llano costo, coeficiente, caVc, recupero, recuperoOriginal, porcentaje, ejercicio, ajustada, acumulada, diferencia;
  bool topeado = false;
};

// Only what the page reads before it puts a figure: the last stored row's cost,
// recovery value and accumulated figure; each open row's coefficient, cost, rate
// (and its figure of the year when capped); the first row's base. False for a field
// that is no plain figure.
bool LeerCifras(std::span<RegPlanilla* const> registros, int primeraAbierta, char separador,
                std::vector<Cifras>& cifras) {
  using R = RegPlanilla;
  const int n = static_cast<int>(registros.size());
  const auto leer = [&](const R& reg, R::Campo campo, Llano& cifra) {
    const std::optional<Llano> leido = LeerLlano(Recortado(reg, campo), separador);
    if (leido) cifra = *leido;
    return leido.has_value();
  };
  if (primeraAbierta > 0) {
    const R& reg = *registros[static_cast<size_t>(primeraAbierta - 1)];
    Cifras& c = cifras[static_cast<size_t>(primeraAbierta - 1)];
    if (!leer(reg, R::CA_VC, c.caVc) || !leer(reg, R::Valor_Recupero, c.recupero) ||
        !leer(reg, R::DEP_ACUMULADA, c.acumulada))
      return false;
  }
  for (int r = primeraAbierta; r < n; ++r) {
    const R& reg = *registros[static_cast<size_t>(r)];
    Cifras& c = cifras[static_cast<size_t>(r)];
    if (!leer(reg, R::COEFICIENTE, c.coeficiente) || !leer(reg, R::CA_VC, c.caVc) ||
        !leer(reg, R::PORCENTAJE_DEP, c.porcentaje))
      return false;
    if (r == 0 && (!leer(reg, R::COSTO, c.costo) || !leer(reg, R::Valor_RecuperoOriginal, c.recuperoOriginal) ||
                   !leer(reg, R::DEP_AJUSTADA, c.ajustada) ||
                   !leer(reg, R::DIF_DEP_AJUSTADA, c.diferencia)))
      return false;
    const QByteArrayView topeado = Recortado(reg, R::Topeado), blanqueado = Recortado(reg, R::Blanqueado);
    if (!(topeado.isEmpty() || topeado == "0" || topeado == "-1")) return false;
    if (!(blanqueado.isEmpty() || blanqueado == "0")) return false;
    if (!AsciiImprimible(Recortado(reg, R::IDCONTROL))) return false;
    c.topeado = topeado == "-1";
    if (c.topeado && !leer(reg, R::DEP_EJERCICIO, c.ejercicio)) return false;
  }
  return true;
}

// RecalcularDesdeCoeficientes, then Acumular, over the open rows; every amount the
// page puts is rounded to two decimals and read back as such. False for a figure
// past the plain ones.
bool CalcularCifras(int primeraAbierta, int n, std::vector<Cifras>& cifras) {
  for (int r = primeraAbierta; r < n; ++r) {
    Cifras& c = cifras[static_cast<size_t>(r)];
    Currency costoInicial, recupero;
    if (r == 0) {
      costoInicial = c.costo.valor;
      recupero = c.recuperoOriginal.valor;
    } else {
      costoInicial = cifras[static_cast<size_t>(r - 1)].caVc.valor;
      recupero = cifras[static_cast<size_t>(r - 1)].recupero.valor;
    }
    const Currency coeficiente = c.coeficiente.valor;
    Currency ajustado = Producto(coeficiente, costoInicial);
    if (c.caVc.valor != ajustado && DaElCoeficiente(c.caVc.valor, coeficiente, c.coeficiente.decimales, costoInicial))
      ajustado = ADos(c.caVc.valor);
    c.costo = Llano{false, 2, ADos(costoInicial)};
    c.recupero = Llano{false, 2, ADos(Producto(recupero, coeficiente))};
    c.caVc = Llano{false, 2, ADos(ajustado)};
    if (!c.topeado) c.ejercicio = Llano{false, 2, ADos(Producto(c.porcentaje.valor, ajustado - c.recupero.valor, 100))};
    for (const Llano* l : {&c.costo, &c.recupero, &c.caVc, &c.ejercicio})
      if (!DentroDelLimite(l->valor)) return false;
  }
  for (int r = primeraAbierta; r < n; ++r) {
    Cifras& c = cifras[static_cast<size_t>(r)];
    if (r > 0) {
      const Currency anterior = cifras[static_cast<size_t>(r - 1)].acumulada.valor;
      c.ajustada = Llano{false, 2, ADos(Producto(anterior, c.coeficiente.valor))};
      c.diferencia = Llano{false, 2, ADos(c.ajustada.valor - anterior)};
    }
    c.acumulada = Llano{false, 2, ADos(c.ejercicio.valor + c.ajustada.valor)};
    for (const Llano* l : {&c.ajustada, &c.diferencia, &c.acumulada})
      if (!DentroDelLimite(l->valor)) return false;
  }
  return true;
}

}  // namespace

bool PlanillaCalculo::CalcularLlano(std::span<RegPlanilla* const> registros, std::span<const std::uint32_t> alCargar,
                                    std::span<const double> periodos) {
  using R = RegPlanilla;
  const int n = static_cast<int>(registros.size());
  const QChar marca = SeparadorDecimal();
  if (marca.unicode() < 0x20 || marca.unicode() >= 0x7F || (marca >= u'0' && marca <= u'9') || marca == u'-')
    return false;
  const char separador = static_cast<char>(marca.unicode());
  // A field read as the row loads (a rate that fills its six places) reads without
  // raising when it is a plain figure.
  for (int r = 0; r < n; ++r) {
    for (int k = 0; k < Columnas && alCargar[static_cast<size_t>(r)] != 0; ++k)
      if ((alCargar[static_cast<size_t>(r)] & (std::uint32_t{1} << k)) &&
          !LeerLlano(Recortado(*registros[static_cast<size_t>(r)], kCampoDeColumna[k]), separador))
        return false;
  }
  // Stored rows first, then open ones: the flags exactly "-1" and "0".
  int primeraAbierta = n;
  for (int r = 0; r < n; ++r) {
    const QByteArrayView g = Recortado(*registros[static_cast<size_t>(r)], R::Grabado);
    const bool abierta = g == "0";
    if (!abierta && g != "-1") return false;
    if (abierta && primeraAbierta == n) primeraAbierta = r;
    if (!abierta && primeraAbierta < n) return false;
  }
  if (primeraAbierta == n) return true;  // its last row stored: the page computes nothing
  static thread_local std::vector<Cifras> cifras;
  if (cifras.size() < static_cast<size_t>(n)) cifras.resize(static_cast<size_t>(n));
  if (!LeerCifras(registros, primeraAbierta, separador, cifras) || !CalcularCifras(primeraAbierta, n, cifras))
    return false;
  // Back into the records as the page writes its cells: an amount column as its
  // amount, with two decimals when it has no more; the recovery value and the rate
  // so too, a blank one blank; the coefficient and the flags as their text.
  for (int r = primeraAbierta; r < n; ++r) {
    R& reg = *registros[static_cast<size_t>(r)];
    if (periodos[static_cast<size_t>(r)] <= 0) continue;
    const Cifras& c = cifras[static_cast<size_t>(r)];
    const auto monto = [&](const Llano& l, R::Campo campo, bool blancoEnBlanco) {
      if (blancoEnBlanco && l.blanco) {
        if (!Recortado(reg, campo).isEmpty()) reg.AsignarAscii(campo, QByteArrayView());
      } else if (l.valor.Raw() % (Currency::Scale / 100) == 0) {
        EscribirMonto(reg, campo, l.valor, separador);
      } else {
        const QByteArray texto = Recortado(reg, campo).toByteArray();
        reg.AsignarAscii(campo, texto);
      }
    };
    monto(c.costo, R::COSTO, false);
    monto(c.caVc, R::CA_VC, false);
    monto(c.recupero, R::Valor_Recupero, true);
    monto(c.porcentaje, R::PORCENTAJE_DEP, true);
    monto(c.ejercicio, R::DEP_EJERCICIO, false);
    monto(c.ajustada, R::DEP_AJUSTADA, false);
    monto(c.acumulada, R::DEP_ACUMULADA, false);
    monto(c.diferencia, R::DIF_DEP_AJUSTADA, false);
    for (R::Campo campo : {R::COEFICIENTE, R::Blanqueado, R::IDCONTROL}) {
      const R::DefinicionCampo& d = R::Definicion(campo);
      if (reg.Bytes().at(d.desde) != ' ') continue;  // its text already where it goes
      const QByteArrayView texto = Recortado(reg, campo);
      if (texto.isEmpty()) continue;  // blank, as it goes
      std::array<char, R::Largo> copia;
      std::copy(texto.begin(), texto.end(), copia.begin());
      reg.AsignarAscii(campo, QByteArrayView(copia.data(), texto.size()));
    }
  }
  return true;
}

bool PlanillaCalculo::CalcularRegistros(std::span<RegPlanilla* const> registros) {
  SeparadorFijo separador;
  const int n = static_cast<int>(registros.size());
  if (n == 0) return true;
  // A record whose ordinal names another row (the page writes a row into whichever
  // record names it) is the page's to load. The fields a row reads as it loads, which
  // may raise, are read first here too.
  static thread_local std::vector<std::uint32_t> alCargar;
  static thread_local std::vector<double> periodos;  // each record's ordinal, read once
  alCargar.resize(static_cast<size_t>(n));
  periodos.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const RegPlanilla& r = *registros[static_cast<size_t>(i)];
    alCargar[static_cast<size_t>(i)] = LeidasAlCargar(r);
    const double periodo = r.NumeroDe(RegPlanilla::PeriodosTranscurridos);
    periodos[static_cast<size_t>(i)] = periodo;
    if (periodo > 0 && periodo != i + 1) return false;
  }
  // Nearly every sheet holds plain figures only: those are worked out as numbers.
  // A figure that does not fit an amount raises before any record changes, and the
  // sheet is then worked out cell by cell below.
  try {
    if (CalcularLlano(registros, alCargar, periodos)) return true;
  } catch (...) {
  }
  return CalcularCeldas(registros, alCargar);
}

// The rows' cells, each read from its record when first asked for, as the page's
// rows are; kept between sheets so that a run takes their memory once.
class PlanillaCalculo::Celdas {
 public:
  Celdas(std::span<RegPlanilla* const> registros) : registros_(registros), n_(static_cast<int>(registros.size())) {
    if (filas_.size() < static_cast<size_t>(n_)) filas_.resize(static_cast<size_t>(n_));
    for (int i = 0; i < n_; ++i) filas_[static_cast<size_t>(i)].porLeer = (std::uint32_t{1} << Columnas) - 1;
  }
  Exacta& exacto(int r, int k) {
    Fila& f = filas_[static_cast<size_t>(r)];
    const std::uint32_t bit = std::uint32_t{1} << k;
    if (f.porLeer & bit) {
      f.exactos[static_cast<size_t>(k)] = LeerCelda(*registros_[static_cast<size_t>(r)], static_cast<size_t>(k), celda_, muestra_);
      f.porLeer &= ~bit;
    }
    return f.exactos[static_cast<size_t>(k)];
  }
  const Exacta& CeldaExacta(int r, int k) { return exacto(r, k); }
  double NumeroDeCelda(int r, int k) {
    LugarFormato lugar;
    return NumeroInicial(exacto(r, k).Vista(lugar));
  }
  Currency Valor(int r, int k) { return exacto(r, k).Valor(); }
  Currency Inicial(int r, int k) { return exacto(r, k).Inicial(); }
  void Poner(int r, int k, Currency v) {
    Fila& f = filas_[static_cast<size_t>(r)];
    f.porLeer &= ~(std::uint32_t{1} << k);
    f.exactos[static_cast<size_t>(k)] =
        k == ColCoeficiente || k == ColPorcentaje ? Exacta(TextoDeTasa(k, v)) : Exacta::Monto(Redondear(v));
  }
  bool& abierta(int r) { return filas_[static_cast<size_t>(r)].abierta; }

  // PonerEnRegistro: each open row back into the record that names it, its own.
  void Escribir() {
    for (int i = 0; i < n_; ++i) {
      RegPlanilla& r = *registros_[static_cast<size_t>(i)];
      if (r.NumeroDe(RegPlanilla::PeriodosTranscurridos) <= 0 || !abierta(i)) continue;
      for (const CampoDeColumna& e : kCamposCalculados)
        filas_[static_cast<size_t>(i)].exactos[static_cast<size_t>(e.columna)].Escribir(r, e.campo);
    }
  }

 private:
  struct Fila {
    std::array<Exacta, Columnas> exactos;
    std::uint32_t porLeer = 0;
    bool abierta = false;
  };
  static thread_local std::vector<Fila> filas_;
  std::span<RegPlanilla* const> registros_;
  int n_;
  QString celda_;
  Muestra muestra_ = Muestra::Exacto;
};

thread_local std::vector<PlanillaCalculo::Celdas::Fila> PlanillaCalculo::Celdas::filas_;

bool PlanillaCalculo::CalcularCeldas(std::span<RegPlanilla* const> registros, std::span<const std::uint32_t> alCargar) {
  const int n = static_cast<int>(registros.size());
  Celdas c(registros);
  try {
    for (int r = 0; r < n; ++r)
      for (int k = 0; k < Columnas; ++k)
        if (alCargar[static_cast<size_t>(r)] & (std::uint32_t{1} << k)) c.exacto(r, k);
    // CargarRegistros: the last stored row, and a recalculation when the last row
    // is open (RecalcularAlCargar, Recalcular from the coefficients).
    int ultimaGrabada = 0;
    for (int r = 0; r < n; ++r) {
      if (c.NumeroDeCelda(r, ColGrabado) == -1) ultimaGrabada = r;
      LugarFormato lugar;
      c.abierta(r) = EsAbierta(c.exacto(r, ColGrabado).Vista(lugar));
    }
    if (c.NumeroDeCelda(n - 1, ColGrabado) != 0) return true;  // nothing recomputed, nothing written
    for (int r = std::max(ultimaGrabada, 0); r < n; ++r)
      if (c.abierta(r)) DesdeCoeficientesDe(c, r);
    for (int r = 0; r < n; ++r)
      if (c.abierta(r)) AcumularDe(c, r);
    // Every cell that goes back read before any record changes.
    for (int r = 0; r < n; ++r)
      if (c.abierta(r))
        for (const CampoDeColumna& e : kCamposCalculados) c.exacto(r, e.columna);
  } catch (...) {
    // What raised here raises again as the page loads, where the error box tells it.
    return false;
  }
  c.Escribir();
  return true;
}
