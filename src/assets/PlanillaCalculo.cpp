#include "assets/PlanillaCalculo.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace NumerosPlanilla;

namespace {

constexpr int kFilasSinDesplazar = 8;
constexpr int kFilasBajoLaSuperior = 6;

// Grid column each computed record field is written back from.
struct CampoDeColumna {
  RegPlanilla::Campo campo;
  int columna;
};
constexpr CampoDeColumna kEscritura[] = {
    {RegPlanilla::COSTO, PlanillaCalculo::ColCosto},
    {RegPlanilla::COEFICIENTE, PlanillaCalculo::ColCoeficiente},
    {RegPlanilla::CA_VC, PlanillaCalculo::ColCaVc},
    {RegPlanilla::Valor_Recupero, PlanillaCalculo::ColValorRecupero},
    {RegPlanilla::PORCENTAJE_DEP, PlanillaCalculo::ColPorcentaje},
    {RegPlanilla::DEP_EJERCICIO, PlanillaCalculo::ColDepEjercicio},
    {RegPlanilla::DEP_AJUSTADA, PlanillaCalculo::ColDepAjustada},
    {RegPlanilla::DEP_ACUMULADA, PlanillaCalculo::ColDepAcumulada},
    {RegPlanilla::DIF_DEP_AJUSTADA, PlanillaCalculo::ColDifDepAjustada},
    {RegPlanilla::Blanqueado, PlanillaCalculo::ColBlanqueado},
    {RegPlanilla::IDCONTROL, PlanillaCalculo::ColIdControl},
};

// Shown formatted when it is a number, as it stands otherwise.
QString ComoNumero(const QString& texto) { return EsNumero(texto) ? FormatoDeTexto(texto) : texto; }

// A rate is shown with every decimal it has (a monthly 0.8333 % is not 0.83 %),
// with two at least.
QString ComoTasa(Currency tasa) { return tasa.Round(2) == tasa ? Formato(tasa) : Texto(tasa); }
QString ComoTasa(const QString& texto) { return EsNumero(texto) ? ComoTasa(Importe(texto)) : texto; }
// Every coefficient shows its four decimals, whatever text the file keeps for it.
QString ComoCoeficiente(const QString& texto) { return EsNumero(texto) ? Coeficiente(Importe(texto)) : texto; }

// a × b ÷ divisor, computed exactly and rounded to two decimals, an exact half to
// the even digit.
Currency Producto(Currency a, Currency b, std::int64_t divisor = 1) {
  const __int128 p = static_cast<__int128>(a.Raw()) * b.Raw();                  // ten-thousandths squared
  const __int128 d = static_cast<__int128>(divisor) * (Currency::Scale * Currency::Scale / 100);
  __int128 q = p / d;
  __int128 resto = p % d;
  if (resto < 0) resto = -resto;
  if (2 * resto > d || (2 * resto == d && q % 2 != 0)) q += p < 0 ? -1 : 1;
  return Currency::FromRaw(static_cast<std::int64_t>(q * (Currency::Scale / 100)));
}

// Decimals written in a number's text (after a point or the regional separator).
int Decimales(QStringView texto) {
  const QStringView t = texto.trimmed();
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i] == u'.' || t[i] == SeparadorDecimal()) return static_cast<int>(std::min<qsizetype>(t.size() - i - 1, 4));
  return 0;
}

// Whether an adjusted cost is the one its coefficient was worked out from (a typed
// cost divided by the initial cost, rounded to the coefficient's decimals): within
// half a unit of the coefficient's last decimal, times the cost.
bool DaElCoeficiente(Currency ajustado, Currency coeficiente, int decimales, Currency costo) {
  const __int128 producto = static_cast<__int128>(coeficiente.Raw()) * costo.Raw();
  __int128 diferencia = static_cast<__int128>(ajustado.Raw()) * Currency::Scale - producto;
  if (diferencia < 0) diferencia = -diferencia;
  __int128 unidad = static_cast<__int128>(costo.Raw() < 0 ? -costo.Raw() : costo.Raw()) * Currency::Scale;
  for (int i = 0; i < decimales; ++i) diferencia *= 10;
  return 2 * diferencia <= unidad;
}

