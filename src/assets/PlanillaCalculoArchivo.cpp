// Loading a page of the sheet file into the grid and writing its recomputed rows back,
// touching only the records that changed.
#include "assets/PlanillaCalculo.h"
#include "assets/PlanillaCalculoInterno.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace NumerosPlanilla;
using namespace PlanillaCalculoInterno;

namespace {

constexpr int kFilasSinDesplazar = 8;
constexpr int kFilasBajoLaSuperior = 6;

QString PeriodoDeCalculo(QStringView meses) {
  const double n = NumeroInicial(meses);
  if (n == 0) return QString();
  if (n == 3) return QStringLiteral("T");
  if (n == 12) return QStringLiteral("A");
  return QStringLiteral("M");
}

// Whether an amount has two decimals at most.
bool DeDosDecimales(Currency valor) { return valor.Raw() % (Currency::Scale / 100) == 0; }

// Whether a field's bytes are all blanks (nothing else decodes to a blank).
bool EnBlanco(const RegPlanilla& r, RegPlanilla::Campo campo) {
  const RegPlanilla::DefinicionCampo& d = RegPlanilla::Definicion(campo);
  const char* p = r.Bytes().constData() + d.desde;
  return std::all_of(p, p + d.ancho, [](char c) { return c == ' '; });
}

}  // namespace

PlanillaCalculo::Renglon::Renglon(const RegPlanilla& registro, QChar separador)
    : porLeer_((std::uint32_t{1} << Columnas) - 1), registro_(registro), separador_(separador) {
  oculta = EnBlanco(registro_, RegPlanilla::FECHA_CIERRE);
  const std::uint32_t ahora = LeidasAlCargar(registro_);
  for (size_t k = 0; k < Columnas; ++k)
    if (ahora & (std::uint32_t{1} << k)) Leer(k);
}

std::uint32_t PlanillaCalculo::LeidasAlCargar(const RegPlanilla& registro) {
  // A number too large for an amount, or written in a form the regional reader
  // takes in its own way, may raise when read: such a field is read as the row
  // loads, so that what it raises is raised while the page loads. A field of
  // digits, marks, signs and blanks that leaves its last place blank (fourteen
  // characters at most) never does, nor does a field of text. The columns are
  // listed in ascending order: the first that raises is the one told.
  struct Numerico {
    size_t columna;
    int desde, hasta;  // its bytes
  };
  static const std::vector<Numerico> numericos = [] {
    std::vector<Numerico> n;
    for (size_t k : {size_t{ColCosto}, size_t{ColCaVc}, size_t{ColValorRecupero}, size_t{ColPorcentaje},
                     size_t{ColDepEjercicio}, size_t{ColDepAjustada}, size_t{ColDepAcumulada}, size_t{ColDifDepAjustada},
                     size_t{ColValorRecuperoOriginal}}) {
      const RegPlanilla::DefinicionCampo& d = RegPlanilla::Definicion(kCampoDeColumna[k]);
      n.push_back({k, d.desde, d.desde + d.ancho});
    }
    return n;
  }();
  static const std::array<bool, 256> llano = [] {
    std::array<bool, 256> l{};
    for (unsigned char c : {' ', '+', ',', '-', '.'}) l[c] = true;
    for (unsigned char c = '0'; c <= '9'; ++c) l[c] = true;
    return l;
  }();
  const auto* bytes = reinterpret_cast<const unsigned char*>(registro.Bytes().constData());
  // Nearly every record has none: one pass over the span of those fields, without a
  // branch per byte, tells so (a place to be plain or, the last of a field, blank).
  struct Lugares {
    int desde = RegPlanilla::Largo, hasta = 0;
    // Where whole runs of sixteen places from `desde` end: past `hasta` when the
    // record has the room, the places between of no class, so that no place is left
    // to a byte at a time.
    int hastaDeDieciseis = 0;
    std::array<unsigned char, RegPlanilla::Largo> clase{};  // 1: plain, 2: blank
  };
  static const Lugares lugares = [] {
    Lugares l;
    for (const Numerico& n : numericos) {
      for (int i = n.desde; i < n.hasta - 1; ++i) l.clase[static_cast<size_t>(i)] |= 1;
      l.clase[static_cast<size_t>(n.hasta - 1)] |= 2;
      l.desde = std::min(l.desde, n.desde);
      l.hasta = std::max(l.hasta, n.hasta);
    }
    const int redondeado = l.desde + (l.hasta - l.desde + 15) / 16 * 16;
    l.hastaDeDieciseis = redondeado <= RegPlanilla::Largo ? redondeado : l.desde + (l.hasta - l.desde) / 16 * 16;
    return l;
  }();
  unsigned char malo = 0;
  int i = lugares.desde;
#if defined(__SSE2__)
  // Sixteen places at a time: bytes above 0x7F compare below '+' as signed.
  const __m128i blanco16 = _mm_set1_epi8(' '), uno16 = _mm_set1_epi8(1), dos16 = _mm_set1_epi8(2);
  __m128i malos = _mm_setzero_si128();
  const int hastaSimd = registro.Bytes().size() >= lugares.hastaDeDieciseis ? lugares.hastaDeDieciseis : lugares.hasta;
  for (; i + 16 <= hastaSimd; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i clase = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lugares.clase.data() + i));
    const __m128i blanco = _mm_cmpeq_epi8(c, blanco16);
    const __m128i cifra = _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('+' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
    const __m128i llano = _mm_or_si128(blanco, _mm_andnot_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('/')), cifra));
    malos = _mm_or_si128(malos, _mm_andnot_si128(llano, _mm_and_si128(clase, uno16)));
    malos = _mm_or_si128(malos, _mm_andnot_si128(blanco, _mm_and_si128(clase, dos16)));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(malos, _mm_setzero_si128())) != 0xFFFF) malo = 1;
