#include "schema/GeneradorDiario.h"

#include "platform/ado/Transaction.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"
#include "schema/EscritorDiario.h"

#include <QSqlDatabase>
#include <algorithm>
#include <random>

namespace GeneradorDiario {

namespace {

namespace c = DemoEmpresa::cuentas;

// std::mt19937 is the same generator everywhere; the distributions are not, so
// the draws are made here.
class Azar {
 public:
  explicit Azar(unsigned seed) : motor_(seed) {}
  // A whole number in [desde, hasta].
  std::int64_t Entre(std::int64_t desde, std::int64_t hasta) {
    return desde + static_cast<std::int64_t>(motor_() % static_cast<std::uint32_t>(hasta - desde + 1));
  }
  // An amount in hundredths between two whole amounts.
  std::int64_t Importe(std::int64_t desde, std::int64_t hasta) { return Entre(desde, hasta) * 100 + Entre(0, 99); }
  template <typename T, std::size_t N>
  const T& Uno(const T (&opciones)[N]) { return opciones[Entre(0, N - 1)]; }

 private:
  std::mt19937 motor_;
};

std::int64_t Iva(std::int64_t neto) { return (neto * 21 + 50) / 100; }

const char* const kDinero[] = {c::CajaCentral, c::CajaChica, c::BancoNacion, c::BancoProvincia};
const char* const kBancos[] = {c::BancoNacion, c::BancoProvincia};
const char* const kGastos[] = {c::Alquileres, c::Servicios, c::Publicidad};

AsientoDiario Cabecera(const QDate& fecha, const char* tc, const char* letra, int numero, const QString& detalle) {
  AsientoDiario a;
  a.fecha = fecha;
  a.tc = QString::fromLatin1(tc).rightJustified(4, QLatin1Char(' '));
  a.letra = QString::fromLatin1(letra);
  a.numero = numero;
  a.detalle = detalle;
  return a;
}

void D(AsientoDiario& a, const char* cuenta, std::int64_t centavos) {
  a.lineas.push_back({QString::fromLatin1(cuenta), centavos, QLatin1Char('D')});
}
void H(AsientoDiario& a, const char* cuenta, std::int64_t centavos) {
  a.lineas.push_back({QString::fromLatin1(cuenta), centavos, QLatin1Char('H')});
}

// A two-line entry: the amount from one account to the other.
AsientoDiario DosLineas(AsientoDiario a, const char* debe, const char* haber, std::int64_t importe) {
  D(a, debe, importe);
  H(a, haber, importe);
  return a;
}

// One entry of `lineas` lines (2 or 3), every one balanced to the cent.
AsientoDiario Armar(Azar& azar, const QDate& fecha, int lineas, int& comprobante) {
  const int n = ++comprobante;
  if (lineas == 3) {
    switch (azar.Entre(0, 3)) {
      case 0: {  // cash sale
        AsientoDiario a = Cabecera(fecha, "FC", "B", n, QStringLiteral("Venta contado"));
        const std::int64_t neto = azar.Importe(500, 120000), iva = Iva(neto);
        D(a, azar.Uno(kDinero), neto + iva);
        H(a, c::Ventas, neto);
        H(a, c::IvaDebito, iva);
        return a;
      }
      case 1: {  // sale on credit: moves no money
        AsientoDiario a = Cabecera(fecha, "FC", "A", n, QStringLiteral("Venta cuenta corriente"));
        const std::int64_t neto = azar.Importe(2000, 300000), iva = Iva(neto);
        D(a, c::Deudores, neto + iva);
        H(a, c::Ventas, neto);
        H(a, c::IvaDebito, iva);
        return a;
      }
      case 2: {  // purchase on credit
        AsientoDiario a = Cabecera(fecha, "FP", "A", n, QStringLiteral("Compra de mercaderías"));
        const std::int64_t neto = azar.Importe(2000, 200000), iva = Iva(neto);
        D(a, c::Compras, neto);
        D(a, c::IvaCredito, iva);
        H(a, c::Proveedores, neto + iva);
        return a;
      }
      default: {  // an expense paid on the spot, or the bank's charges
        if (azar.Entre(0, 2) == 0) {
          AsientoDiario a = Cabecera(fecha, "ND", "X", n, QStringLiteral("Gastos bancarios"));
          const std::int64_t comision = azar.Importe(50, 3000), impuesto = azar.Importe(10, 900);
          D(a, c::GastosBancarios, comision);
          D(a, c::ImpuestoDebitos, impuesto);
          H(a, azar.Uno(kBancos), comision + impuesto);
          return a;
        }
        AsientoDiario a = Cabecera(fecha, "FP", "A", n, QStringLiteral("Pago de gastos"));
        const std::int64_t neto = azar.Importe(300, 60000), iva = Iva(neto);
        D(a, azar.Uno(kGastos), neto);
        D(a, c::IvaCredito, iva);
        H(a, azar.Uno(kDinero), neto + iva);
        return a;
      }
    }
  }
  // The amount is drawn before the money account, always in that order, so that a
  // seed keeps giving the same journal.
  const int tipo = static_cast<int>(azar.Entre(0, 5));
  struct Simple {
    const char* tc;
    const char* detalle;
    std::int64_t desde, hasta;
  };
  static const Simple kSimples[] = {
      {"RC", "Cobranza a clientes", 1000, 250000},   {"OP", "Pago a proveedores", 1000, 180000},
      {"OP", "Pago de sueldos", 20000, 90000},       {"DP", "Depósito de efectivo", 500, 40000},
      {"OP", "Pago de impuestos", 1000, 30000},      {"NC", "Intereses ganados", 10, 5000},
  };
  const Simple& s = kSimples[tipo];
  AsientoDiario a = Cabecera(fecha, s.tc, "X", n, QString::fromUtf8(s.detalle));
  const std::int64_t importe = azar.Importe(s.desde, s.hasta);
  switch (tipo) {
    case 0: return DosLineas(a, azar.Uno(kDinero), c::Deudores, importe);       // collection from customers
    case 1: return DosLineas(a, c::Proveedores, azar.Uno(kBancos), importe);    // payment to suppliers
    case 2: return DosLineas(a, c::Sueldos, azar.Uno(kBancos), importe);        // wages
    case 3: return DosLineas(a, azar.Uno(kBancos), c::CajaCentral, importe);    // cash deposited in the bank
    case 4: return DosLineas(a, c::IngresosBrutos, azar.Uno(kBancos), importe); // taxes
    default: return DosLineas(a, azar.Uno(kBancos), c::Intereses, importe);     // interest earned
  }
}

int Escribir(QSqlDatabase& db, int lineas, int anio, unsigned seed) {
  Azar azar(seed);
  EscritorDiario escritor(db);
  // Lines per month; a month never gets a single line, which could not make a
  // balanced entry.
  int objetivo[12];
  for (int m = 0; m < 12; ++m) objetivo[m] = lineas / 12 + (m < lineas % 12 ? 1 : 0);
  for (int m = 0; m < 11; ++m)
    if (objetivo[m] == 1) { objetivo[m] = 0; ++objetivo[m + 1]; }
  if (objetivo[11] == 1) {
    objetivo[11] = 0;
    for (int m = 10; m >= 0; --m)
      if (objetivo[m] >= 2) { ++objetivo[m]; break; }
  }
  int escritas = 0;
  int comprobante = 0;
  for (int mes = 1; mes <= 12; ++mes) {
    int resto = objetivo[mes - 1];
    const QDate primero(anio, mes, 1);
    const int dias = primero.daysInMonth();
    // Entries in date order inside the month, as the numbering expects.
    QVector<std::pair<int, int>> plan;  // (day, lines)
    while (resto >= 2) {
      const int tamanio = resto == 2 ? 2 : resto == 3 ? 3 : resto == 4 ? 2 : static_cast<int>(azar.Entre(2, 3));
      plan.push_back({static_cast<int>(azar.Entre(1, dias)), tamanio});
      resto -= tamanio;
    }
    std::stable_sort(plan.begin(), plan.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [dia, tamanio] : plan) {
      escritor.Escribir(Armar(azar, QDate(anio, mes, dia), tamanio, comprobante));
      escritas += tamanio;
    }
  }
  return escritas;
}

}  // namespace

int Generar(QSqlDatabase& db, int lineas, int anio, unsigned seed) {
  if (lineas < 2) return 0;
  // One transaction for the whole journal unless the caller has one open: a
  // commit per line would cost a disk sync each.
  return ado::InTransaction(db, [&] { return Escribir(db, lineas, anio, seed); });
}

}  // namespace GeneradorDiario