QString PeriodoDeCalculo(QStringView meses) {
  const double n = NumeroInicial(meses);
  if (n == 0) return QString();
  if (n == 3) return QStringLiteral("T");
  if (n == 12) return QStringLiteral("A");
  return QStringLiteral("M");
}

// A stored row's saved flag is "-1", an open one's exactly "0".
bool EsAbierta(QStringView grabado) {
  qsizetype i = 0, n = grabado.size();
  while (i < n && grabado[i] == u' ') ++i;
  while (n > i && grabado[n - 1] == u' ') --n;
  return grabado.sliced(i, n - i) == u"0";
}

// Whether an amount has two decimals at most.
bool DeDosDecimales(Currency valor) { return valor.Raw() % (Currency::Scale / 100) == 0; }

// The leading sheet number of a record.
double HojaDe(const RegPlanilla& r) { return r.NumeroDe(RegPlanilla::NroPlanilla); }

}  // namespace

PlanillaCalculo::Exacta PlanillaCalculo::Exacta::Monto(Currency valor) {
  Exacta e;
  // Held as the hundredths its text shows, which is what the text reads back as.
  const std::int64_t raw = valor.Raw();
  const std::int64_t centesimos = static_cast<std::int64_t>((static_cast<std::uint64_t>(raw < 0 ? -raw : raw) + 50) / 100);
  e.valor_ = Currency::FromRaw((raw < 0 ? -centesimos : centesimos) * (Currency::Scale / 100));
  e.separador_ = SeparadorDecimal().unicode();
  return e;
}

PlanillaCalculo::Exacta PlanillaCalculo::Exacta::Corta(QStringView texto) {
  Exacta e;
  if (texto.size() > static_cast<qsizetype>(e.letras_.size())) {
    e.texto_ = texto.toString();
  } else {
    std::copy(texto.utf16(), texto.utf16() + texto.size(), e.letras_.begin());
    e.corta_ = static_cast<unsigned char>(texto.size());
  }
  return e;
}

const QString& PlanillaCalculo::Exacta::Texto() const {
  if (texto_.isNull()) {
    if (separador_ != 0) {
      LugarFormato lugar;
      texto_ = Formato(valor_, QChar(separador_), lugar).toString();
    } else if (corta_ != kLarga) {
      texto_ = QStringView(letras_.data(), corta_).toString();
    }
  }
  return texto_;
}

QStringView PlanillaCalculo::Exacta::Vista(LugarFormato& lugar) const {
  if (texto_.isNull()) {
    if (separador_ != 0) return Formato(valor_, QChar(separador_), lugar);
    if (corta_ != kLarga) return QStringView(letras_.data(), corta_);
  }
  return texto_;
}

Currency PlanillaCalculo::Exacta::Valor() const {
  if (separador_ != 0) return valor_;
  LugarFormato lugar;
  return Importe(Vista(lugar));
}

Currency PlanillaCalculo::Exacta::Inicial() const {
  // The text of an amount is digits, its mark and two decimals: the number it begins
  // with is the double nearest to the amount, which the quotient of its exact
  // ten-thousandths gives (both operands exact, the division rounded once). That
  // holds while the mark is one the reader takes and the ten-thousandths fit a
  // double's mantissa; otherwise the text is read.
  constexpr std::int64_t kExactos = std::int64_t{1} << 53;
  if (separador_ != 0 && (separador_ == u'.' || QChar(separador_) == SeparadorDecimal()) && valor_.Raw() < kExactos &&
      valor_.Raw() > -kExactos)
    return Currency::FromDouble(static_cast<double>(valor_.Raw()) / static_cast<double>(Currency::Scale));
  LugarFormato lugar;
  return Currency::FromDouble(NumeroInicial(Vista(lugar)));
}