#endif
  for (; i < lugares.hasta; ++i) {
    const unsigned char c = bytes[i];
    const unsigned char blanco = c == ' ';
    const unsigned char llano = blanco | (static_cast<unsigned char>(c - '+') <= '9' - '+' && c != '/');
    malo |= lugares.clase[static_cast<size_t>(i)] & static_cast<unsigned char>((llano ^ 1) | ((blanco ^ 1) << 1));
  }
  if (malo == 0) return 0;
  std::uint32_t columnas = 0;
  for (const Numerico& n : numericos) {
    bool ahora = bytes[n.hasta - 1] != ' ';
    for (int i = n.desde; !ahora && i < n.hasta; ++i) ahora = !llano[bytes[i]];
    if (ahora) columnas |= std::uint32_t{1} << n.columna;
  }
  return columnas;
}

void PlanillaCalculo::Renglon::Leer(size_t k) const {
  porLeer_ &= ~(std::uint32_t{1} << k);
  SeparadorFijo separador(separador_);
  exactos_[k] = LeerCelda(registro_, k, celdas_[k], muestras_[k]);
}

PlanillaCalculo::Exacta PlanillaCalculo::LeerCelda(const RegPlanilla& r, size_t k, QString& celda, Muestra& muestra) {
  using R = RegPlanilla;
  // Each field is read in place.
  R::Lugar lugar;
  const R::Campo campo = kCampoDeColumna[k];
  // A number of two decimals at most is held as its amount; a wider one is shown as
  // `propia` writes it; a text that is no number stays as it is.
  auto numero = [&](const auto& propia) {
    const QStringView texto = r.VistaRecortada(campo, lugar);
    const std::optional<Currency> valor = ImporteDeNumero(texto);
    if (!valor) return Exacta::Corta(texto);
    if (DeDosDecimales(*valor)) return Exacta::Monto(*valor);
    celda = propia(texto, *valor);
    muestra = Muestra::Propia;
    return Exacta::Corta(texto);
  };
  switch (k) {
    case ColPeriodoCalculo:
      return Exacta(PeriodoDeCalculo(r.Vista(campo, lugar)));
    case ColCosto: case ColCaVc: case ColDepEjercicio: case ColDepAjustada: case ColDepAcumulada:
    case ColDifDepAjustada: {
      // An amount shown as Formato of its value: two decimals at most are held as
      // their number.
      const QStringView texto = r.VistaRecortada(campo, lugar);
      const std::optional<Currency> valor = ImporteDeNumero(texto);
      if (valor && !DeDosDecimales(*valor)) {
        celda = Formato(*valor);
        muestra = Muestra::Propia;
        return Exacta::Corta(texto);
      }
      return Exacta::Monto(valor ? *valor : Importe(texto));
    }
    case ColValorRecupero: case ColValorRecuperoOriginal:
      // Shown with two decimals from its text: one of two decimals at most is that
      // text rounded, which is its number's Formato (the field holds fifteen
      // characters, so the text never has more digits than that rounding reads).
      return numero([](QStringView texto, Currency) { return FormatoDeTexto(texto); });
    case ColPorcentaje:
      // A rate of two decimals at most shows as an amount does.
      return numero([](QStringView, Currency valor) { return ComoTasa(valor); });
    case ColCoeficiente:
      muestra = Muestra::Coeficiente;
      return Exacta::Corta(r.VistaRecortada(campo, lugar));
    default:
      return Exacta::Corta(r.VistaRecortada(campo, lugar));
  }
}

