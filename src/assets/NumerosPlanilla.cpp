#include "assets/NumerosPlanilla.h"

#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <charconv>
#include <optional>

namespace NumerosPlanilla {

namespace {

const QString kPatron = QStringLiteral("########0.00");

thread_local int tFijos = 0;
thread_local QChar tSeparador;

QChar Separador() { return tFijos > 0 ? tSeparador : vbrt::DecimalSeparator(); }

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool EsSeparador(QChar c) { return c == u'.' || c == Separador(); }

// The text with its decimal mark, point or regional, as the regional separator, so
// that the platform's regional readers take it as the decimal mark and never as
// digit grouping.
QString Regional(QStringView texto) {
  QString t = vbrt::Trim(texto.toString());
  const QChar separador = Separador();
  if (separador != u'.') t.replace(u'.', separador);
  return t;
}

bool EnBlanco(QStringView t) {
  for (QChar c : t)
    if (c != u' ') return false;
  return true;
}

// A number written plainly: blanks, a sign, digits, one decimal mark (the point or
// the regional separator), digits, blanks, with a digit somewhere. The file and the
// cells hold numbers in no other form, so they are read here, digit by digit, to
// the value the platform's regional reader gives; anything else goes to that reader.
struct Llano {
  bool negativo = false;
  QStringView entero;    // the digits before the mark, without leading zeros
  QStringView fraccion;  // the digits after it
};

std::optional<Llano> LeerLlano(QStringView t) {
  qsizetype i = 0, n = t.size();
  while (i < n && t[i] == u' ') ++i;
  while (n > i && t[n - 1] == u' ') --n;
  if (i == n) return std::nullopt;
  Llano l;
  if (t[i] == u'-' || t[i] == u'+') {
    l.negativo = t[i] == u'-';
    ++i;
  }
  const qsizetype inicio = i;
  while (i < n && EsDigito(t[i])) ++i;
  bool hayDigitos = i > inicio;
  qsizetype primero = inicio;
  while (primero < i && t[primero] == u'0') ++primero;
  l.entero = t.sliced(primero, i - primero);
  if (i < n) {
    if (!EsSeparador(t[i])) return std::nullopt;
    const qsizetype desde = ++i;
    while (i < n && EsDigito(t[i])) ++i;
    l.fraccion = t.sliced(desde, i - desde);
    hayDigitos = hayDigitos || i > desde;
  }
  if (i != n || !hayDigitos) return std::nullopt;
  return l;
}

int Digito(QChar c) { return c.unicode() - u'0'; }

// Four decimals, an exact half to the even digit, as the regional reader rounds.
std::optional<Currency> ImporteLlano(const Llano& l) {
  if (l.entero.size() > 14) return std::nullopt;
  std::int64_t raw = 0;
  for (QChar c : l.entero) raw = raw * 10 + Digito(c);
  for (qsizetype k = 0; k < 4; ++k) raw = raw * 10 + (k < l.fraccion.size() ? Digito(l.fraccion[k]) : 0);
  if (l.fraccion.size() > 4) {
    const int siguiente = Digito(l.fraccion[4]);
    bool resto = false;
    for (qsizetype k = 5; k < l.fraccion.size() && !resto; ++k) resto = l.fraccion[k] != u'0';
    if (siguiente > 5 || (siguiente == 5 && (resto || raw % 2 != 0))) ++raw;
  }
  return Currency::FromRaw(l.negativo ? -raw : raw);
}

// The double nearest to the decimal value, as the regional reader gives it (a zero
// has no sign).
std::optional<double> DobleLlano(const Llano& l) {
  char texto[80];
  if (l.entero.size() + l.fraccion.size() + 3 > qsizetype(sizeof texto)) return std::nullopt;
  char* p = texto;
  if (l.negativo) *p++ = '-';
  if (l.entero.isEmpty()) *p++ = '0';
  for (QChar c : l.entero) *p++ = static_cast<char>(c.unicode());
  if (!l.fraccion.isEmpty()) {
    *p++ = '.';
    for (QChar c : l.fraccion) *p++ = static_cast<char>(c.unicode());
  }
  double valor = 0;
  const auto r = std::from_chars(texto, p, valor);
  if (r.ec != std::errc() || r.ptr != p) return std::nullopt;
  return valor == 0 ? 0.0 : valor;
}

// Writes the digits of a number backwards from `fin`; gives where they begin.
char16_t* Cifras(char16_t* fin, std::uint64_t n) {
  do {
    *--fin = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  return fin;
}

// "########0.00" of a whole number of hundredths, written at the end of `lugar`.
QStringView Centesimos(bool negativo, std::uint64_t centesimos, QChar separador, LugarFormato& lugar) {
  char16_t* fin = lugar.data() + lugar.size();
  char16_t* p = fin;
  const auto resto = static_cast<int>(centesimos % 100);
  *--p = static_cast<char16_t>(u'0' + resto % 10);
  *--p = static_cast<char16_t>(u'0' + resto / 10);
  *--p = separador.unicode();
  p = Cifras(p, centesimos / 100);
  if (negativo && centesimos != 0) *--p = u'-';
  return QStringView(p, fin - p);
}

QString Centesimos(bool negativo, std::uint64_t centesimos) {
  LugarFormato lugar;
  return Centesimos(negativo, centesimos, Separador(), lugar).toString();
}

// Ten-thousandths to hundredths, an exact half away from zero.
std::uint64_t CentesimosDe(Currency valor) {
  const std::int64_t raw = valor.Raw();
  const std::uint64_t magnitud = raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
  return (magnitud + 50) / 100;
}

}  // namespace

Currency Importe(QStringView texto) {
  if (EnBlanco(texto)) return Currency();
  if (const std::optional<Llano> l = LeerLlano(texto))
    if (const std::optional<Currency> c = ImporteLlano(*l)) return *c;
  return Utilidades::TextoAImporte(Regional(texto));
}

double Doble(QStringView texto) {
  if (EnBlanco(texto)) return 0.0;
  if (const std::optional<Llano> l = LeerLlano(texto))
    if (const std::optional<double> d = DobleLlano(*l)) return *d;
  return Utilidades::TextoADoble(Regional(texto));
}

double NumeroInicial(QStringView t) {
  qsizetype inicio = 0;
  while (inicio < t.size() && t[inicio] == u' ') ++inicio;
  qsizetype fin = inicio;
  if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+')) ++fin;
  const qsizetype inicioDigitos = fin;
  while (fin < t.size() && EsDigito(t[fin])) ++fin;
  bool hayDigitos = fin > inicioDigitos;
  if (fin < t.size() && EsSeparador(t[fin])) {
    qsizetype decimales = fin + 1;
    while (decimales < t.size() && EsDigito(t[decimales])) ++decimales;
    if (decimales > fin + 1) {
      hayDigitos = true;
      fin = decimales;
    }
  }
  if (!hayDigitos) return 0.0;
  // A whole number of up to fifteen digits (flags, ordinals, years: most of what is
  // read here) is that very double.
  if (fin - inicioDigitos <= 15 && (fin == t.size() || !EsSeparador(t[fin]))) {
    bool entero = true;
    long long valor = 0;
    for (qsizetype i = inicioDigitos; i < fin && entero; ++i) {
      entero = EsDigito(t[i]);
      valor = valor * 10 + Digito(t[i]);
    }
    if (entero) return valor == 0 ? 0.0 : static_cast<double>(t[inicio] == u'-' ? -valor : valor);
  }
  if (const std::optional<Llano> l = LeerLlano(t.sliced(inicio, fin - inicio)))
    if (const std::optional<double> d = DobleLlano(*l)) return *d;
  return Doble(t.sliced(inicio, fin - inicio));
}

bool EsNumero(QStringView texto) {
  if (EnBlanco(texto)) return false;
  if (LeerLlano(texto)) return true;
  const QString t = Regional(texto);
  return !t.isEmpty() && vbrt::IsNumeric(t);
}

std::optional<Currency> ImporteDeNumero(QStringView texto) {
  if (EnBlanco(texto)) return std::nullopt;
  if (const std::optional<Llano> l = LeerLlano(texto)) {
    if (const std::optional<Currency> c = ImporteLlano(*l)) return c;
    return Utilidades::TextoAImporte(Regional(texto));
  }
  if (!EsNumero(texto)) return std::nullopt;
  return Importe(texto);
}

QString Formato(Currency valor) { return Centesimos(valor.Raw() < 0, CentesimosDe(valor)); }

QStringView Formato(Currency valor, QChar separador, LugarFormato& lugar) {
  return Centesimos(valor.Raw() < 0, CentesimosDe(valor), separador, lugar);
}

QChar SeparadorDecimal() { return Separador(); }

QString Formato(double valor) { return vbrt::Format(valor, kPatron); }

QString FormatoDeTexto(QStringView texto) {
  const std::optional<Llano> l = EnBlanco(texto) ? std::nullopt : LeerLlano(texto);
  // Up to 15 significant digits the double read from the text is written back as
  // that very decimal, so the text itself is rounded: the third decimal decides.
  if (l && l->entero.size() <= 15) {
    // The significant digits: from the first digit that is not 0 to the last one,
    // over the whole and decimal digits read as one run.
    const qsizetype total = l->entero.size() + l->fraccion.size();
    auto digito = [&](qsizetype k) { return k < l->entero.size() ? l->entero[k] : l->fraccion[k - l->entero.size()]; };
    qsizetype primero = 0, ultimo = -1;
    while (primero < total && digito(primero) == u'0') ++primero;
    for (qsizetype k = total - 1; k >= 0 && ultimo < 0; --k)
      if (digito(k) != u'0') ultimo = k;
    if (ultimo < primero || ultimo - primero < 15) {
      std::uint64_t centesimos = 0;
      for (QChar c : l->entero) centesimos = centesimos * 10 + Digito(c);
      for (qsizetype k = 0; k < 2; ++k)
        centesimos = centesimos * 10 + (k < l->fraccion.size() ? Digito(l->fraccion[k]) : 0);
      if (l->fraccion.size() > 2 && Digito(l->fraccion[2]) >= 5) ++centesimos;
      return Centesimos(l->negativo, centesimos);
    }
  }
  return Formato(Doble(texto));
}

QStringView Texto(Currency valor, LugarFormato& lugar) {
  char16_t* fin = lugar.data() + lugar.size();
  char16_t* p = fin;
  const std::int64_t raw = valor.Raw();
  if (raw == 0) {
    *--p = u'0';
    return QStringView(p, fin - p);
  }
  const std::uint64_t magnitud = raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
  auto fraccion = static_cast<int>(magnitud % Currency::Scale);
  if (fraccion != 0) {
    int cifras = 4;
    while (fraccion % 10 == 0) fraccion /= 10, --cifras;
    for (int k = 0; k < cifras; ++k, fraccion /= 10) *--p = static_cast<char16_t>(u'0' + fraccion % 10);
    *--p = Separador().unicode();
  }
  p = Cifras(p, magnitud / Currency::Scale);
  if (raw < 0) *--p = u'-';
  return QStringView(p, fin - p);
}

QString Texto(Currency valor) {
  LugarFormato lugar;
  return Texto(valor, lugar).toString();
}

QString Coeficiente(Currency valor) {
  const std::int64_t raw = valor.Raw();
  const std::uint64_t magnitud = raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
  char16_t texto[32];
  char16_t* fin = texto + 32;
  char16_t* p = fin;
  auto fraccion = static_cast<int>(magnitud % Currency::Scale);
  for (int k = 0; k < 4; ++k, fraccion /= 10) *--p = static_cast<char16_t>(u'0' + fraccion % 10);
  *--p = Separador().unicode();
  p = Cifras(p, magnitud / Currency::Scale);
  if (raw < 0) *--p = u'-';
  return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

QString TextoDeFecha(const QDateTime& fecha) {
  const QDate d = fecha.date();
  const QTime t = fecha.time();
  char16_t texto[19];
  auto dos = [&](int at, int valor) {
    texto[at] = static_cast<char16_t>(u'0' + valor / 10);
    texto[at + 1] = static_cast<char16_t>(u'0' + valor % 10);
  };
  dos(0, d.day());
  texto[2] = u'/';
  dos(3, d.month());
  texto[5] = u'/';
  dos(6, d.year() / 100);
  dos(8, d.year() % 100);
  if (t == QTime(0, 0)) return QString(reinterpret_cast<const QChar*>(texto), 10);
  texto[10] = u' ';
  dos(11, t.hour());
  texto[13] = u':';
  dos(14, t.minute());
  texto[16] = u':';
  dos(17, t.second());
  return QString(reinterpret_cast<const QChar*>(texto), 19);
}

Currency Redondear(Currency valor) { return valor.Round(2); }
double Redondear(double valor) { return vbrt::Round(valor, 2); }

SeparadorFijo::SeparadorFijo() {
  if (tFijos++ == 0) tSeparador = vbrt::DecimalSeparator();
}

SeparadorFijo::SeparadorFijo(QChar separador) : anterior_(tSeparador), restaurar_(true) {
  ++tFijos;
  tSeparador = separador;
}

SeparadorFijo::~SeparadorFijo() {
  --tFijos;
  if (restaurar_) tSeparador = anterior_;
}

}  // namespace NumerosPlanilla