bool PlanillaCalculo::Exacta::EsNumero() const {
  if (separador_ != 0) return true;
  LugarFormato lugar;
  const QStringView t = Vista(lugar).trimmed();
  return !t.isEmpty() && NumerosPlanilla::EsNumero(t);
}

void PlanillaCalculo::Exacta::Escribir(RegPlanilla& registro, RegPlanilla::Campo c) const {
  LugarFormato lugar;
  registro.Asignar(c, Vista(lugar));
}

const QList<PlanillaCalculo::Fila>& PlanillaCalculo::Filas() const {
  if (!vistaVigente_) {
    vista_.clear();
    vista_.reserve(CantidadFilas());
    for (int r = 0; r < CantidadFilas(); ++r) {
      Fila& f = vista_.emplace_back();
      for (int c = 0; c < Columnas; ++c) {
        f.celdas[static_cast<size_t>(c)] = Celda(r, c);
        f.exactos[static_cast<size_t>(c)] = Exacto(r, c);
      }
      f.oculta = FilaOculta(r);
    }
    vistaVigente_ = true;
  }
  return vista_;
}

const QString& PlanillaCalculo::Celda(int fila, int columna) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  switch (f.muestra(k)) {
    case Muestra::Exacto:
      return f.exacto(k).Texto();
    case Muestra::Coeficiente:
      f.celda(k) = ComoCoeficiente(f.exacto(k).Texto());
      f.muestra(k) = Muestra::Propia;
      break;
    case Muestra::Propia:
      break;
  }
  return f.celda(k);
}

const QString& PlanillaCalculo::Exacto(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Texto();
}

void PlanillaCalculo::SetCelda(int fila, int columna, const QString& texto) {
  vistaVigente_ = false;
  Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  f.Reemplazar(k);
  f.exacto(k) = Exacta(texto);
  f.muestra(k) = columna == ColCoeficiente ? Muestra::Coeficiente : Muestra::Exacto;
}

Currency PlanillaCalculo::Valor(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Valor();
}

Currency PlanillaCalculo::Inicial(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Inicial();
}

void PlanillaCalculo::Poner(int fila, int columna, Currency valor) {
  vistaVigente_ = false;
  Renglon& f = filas_[static_cast<size_t>(fila)];
  const auto k = static_cast<size_t>(columna);
  if (columna == ColCoeficiente || columna == ColPorcentaje) {
    // Rates keep their decimals, as many as the file's six characters hold.
    const int ancho = RegPlanilla::Definicion(columna == ColCoeficiente ? RegPlanilla::COEFICIENTE
                                                                         : RegPlanilla::PORCENTAJE_DEP).ancho;
    QString texto = columna == ColPorcentaje ? ComoTasa(valor) : Texto(valor);
    for (int d = 3; texto.size() > ancho && d >= 0; --d) texto = Texto(valor.Round(d));
    f.Reemplazar(k);
    f.celda(k) = columna == ColPorcentaje ? ComoTasa(texto) : ComoCoeficiente(texto);
    f.muestra(k) = Muestra::Propia;
    f.exacto(k) = Exacta(std::move(texto));
    return;
  }
  // Amounts are money: two decimals, an exact half to the even digit.
  f.Reemplazar(k);
  f.exacto(k) = Exacta::Monto(Redondear(valor));
  f.muestra(k) = Muestra::Exacto;
}

double PlanillaCalculo::NumeroDeCelda(int fila, int columna) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  if (f.muestra(k) != Muestra::Exacto) return NumeroInicial(Celda(fila, columna));
  LugarFormato lugar;
  return NumeroInicial(f.exacto(k).Vista(lugar));
}