void PlanillaCalculo::AgregarFila(const RegPlanilla& r) {
  filas_.emplace_back(r, SeparadorDecimal());
  vistaVigente_ = false;
}

// The header is the last record's.
void PlanillaCalculo::PonerCabecera(const RegPlanilla& r) {
  CabeceraPendiente& c = cabeceraPendiente_.emplace();
  std::copy_n(r.Bytes().constData(), RegPlanilla::Largo, c.bytes.begin());
  c.cantidad = CantidadPlanillas;
  paginaPendiente_.reset();
}

void PlanillaCalculo::PonerPagina(const QString& nroPlanilla) { paginaPendiente_ = nroPlanilla; }

const PlanillaCalculo::Cabecera& PlanillaCalculo::Encabezado() const {
  using R = RegPlanilla;
  if (cabeceraPendiente_) {
    const R r = R::DesdeBytes(QByteArrayView(cabeceraPendiente_->bytes.data(), R::Largo));
    cabecera_.lblCodigo = r.Recortado(R::Codigo);
    cabecera_.lblID = r.Recortado(R::ID);
    cabecera_.lblCta_Identificacion = r.Recortado(R::Cuenta_Contable);
    cabecera_.lblDepreciacion = r.Recortado(R::Cuenta_Ejercicio);
    cabecera_.lblDepreciacionAcumulada = r.Recortado(R::Cuenta_Acumulada);
    cabecera_.lblPagina = r.Recortado(R::NroPlanilla);
    cabecera_.lblPlanilla = QStringLiteral("Planilla Nº ") + cabecera_.lblPagina + QStringLiteral(" de ") +
                            QString::number(cabeceraPendiente_->cantidad);
    cabecera_.lblDadoDeBaja = r.Recortado(R::DadoDeBaja) == QStringLiteral("-1")
                                  ? QStringLiteral("Dado de Baja (") + r.Recortado(R::Fecha_Baja) + QStringLiteral(")")
                                  : QStringLiteral(".");
    cabeceraPendiente_.reset();
  }
  if (paginaPendiente_) {
    cabecera_.lblPagina = vbrt::Trim(*paginaPendiente_);
    paginaPendiente_.reset();
  }
  return cabecera_;
}

void PlanillaCalculo::ConocerHojas(std::span<const int> hojas) {
  hojas_.assign(hojas.begin(), hojas.end());
  if (std::is_sorted(hojas_.begin(), hojas_.end()))
    rutaHojas_ = ArchivoPlanillas;
  else
    hojas_.clear(), rutaHojas_.clear();
}

std::vector<std::pair<qint64, RegPlanilla>> PlanillaCalculo::LeerHoja(ArchivoPlanilla& archivo, double planilla) {
  std::vector<std::pair<qint64, RegPlanilla>> hoja;
  const qint64 cantidad = archivo.CantidadRegistros();
  if (!rutaHojas_.isEmpty() && rutaHojas_ == ArchivoPlanillas && static_cast<qint64>(hojas_.size()) == cantidad &&
      cantidad > 0) {
    const auto desde = static_cast<qint64>(std::lower_bound(hojas_.begin(), hojas_.end(), planilla) - hojas_.begin());
    const auto hasta = static_cast<qint64>(std::upper_bound(hojas_.begin(), hojas_.end(), planilla) - hojas_.begin());
    // The record before the sheet and the one after it come along: they show that
    // the sheet still starts and ends where the numbers say.
    const qint64 primero = std::max<qint64>(desde - 1, 0);
    const qint64 ultimo = std::min(hasta + 1, cantidad);
    std::vector<RegPlanilla> leidos = archivo.LeerRango(primero + 1, ultimo - primero);
    bool vigentes = true;
    for (qint64 k = 0; k < ultimo - primero && vigentes; ++k)
      vigentes = HojaDe(leidos[static_cast<size_t>(k)]) == hojas_[static_cast<size_t>(primero + k)];
    if (vigentes) {
      for (qint64 k = desde; k < hasta; ++k) hoja.emplace_back(k + 1, std::move(leidos[static_cast<size_t>(k - primero)]));
      return hoja;
    }
  }
  // The whole file: the sheet is looked for as a walk from the first record finds
  // it, by halves (sheets lie in ascending order) and then record by record.
  std::vector<RegPlanilla> todos = archivo.LeerTodos();
  std::vector<double> numeros;
  numeros.reserve(todos.size());
  for (const RegPlanilla& r : todos) numeros.push_back(HojaDe(r));
  const size_t desde = static_cast<size_t>(std::lower_bound(numeros.begin(), numeros.end(), planilla) - numeros.begin());
  for (size_t k = desde; k < numeros.size() && numeros[k] <= planilla; ++k)
    if (numeros[k] == planilla) hoja.emplace_back(static_cast<qint64>(k) + 1, todos[k]);
  if (std::is_sorted(numeros.begin(), numeros.end())) {
    rutaHojas_ = ArchivoPlanillas;
    hojas_ = std::move(numeros);
  } else {
    rutaHojas_.clear();
    hojas_.clear();
  }
  return hoja;
}

