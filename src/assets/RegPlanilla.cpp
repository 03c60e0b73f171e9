/*
 * Turns the fixed-width bytes of a sheet row into text and numbers and back, with one table of
 * offsets and widths steering every access. Reads go from the table to the field's bytes, are
 * trimmed if asked, and are decoded from Windows-1252 into a new string or the caller's buffer.
 * Writes fill the field from its first byte, cut at its width and blank the rest, so neighbouring
 * fields keep their place. All of them share one byte array, which may be borrowed from a larger
 * buffer until the first write makes Qt copy it.
 */
#include "assets/RegPlanilla.h"

#include "assets/NumerosPlanilla.h"
#include "platform/util/Runtime.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// What Windows-1252 puts in 0x80..0x9F; 0 marks the five bytes it leaves undefined.
constexpr char16_t kAnsi80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Order matters: controls become blanks first, then ASCII and 0xA0..0xFF keep their value, and
// only the rest is searched for in the table. The euro sign, 0x20AC, is found at index 0 and gives
// 0x80; U+201C, at index 19, gives 0x93.
char AnsiDe(char32_t c) {
  if (c < 0x20 || c == 0x7F) return ' ';
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kAnsi80[i] != 0 && kAnsi80[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

namespace {

// Every field read or written goes through this table: a constant of its own, not
// a local static behind a guard checked at every field.
constexpr std::array<RegPlanilla::DefinicionCampo, RegPlanilla::CantidadCampos> kCampos = {{
      {"NroPlanilla", 0, 6},
      {"PeriodosTranscurridos", 6, 4},
      {"Codigo", 10, 9},
      {"ID", 19, 9},
      {"Cuenta_Contable", 28, 15},
      {"Cuenta_Ejercicio", 43, 15},
      {"Cuenta_Acumulada", 58, 15},
      {"Cant_Meses", 73, 4},
      {"Ejercicio", 77, 9},
      {"Periodo", 86, 9},
      {"Fecha_Compra", 95, 10},
      {"FECHA_CIERRE", 105, 10},
      {"COSTO", 115, 15},
      {"Importe", 130, 15},
      {"Vida_Util", 145, 6},
      {"COEFICIENTE", 151, 6},
      {"CA_VC", 157, 15},
      {"Valor_Recupero", 172, 15},
      {"Valor_RecuperoOriginal", 187, 15},
      {"PORCENTAJE_DEP", 202, 6},
      {"DEP_EJERCICIO", 208, 15},
      {"DEP_AJUSTADA", 223, 15},
      {"DEP_ACUMULADA", 238, 15},
      {"DIF_DEP_AJUSTADA", 253, 15},
      {"Grabado", 268, 2},
      {"DadoDeBaja", 270, 2},
      {"Topeado", 272, 2},
      {"Blanqueado", 274, 2},
      {"IDCONTROL", 276, 15},
      {"Fecha_Baja", 291, 12},
      {"FinDeLinea", 303, 2},
  }};

}  // namespace

// Fields are looked up by their enum value, so the rows must stay in the order of Campo. Each
// offset is the previous offset plus its width, and the last, 303 + 2, ends exactly at Largo.
const std::array<RegPlanilla::DefinicionCampo, RegPlanilla::CantidadCampos>& RegPlanilla::Campos() { return kCampos; }

RegPlanilla::RegPlanilla() : bytes_(Largo, ' ') { PonerFinDeLinea(); }

// Bytes past Largo are dropped. A short buffer gets blanks where its line end would be too, until
// PonerFinDeLinea is called.
RegPlanilla RegPlanilla::DesdeBytes(QByteArrayView bytes) {
  if (bytes.size() >= Largo) return RegPlanilla(QByteArray(bytes.data(), Largo));
  QByteArray llenos(Largo, ' ');
  std::copy(bytes.begin(), bytes.end(), llenos.begin());
  return RegPlanilla(std::move(llenos));
}

// The array only points at the caller's bytes, and copies of the record point there as well, so
// those bytes must outlive them all. A short buffer cannot be padded in place and is copied
// instead.
RegPlanilla RegPlanilla::Sobre(QByteArrayView bytes) {
  if (bytes.size() < Largo) return DesdeBytes(bytes);
  return RegPlanilla(QByteArray::fromRawData(bytes.data(), Largo));
}

namespace {

// The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed. An
// undefined byte such as 0x81 decodes to the code point of the same value.
QChar DesdeAnsi(char b) {
  const auto u = static_cast<unsigned char>(b);
  const char16_t alto = (u >= 0x80 && u < 0xA0) ? kAnsi80[u - 0x80] : 0;
  return QChar(alto != 0 ? alto : char16_t(u));
}

QString Decodificar(const char* bytes, qsizetype largo) {
  QString out(largo, Qt::Uninitialized);
  QChar* destino = out.data();
  for (qsizetype i = 0; i < largo; ++i) destino[i] = DesdeAnsi(bytes[i]);
  return out;
}

// The length is not checked against the buffer: Lugar holds 15 characters, the widest field in the
// table, and must grow if a wider one is added. The view lasts only until the buffer is reused or
// goes away.
QStringView Decodificar(const char* bytes, qsizetype largo, RegPlanilla::Lugar& lugar) {
  for (qsizetype i = 0; i < largo; ++i) lugar[static_cast<size_t>(i)] = DesdeAnsi(bytes[i]).unicode();
  return QStringView(lugar.data(), largo);
}

// The field's bytes without surrounding blanks. A blank is the byte 0x20 and
// nothing else decodes to one, so the bytes are trimmed before they are decoded.
std::pair<const char*, qsizetype> SinBlancos(const char* p, int ancho) {
  // Blanks inside the text stay: " 12 3 " in six bytes gives start 1, end 5 and length 4. An
  // all-blank field gives length 0.
  int desde = 0, hasta = ancho;
  while (desde < hasta && p[desde] == ' ') ++desde;
  while (hasta > desde && p[hasta - 1] == ' ') --hasta;
  return {p + desde, hasta - desde};
}

}  // namespace

QString RegPlanilla::Texto(Campo campo) const {
  const DefinicionCampo& d = kCampos[campo];
  return Decodificar(bytes_.constData() + d.desde, d.ancho);
}

QString RegPlanilla::Recortado(Campo campo) const {
  const DefinicionCampo& d = kCampos[campo];
  const auto [p, largo] = SinBlancos(bytes_.constData() + d.desde, d.ancho);
  return Decodificar(p, largo);
}

QStringView RegPlanilla::Vista(Campo campo, Lugar& lugar) const {
  const DefinicionCampo& d = kCampos[campo];
  return Decodificar(bytes_.constData() + d.desde, d.ancho, lugar);
}

QStringView RegPlanilla::VistaRecortada(Campo campo, Lugar& lugar) const {
  const DefinicionCampo& d = kCampos[campo];
  const auto [p, largo] = SinBlancos(bytes_.constData() + d.desde, d.ancho);
  return Decodificar(p, largo, lugar);
}

double RegPlanilla::NumeroDe(Campo campo) const {
  Lugar lugar;
  return NumerosPlanilla::NumeroInicial(Vista(campo, lugar));
}

Currency RegPlanilla::ImporteDe(Campo campo) const {
  Lugar lugar;
  return NumerosPlanilla::Importe(Vista(campo, lugar));
}

void RegPlanilla::Asignar(Campo campo, QStringView texto) {
  const DefinicionCampo& d = kCampos[campo];
  char* destino = bytes_.data() + d.desde;
  int escritos = 0;
  qsizetype i = 0;
  // Printable ASCII, which is nearly every text a sheet holds, is its own byte.
  const char16_t* letras = texto.utf16();
  for (; i < texto.size() && escritos < d.ancho; ++i) {
    const char16_t c = letras[i];
    if (c < 0x20 || c >= 0x7F) break;
    destino[escritos++] = static_cast<char>(c);
  }
  // Carries on from the first character the fast loop refused. From here the two counters can
  // part: a surrogate pair advances i by two but fills one byte, with "?".
  for (; i < texto.size() && escritos < d.ancho; ++i) {
    char32_t c = texto[i].unicode();
    // A pair of surrogates is one character; a lone one is no character at all.
    if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(texto[i], texto[i + 1]), ++i;
    else if (QChar::isSurrogate(c))
      c = 0xFFFD;
    destino[escritos++] = AnsiDe(c);
  }
  std::fill(destino + escritos, destino + d.ancho, ' ');
}

// Only the bytes that could fit are checked, since if they are all ASCII they fill the field and
// the rest is cut anyway. Otherwise the whole text is decoded, because cutting by bytes could
// split a character: "ñ" takes two bytes in UTF-8 but one in the field.
void RegPlanilla::AsignarUtf8(Campo campo, QByteArrayView utf8) {
  const DefinicionCampo& d = kCampos[campo];
  const qsizetype largo = std::min<qsizetype>(utf8.size(), d.ancho);
  for (qsizetype i = 0; i < largo; ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c >= 0x7F) {
      Asignar(campo, QString::fromUtf8(utf8));
      return;
    }
  }
  AsignarAscii(campo, utf8);
}

// The bytes are stored unchecked, so a control character would reach the record as it is. An empty
// view blanks the field.
void RegPlanilla::AsignarAscii(Campo campo, QByteArrayView ascii) {
  const DefinicionCampo& d = kCampos[campo];
  const qsizetype largo = std::min<qsizetype>(ascii.size(), d.ancho);
  char* destino = bytes_.data() + d.desde;
  std::copy_n(ascii.data(), largo, destino);
  std::fill(destino + largo, destino + d.ancho, ' ');
}

void RegPlanilla::AsignarNumero(Campo campo, long long numero) {
  const DefinicionCampo& d = kCampos[campo];
  // The longest value, the lowest long long, takes 20 characters with its sign, so the conversion
  // always fits. A number wider than its field keeps its leading digits.
  char digitos[24];
  const char* fin = std::to_chars(digitos, digitos + sizeof digitos, numero).ptr;
  const int largo = std::min(static_cast<int>(fin - digitos), d.ancho);
  char* destino = bytes_.data() + d.desde;
  std::copy_n(digitos, largo, destino);
  std::fill(destino + largo, destino + d.ancho, ' ');
}

void RegPlanilla::Copiar(Campo campo, const RegPlanilla& otro) {
  const DefinicionCampo& d = kCampos[campo];
  std::copy_n(otro.bytes_.constData() + d.desde, d.ancho, bytes_.data() + d.desde);
}

void RegPlanilla::CopiarTodo(const RegPlanilla& otro) {
  // Equal pointers mean both records already share the same bytes, or are the same record; going
  // on would only force a needless copy of the buffer.
  if (bytes_.constData() == otro.bytes_.constData()) return;
  std::copy_n(otro.bytes_.constData(), Largo, bytes_.data());
}

// Written directly because Asignar would turn both control characters into blanks.
void RegPlanilla::PonerFinDeLinea() {
  const DefinicionCampo& d = kCampos[FinDeLinea];
  bytes_[d.desde] = '\r';
  bytes_[d.desde + 1] = '\n';
}

QByteArray RegPlanilla::CodificarAnsi(const QString& texto) {
  QByteArray out;
  // Going through UCS-4 makes a surrogate pair one element, hence one byte. Nothing is cut or
  // padded here, but line breaks become blanks as in a field.
  const QList<uint> ucs4 = texto.toUcs4();
  out.reserve(ucs4.size());
  for (uint c : ucs4) out.append(AnsiDe(static_cast<char32_t>(c)));
  return out;
}

QString RegPlanilla::DecodificarAnsi(const QByteArray& bytes) { return Decodificar(bytes.constData(), bytes.size()); }