bool PlanillaCalculo::FilaAbierta(int fila) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  if (f.muestra(ColGrabado) != Muestra::Exacto) return EsAbierta(Celda(fila, ColGrabado));
  LugarFormato lugar;
  return EsAbierta(f.exacto(ColGrabado).Vista(lugar));
}

void PlanillaCalculo::Limpiar() {
  ArchivoPlanillas.clear();
  rutaHojas_.clear();
  hojas_.clear();
  CantidadPlanillas = 0;
  filas_.clear();
  vistaVigente_ = false;
  cabecera_ = Cabecera();
  cabeceraPendiente_.reset();
  paginaPendiente_.reset();
  filaSuperior_ = 0;
}

QString PlanillaCalculo::MensajeCostoCero() {
  return QStringLiteral(
      "El Costo del Bien al Inicio es 0: no se puede calcular el coeficiente de ajuste. "
      "El CA ó VC no se modifica.");
}

namespace {

// The record field each cell is read from; Cant_Meses for the calculation period.
constexpr RegPlanilla::Campo kCampoDeCelda[PlanillaCalculo::Columnas] = {
    RegPlanilla::Ejercicio,       RegPlanilla::PeriodosTranscurridos, RegPlanilla::FECHA_CIERRE,
    RegPlanilla::Cant_Meses,      RegPlanilla::COSTO,                 RegPlanilla::COEFICIENTE,
    RegPlanilla::CA_VC,           RegPlanilla::Valor_Recupero,        RegPlanilla::PORCENTAJE_DEP,
    RegPlanilla::DEP_EJERCICIO,   RegPlanilla::DEP_AJUSTADA,          RegPlanilla::DEP_ACUMULADA,
    RegPlanilla::Grabado,         RegPlanilla::DIF_DEP_AJUSTADA,      RegPlanilla::Topeado,
    RegPlanilla::Valor_RecuperoOriginal, RegPlanilla::Blanqueado,     RegPlanilla::IDCONTROL};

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
  // A number too large for an amount, or written in a form the regional reader
  // takes in its own way, may raise when read: such a field is read now, so that
  // what it raises is raised while the page loads. A field of digits, marks, signs
  // and blanks that leaves its last place blank (fourteen characters at most) never
  // does, nor does a field of text.
  struct Numerico {
    size_t columna;
    int desde, hasta;  // its bytes
  };
  static const std::vector<Numerico> numericos = [] {
    std::vector<Numerico> n;
    for (size_t k : {size_t{ColCosto}, size_t{ColCaVc}, size_t{ColValorRecupero}, size_t{ColPorcentaje},
                     size_t{ColDepEjercicio}, size_t{ColDepAjustada}, size_t{ColDepAcumulada}, size_t{ColDifDepAjustada},
                     size_t{ColValorRecuperoOriginal}}) {
      const RegPlanilla::DefinicionCampo& d = RegPlanilla::Definicion(kCampoDeCelda[k]);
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
  const auto* bytes = reinterpret_cast<const unsigned char*>(registro_.Bytes().constData());
  for (const Numerico& n : numericos) {
    bool ahora = bytes[n.hasta - 1] != ' ';
    for (int i = n.desde; !ahora && i < n.hasta; ++i) ahora = !llano[bytes[i]];
    if (ahora) Leer(n.columna);
  }
}

void PlanillaCalculo::Renglon::Leer(size_t k) const {
  using R = RegPlanilla;
  porLeer_ &= ~(std::uint32_t{1} << k);
  SeparadorFijo separador(separador_);
  const R& r = registro_;
  auto& c = celdas_;
  auto& x = exactos_;
  auto& m = muestras_;
  // Each field is read in place.
  R::Lugar lugar;
  const R::Campo campo = kCampoDeCelda[k];
  // A number of two decimals at most is held as its amount; a wider one is shown as
  // `propia` writes it; a text that is no number stays as it is.
  auto numero = [&](const auto& propia) {
    const QStringView texto = r.VistaRecortada(campo, lugar);
    const std::optional<Currency> valor = ImporteDeNumero(texto);
    if (!valor) {
      x[k] = Exacta::Corta(texto);
    } else if (DeDosDecimales(*valor)) {
      x[k] = Exacta::Monto(*valor);
    } else {
      c[k] = propia(texto, *valor);
      m[k] = Muestra::Propia;
      x[k] = Exacta::Corta(texto);
    }
  };
  switch (k) {
    case ColPeriodoCalculo:
      x[k] = Exacta(PeriodoDeCalculo(r.Vista(campo, lugar)));
      return;
    case ColCosto: case ColCaVc: case ColDepEjercicio: case ColDepAjustada: case ColDepAcumulada:
    case ColDifDepAjustada: {
      // An amount shown as Formato of its value: two decimals at most are held as
      // their number.
      const QStringView texto = r.VistaRecortada(campo, lugar);
      const std::optional<Currency> valor = ImporteDeNumero(texto);
      if (valor && !DeDosDecimales(*valor)) {
        c[k] = Formato(*valor);
        m[k] = Muestra::Propia;
        x[k] = Exacta::Corta(texto);
      } else {
        x[k] = Exacta::Monto(valor ? *valor : Importe(texto));
      }
      return;
    }
    case ColValorRecupero: case ColValorRecuperoOriginal:
      // Shown with two decimals from its text: one of two decimals at most is that
      // text rounded, which is its number's Formato (the field holds fifteen
      // characters, so the text never has more digits than that rounding reads).
      numero([](QStringView texto, Currency) { return FormatoDeTexto(texto); });
      return;
    case ColPorcentaje:
      // A rate of two decimals at most shows as an amount does.
      numero([](QStringView, Currency valor) { return ComoTasa(valor); });
      return;
    case ColCoeficiente:
      x[k] = Exacta::Corta(r.VistaRecortada(campo, lugar));
      m[k] = Muestra::Coeficiente;
      return;
    default:
      x[k] = Exacta::Corta(r.VistaRecortada(campo, lugar));
      return;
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
  size_t desde = 0, hasta = numeros.size();
  while (desde < hasta) {
    const size_t medio = desde + (hasta - desde) / 2;
    if (numeros[medio] < planilla)
      desde = medio + 1;
    else
      hasta = medio;
  }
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
  for (RegPlanilla* r : registros) {
    if (!p.Paso([&] {
          AgregarFila(*r);
          if (NumeroDeCelda(CantidadFilas() - 1, ColGrabado) == -1) ultimaGrabada = CantidadFilas() - 1;
          ultimo = r;
        }))
      break;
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
    size_t desde = 0, hasta = hojas.size();
    while (desde < hasta) {
      const size_t medio = desde + (hasta - desde) / 2;
      if (hojas[medio] < pedida)
        desde = medio + 1;
      else
        hasta = medio;
    }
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

bool PlanillaCalculo::RecalcularAlCargar(int ultimaGrabada) {
  if (filas_.empty() || NumeroDeCelda(CantidadFilas() - 1, ColGrabado) != 0) return false;
  int fila = ultimaGrabada;
  int columna = ColCoeficiente;
  return Recalcular(fila, columna);
}

bool PlanillaCalculo::RecalculaPlanilla(int& fila, int& columna) {
  SeparadorFijo separador;
  if (!Recalcular(fila, columna)) return false;
  Grabar_Pagina(Encabezado().lblPagina);
  return true;
}

bool PlanillaCalculo::Recalcular(int& fila, int& columna) {
  const int desde = std::max(fila, 0);
  if (columna == ColCaVc) {
    for (int r = desde; r < CantidadFilas(); ++r) {
      if (FilaAbierta(r) && Valor(r, ColCosto) == Currency()) {
        MsgBox(MensajeCostoCero(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
        return false;
      }
    }
  }
  for (int r = desde; r < CantidadFilas(); ++r) {
    if (!FilaAbierta(r)) continue;
    if (columna == ColCoeficiente)
      RecalcularDesdeCoeficientes(r);
    else if (columna == ColCaVc)
      RecalcularDesdeCostoAjustado(r);
  }
  for (int r = 0; r < CantidadFilas(); ++r)
    if (FilaAbierta(r)) Acumular(r);
  return true;
}

PlanillaCalculo::Base PlanillaCalculo::BaseDeFila(int r) const {
  if (r == 0) return {Inicial(0, ColCosto), Inicial(0, ColValorRecuperoOriginal)};
  return {Valor(r - 1, ColCaVc), Inicial(r - 1, ColValorRecupero)};
}

// Every figure comes from the values the file holds, never from the rounded text a
// cell shows: a rate of 0.8333 % is not taken as 0.83 %.
void PlanillaCalculo::RecalcularDesdeCoeficientes(int r) {
  const Base base = BaseDeFila(r);
  const Currency coeficiente = Valor(r, ColCoeficiente);
  Currency ajustado = Producto(coeficiente, base.costoInicial);
  // A cost the user typed gave the coefficient; the reload keeps it as typed
  // instead of working it out again from the rounded coefficient.
  const Renglon& fila = filas_[static_cast<size_t>(r)];
  LugarFormato lugar;
  if (fila.exacto(ColCaVc).EsNumero() && Valor(r, ColCaVc) != ajustado &&
      DaElCoeficiente(Valor(r, ColCaVc), coeficiente, Decimales(fila.exacto(ColCoeficiente).Vista(lugar)),
                      base.costoInicial))
    ajustado = Redondear(Valor(r, ColCaVc));
  Poner(r, ColCosto, base.costoInicial);
  Poner(r, ColValorRecupero, Producto(base.recupero, coeficiente));
  Poner(r, ColCaVc, ajustado);
  if (NumeroDeCelda(r, ColTopeado) != 0) return;  // a capped row keeps its cut
  Poner(r, ColDepEjercicio, Producto(Valor(r, ColPorcentaje), ajustado - Valor(r, ColValorRecupero), 100));
}

void PlanillaCalculo::RecalcularDesdeCostoAjustado(int r) {
  const Base base = BaseDeFila(r);
  const Currency ajustado = Valor(r, ColCaVc);
  // Kept to four decimals, so that the typed cost comes back from it.
  const Currency coeficiente = ajustado / Valor(r, ColCosto);
  Poner(r, ColCoeficiente, coeficiente);
  Poner(r, ColValorRecupero, Producto(base.recupero, Valor(r, ColCoeficiente)));
  // The depreciable base is the new cost less the recovery value restated with it,
  // as a reload of the page works it out: the figure shown is the one posted.
  Poner(r, ColDepEjercicio, Producto(Valor(r, ColPorcentaje), ajustado - Valor(r, ColValorRecupero), 100));
}

void PlanillaCalculo::Acumular(int r) {
  if (r > 0) {
    const Currency anterior = Valor(r - 1, ColDepAcumulada);
    Poner(r, ColDepAjustada, Producto(anterior, Valor(r, ColCoeficiente)));
    Poner(r, ColDifDepAjustada, Valor(r, ColDepAjustada) - anterior);
  }
  Poner(r, ColDepAcumulada, Valor(r, ColDepEjercicio) + Valor(r, ColDepAjustada));
  if (NumeroDeCelda(r, ColBlanqueado) == -1) {
    Poner(r, ColDepEjercicio, Currency());
    Poner(r, ColPorcentaje, Currency());
  }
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
  for (const CampoDeColumna& e : kEscritura) f.exacto(static_cast<size_t>(e.columna)).Escribir(r, e.campo);
  return true;
}

bool PlanillaCalculo::CambiarCostoAjustado(int fila, const QString& texto) {
  if (fila < 0 || fila >= CantidadFilas()) return false;
  if (Valor(fila, ColCosto) == Currency()) {
    MsgBox(MensajeCostoCero(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  SetCelda(fila, ColCaVc, ComoNumero(texto));
  int columna = ColCaVc;
  return RecalculaPlanilla(fila, columna);
}

void PlanillaCalculo::VerificaDepreciaciones() {
  SeparadorFijo separador;
  Procedimiento p(QStringLiteral("Blanqueando"));
  ArchivoPlanilla archivo;
  // The file read once; a rewritten record goes to the file and to this copy.
  std::vector<RegPlanilla> registros;
  qint64 cantidad = 0;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] {
    registros = archivo.LeerTodos();
    cantidad = static_cast<qint64>(registros.size());
  });
  auto escribir = [&](qint64 registro, const RegPlanilla& r) {
    archivo.Escribir(registro, r);
    registros[static_cast<size_t>(registro - 1)] = r;
  };
  for (qint64 registro = 1; registro <= cantidad && !p.Abandonado();) {
    qint64 siguiente = registro + 1;
    p.Paso([&] {
      RegPlanilla r = registros[static_cast<size_t>(registro - 1)];
      // A row without an ordinal (the one row of an asset written off with nothing
      // stored) is never computed by its page: its blank cost would be "capped" to
      // a negative depreciation of the whole recovery value.
      if (r.NumeroDe(RegPlanilla::PeriodosTranscurridos) <= 0) return;
      const double planilla = HojaDe(r);
      const Currency ajustado = r.ImporteDe(RegPlanilla::CA_VC);
      const Currency recupero = r.ImporteDe(RegPlanilla::Valor_Recupero);
      const Currency acumulada = Redondear(r.ImporteDe(RegPlanilla::DEP_ACUMULADA));
      const Currency depreciable = Redondear(ajustado) - Redondear(recupero);
      if (acumulada > depreciable) {
        // A stored row past the limit still stops the rows after it, but keeps its
        // own figures: the posting would otherwise rewrite history without an entry.
        if (EsAbierta(r.Texto(RegPlanilla::Grabado))) {
          r.Asignar(RegPlanilla::DEP_EJERCICIO,
                    Texto(ajustado - recupero - Importe(r.Texto(RegPlanilla::DEP_AJUSTADA))));
          r.Asignar(RegPlanilla::Topeado, QStringLiteral("-1"));
          r.PonerFinDeLinea();
          escribir(registro, r);
        }
        siguiente = BlanquearSiguientes(registros, escribir, registro, planilla);
      } else if (acumulada == depreciable && acumulada > Currency()) {
        BlanquearSiguientes(registros, escribir, registro, planilla);
      }
    });
    registro = siguiente;
  }
  p.Paso([&] { archivo.Cerrar(); });
}

qint64 PlanillaCalculo::BlanquearSiguientes(const std::vector<RegPlanilla>& registros,
                                           const std::function<void(qint64, const RegPlanilla&)>& escribir,
                                           qint64 registro, double planilla) {
  const auto cantidad = static_cast<qint64>(registros.size());
  for (qint64 n = registro + 1; n <= cantidad; ++n) {
    RegPlanilla vecino = registros[static_cast<size_t>(n - 1)];
    if (HojaDe(vecino) > planilla) return n;
    if (!EsAbierta(vecino.Texto(RegPlanilla::Grabado))) continue;
    vecino.Asignar(RegPlanilla::DEP_EJERCICIO, Formato(Currency()));
    vecino.Asignar(RegPlanilla::PORCENTAJE_DEP, Formato(Currency()));
    vecino.Asignar(RegPlanilla::Blanqueado, QStringLiteral("-1"));
    vecino.PonerFinDeLinea();
    escribir(n, vecino);
  }
  return cantidad + 1;
}