void PlanillaCalculo::EscribirCambiados(ArchivoPlanilla& archivo, const std::vector<std::pair<qint64, RegPlanilla>>& antes,
                                        const std::vector<std::pair<qint64, RegPlanilla>>& despues) {
  std::vector<RegPlanilla> tramo;
  qint64 desde = 0;
  auto escribir = [&] {
    if (!tramo.empty()) archivo.Escribir(desde, std::span<const RegPlanilla>(tramo));
    tramo.clear();
  };
  for (size_t i = 0; i < despues.size(); ++i) {
    const auto& [registro, r] = despues[i];
    if (r.Bytes() == antes[i].second.Bytes()) continue;
    if (!tramo.empty() && registro != desde + static_cast<qint64>(tramo.size())) escribir();
    if (tramo.empty()) desde = registro;
    tramo.push_back(r);
  }
  escribir();
}

void PlanillaCalculo::Cargar_Pagina(const QString& nroPlanilla, const QString& /*sinUso*/) {
  SeparadorFijo separador;
  Procedimiento p(QStringLiteral("Cargar_Pagina"));
  ArchivoPlanilla archivo;
  const double pedida = NumeroInicial(nroPlanilla);
  int ultimaGrabada = 0;
  // The records as read, and the copy the recalculated ones go into: only those
  // that changed are written back, through the same handle.
  std::vector<std::pair<qint64, RegPlanilla>> leidos, calculados;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] {
    filas_.clear();
    vistaVigente_ = false;
    filaSuperior_ = 0;
    PonerPagina(nroPlanilla);
  });
  p.Paso([&] { leidos = LeerHoja(archivo, pedida); });
  for (size_t i = 0; i < leidos.size() && !p.Abandonado(); ++i) {
    p.Paso([&] {
      const RegPlanilla& r = leidos[i].second;
      AgregarFila(r);
      if (NumeroDeCelda(CantidadFilas() - 1, ColGrabado) == -1) ultimaGrabada = CantidadFilas() - 1;
      calculados.push_back(leidos[i]);
    });
  }
  p.Paso([&] {
    if (!calculados.empty()) PonerCabecera(calculados.back().second);
  });
  p.Paso([&] {
    if (!RecalcularAlCargar(ultimaGrabada)) return;
    std::vector<std::pair<qint64, RegPlanilla>> antes = calculados;
    for (auto& [registro, r] : calculados) PonerEnRegistro(r);
    EscribirCambiados(archivo, antes, calculados);
  });
  p.Paso([&] { archivo.Cerrar(); });
  p.Paso([&] {
    if (CantidadFilas() > kFilasSinDesplazar) filaSuperior_ = CantidadFilas() - kFilasBajoLaSuperior;
  });
}

void PlanillaCalculo::CargarRegistros(const QString& nroPlanilla, std::span<RegPlanilla* const> registros) {
  SeparadorFijo separador;
  Procedimiento p(QStringLiteral("Cargar_Pagina"));
  int ultimaGrabada = 0;

  p.Paso([&] {
    filas_.clear();
    vistaVigente_ = false;
    filaSuperior_ = 0;
    PonerPagina(nroPlanilla);
  });
  const RegPlanilla* ultimo = nullptr;
  // One step made for the page and taken for each record: a step made anew for each
  // record took a block of memory of its own.
  const RegPlanilla* actual = nullptr;
  const std::function<void()> agregar = [&] {
    AgregarFila(*actual);
    if (NumeroDeCelda(CantidadFilas() - 1, ColGrabado) == -1) ultimaGrabada = CantidadFilas() - 1;
    ultimo = actual;
  };
  for (const RegPlanilla* r : registros) {
    actual = r;
    if (!p.Paso(agregar)) break;
  }
  p.Paso([&] {
    if (ultimo) PonerCabecera(*ultimo);
  });
  p.Paso([&] {
    if (!RecalcularAlCargar(ultimaGrabada)) return;
    for (RegPlanilla* r : registros) PonerEnRegistro(*r);
  });
  p.Paso([&] {
    if (CantidadFilas() > kFilasSinDesplazar) filaSuperior_ = CantidadFilas() - kFilasBajoLaSuperior;
  });
}

void PlanillaCalculo::RecargarPlanillas() {
  SeparadorFijo separador;
  ArchivoPlanilla archivo;
  std::vector<RegPlanilla> registros;
  bool leido = false;
  {
    Procedimiento p(QStringLiteral("Cargar_Pagina"));
    p.Paso([&] {
      archivo.Abrir(ArchivoPlanillas);
      registros = archivo.LeerTodos();
      leido = true;
    });
  }
  if (!leido) return;
  const std::vector<RegPlanilla> antes = registros;
  std::vector<double> hojas;
  hojas.reserve(registros.size());
  for (const RegPlanilla& r : registros) hojas.push_back(HojaDe(r));
  std::vector<RegPlanilla*> hoja;
  auto cargar = [&](int n) {
    // The sheet found as the page finds it in the file: from the first record whose
    // number is not below it, up to the first one past it.
    const double pedida = n;
    const size_t desde = static_cast<size_t>(std::lower_bound(hojas.begin(), hojas.end(), pedida) - hojas.begin());
    hoja.clear();
    for (size_t i = desde; i < hojas.size() && hojas[i] <= pedida; ++i)
      if (hojas[i] == pedida) hoja.push_back(&registros[i]);
    CargarRegistros(QString::number(n), hoja);
  };
  for (int n = 2; n <= CantidadPlanillas; ++n) cargar(n);
  cargar(1);
  Procedimiento p(QStringLiteral("Cargar_Pagina"));
  p.Paso([&] {
    for (size_t i = 0; i < registros.size(); ++i) {
      if (registros[i].Bytes() == antes[i].Bytes()) continue;
      size_t fin = i + 1;
      while (fin < registros.size() && registros[fin].Bytes() != antes[fin].Bytes()) ++fin;
      archivo.Escribir(static_cast<qint64>(i) + 1, std::span<const RegPlanilla>(registros.data() + i, fin - i));
      i = fin;
    }
  });
  p.Paso([&] { archivo.Cerrar(); });
}

void PlanillaCalculo::Grabar_Pagina(const QString& nroPlanilla) {
  SeparadorFijo separador;
  Procedimiento p{QString()};
  ArchivoPlanilla archivo;
  const double pedida = NumeroInicial(nroPlanilla);
  std::vector<std::pair<qint64, RegPlanilla>> leidos;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] { leidos = LeerHoja(archivo, pedida); });
  p.Paso([&] {
    std::vector<std::pair<qint64, RegPlanilla>> calculados = leidos;
    for (auto& [registro, r] : calculados) PonerEnRegistro(r);
    EscribirCambiados(archivo, leidos, calculados);
  });
  p.Paso([&] { archivo.Cerrar(); });
}

bool PlanillaCalculo::PonerEnRegistro(RegPlanilla& r) const {
  const double periodo = r.NumeroDe(RegPlanilla::PeriodosTranscurridos);
  if (periodo <= 0) return false;
  // An ordinal is a whole number: only another figure takes the runtime's rounding.
  const int fila = (periodo == std::floor(periodo) && periodo < 1e9 ? static_cast<int>(periodo) : vbrt::CLng(periodo)) - 1;
  // Stored rows are never recomputed: their records stay as the database gave
  // them, so the posting writes back exactly what it read.
  if (fila >= CantidadFilas() || !FilaAbierta(fila)) return false;
  const Renglon& f = filas_[static_cast<size_t>(fila)];
  for (const CampoDeColumna& e : kCamposCalculados) f.exacto(static_cast<size_t>(e.columna)).Escribir(r, e.campo);
  return true;
}
