/*
 * Turns a Registro into a compact text and back, and cuts that text into prefixed pieces that fit
 * given widths. Writing always gives version 4: a head, a digest of the account set, a bit stream
 * in base64url, optional counters after "~", then "." and a digest of all that precedes it. For
 * reading, Unir joins the pieces and DeTexto picks the reader by the first character, accepting
 * versions 4, 3 and 2. The bit stream carries no field marks, so writer and reader must keep the
 * same order and widths. Failures come back as an empty text or no value.
 */
#include "velmar/projection/RegistroProyeccion.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace DerechosProyeccion {

namespace {

// Version 3 and version 4 texts both go under this prefix; the version is told by the first
// character after it.
const QString kPrefijo = QStringLiteral("#P3:");
const QString kPrefijoAnterior = QStringLiteral("#PROY2:");
const QString kMarcaAnterior = QStringLiteral("#DERECHOS:");
// A version 2 record's own end: one cut anywhere lacks it.
const QChar kFin = QLatin1Char('.');
// In hex digits: eight make the 32 bits that the bit stream gives each print.
constexpr int kLargoHuella = 8;
// The low bits of an account's place kept whole.
constexpr int kBitsRice = 9;
constexpr int kMaximo = 65535;
// Where a current record's counters begin: no base64url character.
const QChar kContadores = QLatin1Char('~');

// Bits written and read most significant first.
class Bits {
 public:
  Bits() = default;
  explicit Bits(QByteArray bytes) : bytes_(std::move(bytes)) {}
  // Bits of the value above the given width are dropped silently, so ranges have to be checked
  // before the call. Poner(5, 3) writes 1, 0, 1.
  void Poner(quint64 valor, int cuantos) {
    for (int i = cuantos - 1; i >= 0; --i) Uno((valor >> i) & 1U);
  }
  void Uno(bool bit) {
    // Each new byte starts as zero, which makes the unused tail of the last one zero, as Agotado
    // demands on reading.
    if (largo_ % 8 == 0) bytes_.append('\0');
    if (bit) bytes_[largo_ / 8] = static_cast<char>(static_cast<unsigned char>(bytes_[largo_ / 8]) | (0x80U >> (largo_ % 8)));
    ++largo_;
  }
  // False once a read ran past the end.
  bool Tomar(int cuantos, quint64& valor) {
    valor = 0;
    for (int i = 0; i < cuantos; ++i) {
      bool bit = false;
      if (!Leer(bit)) return false;
      valor = (valor << 1) | (bit ? 1U : 0U);
    }
    return true;
  }
  bool Leer(bool& bit) {
    if (leido_ >= bytes_.size() * 8) return false;
    bit = (static_cast<unsigned char>(bytes_[leido_ / 8]) >> (7 - leido_ % 8)) & 1U;
    ++leido_;
    return true;
  }
  // What is left unread is only the padding of the last byte, all zeros.
  bool Agotado() const {
    // Eight or more bits left would be a whole byte that the writer never adds as padding.
    if (bytes_.size() * 8 - leido_ >= 8) return false;
    for (qsizetype i = leido_; i < bytes_.size() * 8; ++i)
      if ((static_cast<unsigned char>(bytes_[i / 8]) >> (7 - i % 8)) & 1U) return false;
    return true;
  }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  // Writing and reading positions are separate, and the constructor from bytes leaves this one at
  // 0. An object is therefore either filled from empty or read from given bytes, not both.
  qsizetype largo_ = 0;
  qsizetype leido_ = 0;
};

// This alphabet has neither "." nor "~", which leaves both free as the end mark and the counters
// mark.
QByteArray::Base64Options Base64() {
  return QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

// Capitals are refused, since toHex writes lower case.
bool EsHex(const QString& t, int largo) {
  if (t.size() != largo) return false;
  return std::all_of(t.begin(), t.end(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
  });
}

// Version 4's head: the version, the salt, the saver and a check of them, so that an
// unreadable record still tells who saved it.
QString Cabeza(const QString& sal, const QString& dueno) {
  // One character of version, 8 of salt, 12 of saver and 4 of check make the 25 that CabezaDeTexto
  // and DeTextoV34 count on.
  const QString cabeza = QStringLiteral("4") + sal + dueno;
  return cabeza + Digerir(QString(), QStringLiteral("H"), cabeza, 4);
}

QString TextoV4(const Registro& r) {
  // Counts are kept in 16 bits: more than that is no record that fits any table.
  if (r.cuentas.size() > kMaximo || (r.tecleadas && r.tecleadas->size() > kMaximo)) return QString();
  // Accounts in the order of their places; those of equal place kept in the order
  // given, which the save makes that of their codes.
  QList<const Cuenta*> orden;
  for (const Cuenta& c : r.cuentas) orden << &c;
  std::stable_sort(orden.begin(), orden.end(),
                   [](const Cuenta* a, const Cuenta* b) { return a->id.toULongLong() < b->id.toULongLong(); });
  Bits b;
  b.Poner(static_cast<quint64>(orden.size()), 16);
  quint64 anterior = 0;
  for (const Cuenta* c : orden) {
    const quint64 lugar = c->id.toULongLong();
    // The sort keeps this unsigned difference from wrapping. Each gap is written as its multiples
    // of 512 in ones, a closing zero, and the remainder in 9 bits. Places 700 and 1800 give gaps
    // 700 and 1100: one 1, a 0 and 188, then two 1s, a 0 and 76.
    const quint64 d = lugar - anterior;
    anterior = lugar;
    for (quint64 q = d >> kBitsRice; q > 0; --q) b.Uno(true);
    b.Uno(false);
    b.Poner(d & ((1U << kBitsRice) - 1), kBitsRice);
  }
  // Any state other than N or P is written as 0 and comes back as F.
  for (const Cuenta* c : orden) b.Poner(c->estado == 'N' ? 1 : c->estado == 'P' ? 2 : 0, 2);
  QList<int> principales;
  for (int i = 0; i < orden.size(); ++i)
    if (orden[i]->principal) principales << i;
  b.Poner(static_cast<quint64>(principales.size()), 16);
  // These are positions in the sorted order, which is also the order in which the reader rebuilds
  // the accounts, not positions in r.cuentas as given.
  for (int i : principales) b.Poner(static_cast<quint64>(i), 16);
  QList<int> tecleadas = r.tecleadas ? r.tecleadas->values() : QList<int>();
  // The set has no fixed order of its own; sorting makes equal records give equal texts.
  std::sort(tecleadas.begin(), tecleadas.end());
  b.Poner(static_cast<quint64>(tecleadas.size()), 16);
  for (int f : tecleadas) b.Poner(static_cast<quint64>(f), 16);
  // Only P accounts have a print in the stream, so the states must be written before this for the
  // reader to know whose prints follow.
  for (const Cuenta* c : orden)
    if (c->estado == 'P') b.Poner(c->huella.toULongLong(nullptr, 16), 32);
  QString cuerpo = Cabeza(r.sal, r.dueno) + r.conjunto + QString::fromLatin1(b.Bytes().toBase64(Base64()));
  if (r.contadores) {
    // Each type is written once in a small table, and every counter then refers to it by an index
    // of 8 bits.
    QStringList tipos;
    for (const Contador& k : *r.contadores)
      if (!tipos.contains(k.tipo)) tipos << k.tipo;
    if (r.contadores->size() > kMaximo || tipos.size() > 0xFF) return QString();
    Bits c;
    c.Poner(static_cast<quint64>(tipos.size()), 8);
    for (const QString& t : tipos) {
      const QByteArray l = t.toLatin1();
      // toLatin1 replaces what it cannot hold, so converting back and comparing finds a type that
      // would be changed by the trip.
      if (t.size() > 4 || QString::fromLatin1(l) != t) return QString();
      c.Poner(static_cast<quint64>(l.size()), 3);
      for (char ch : l) c.Poner(static_cast<unsigned char>(ch), 8);
    }
    c.Poner(static_cast<quint64>(r.contadores->size()), 16);
    for (const Contador& k : *r.contadores) {
      // Values outside their field would be cut by Poner without notice, so the whole record is
      // given up with an empty text.
      if (k.periodo < 0 || k.periodo > 0xFFFF || k.mes < 0 || k.mes > 0xFF || k.maximo < 0 || k.maximo > 0xFFFFFFFFLL)
        return QString();
      c.Poner(static_cast<quint64>(k.periodo), 16);
      c.Poner(static_cast<quint64>(k.mes), 8);
      c.Poner(static_cast<quint64>(tipos.indexOf(k.tipo)), 8);
      c.Poner(static_cast<quint64>(k.maximo), 32);
    }
    cuerpo += kContadores + QString::fromLatin1(c.Bytes().toBase64(Base64()));
  }
  return cuerpo + kFin + Digerir(QString(), QStringLiteral("R"), cuerpo, 8);
}

// A current record's counters, from the base64url text after its mark; nothing when it
// is not whole.
std::optional<QList<Contador>> ContadoresDeTexto(const QString& texto) {
  const auto c = QByteArray::fromBase64Encoding(texto.toLatin1(), Base64() | QByteArray::AbortOnBase64DecodingErrors);
  if (!c) return std::nullopt;
  Bits b(*c);
  quint64 cuantos = 0;
  if (!b.Tomar(8, cuantos)) return std::nullopt;
  QStringList tipos;
  for (quint64 i = 0; i < cuantos; ++i) {
    quint64 largo = 0;
    // Three bits can say up to 7, but the writer never goes past 4 characters.
    if (!b.Tomar(3, largo) || largo > 4) return std::nullopt;
    QByteArray l;
    for (quint64 j = 0; j < largo; ++j) {
      quint64 ch = 0;
      if (!b.Tomar(8, ch)) return std::nullopt;
      l.append(static_cast<char>(ch));
    }
    tipos << QString::fromLatin1(l);
  }
  if (!b.Tomar(16, cuantos)) return std::nullopt;
  QList<Contador> contadores;
  for (quint64 i = 0; i < cuantos; ++i) {
    quint64 periodo = 0, mes = 0, tipo = 0, maximo = 0;
    // The index is checked against the table just read, as tipos.at needs a valid position.
    if (!b.Tomar(16, periodo) || !b.Tomar(8, mes) || !b.Tomar(8, tipo) || tipo >= static_cast<quint64>(tipos.size()) ||
        !b.Tomar(32, maximo))
      return std::nullopt;
    contadores.append({static_cast<int>(periodo), static_cast<int>(mes), tipos.at(static_cast<qsizetype>(tipo)),
                       static_cast<qint64>(maximo)});
  }
  if (!b.Agotado()) return std::nullopt;
  return contadores;
}

std::optional<Registro> DeTextoV34(const QString& texto) {
  const qsizetype fin = texto.lastIndexOf(kFin);
  if (fin < 0) return std::nullopt;
  const QString cuerpo = texto.left(fin);
  // Compared before anything is decoded: a text cut short or altered normally stops here.
  if (texto.mid(fin + 1) != Digerir(QString(), QStringLiteral("R"), cuerpo, 8)) return std::nullopt;
  // Version 4's head carries a check of its own, version 3's none.
  const int version = cuerpo.startsWith(QLatin1Char('4')) ? 4 : 3;
  const int cabeza = version == 4 ? 25 : 21;
  // The 10 characters after the head are the digest made by Conjunto, so the bit stream starts at
  // 35 in version 4 and at 31 in version 3.
  if (cuerpo.size() < cabeza + 10 || !EsHex(cuerpo.mid(1, 8), 8) || !EsHex(cuerpo.mid(9, 12), 12) ||
      !EsHex(cuerpo.mid(cabeza, 10), 10) || (version == 4 && !CabezaDeTexto(cuerpo)))
    return std::nullopt;
  Registro r;
  r.version = version;
  r.sal = cuerpo.mid(1, 8);
  r.dueno = cuerpo.mid(9, 12);
  r.conjunto = cuerpo.mid(cabeza, 10);
  QString bits = cuerpo.mid(cabeza + 10);
  // The journal's counters follow the bits in a current record.
  const qsizetype marca = bits.indexOf(kContadores);
  if (marca >= 0) {
    if (version < 4) return std::nullopt;
    r.contadores = ContadoresDeTexto(bits.mid(marca + 1));
    if (!r.contadores) return std::nullopt;
    bits.truncate(marca);
  }
  const QByteArray b64 = bits.toLatin1();
  const auto decodificado = QByteArray::fromBase64Encoding(b64, Base64() | QByteArray::AbortOnBase64DecodingErrors);
  if (!decodificado) return std::nullopt;
  Bits b(*decodificado);
  quint64 n = 0;
  if (!b.Tomar(16, n)) return std::nullopt;
  quint64 lugar = 0;
  for (quint64 i = 0; i < n; ++i) {
    quint64 q = 0;
    for (bool bit = true;;) {
      if (!b.Leer(bit)) return std::nullopt;
      if (!bit) break;
      // Ends a senseless run of ones early instead of counting through the rest of the data.
      if (++q > (n << kBitsRice)) return std::nullopt;
    }
    quint64 resto = 0;
    if (!b.Tomar(kBitsRice, resto)) return std::nullopt;
    lugar += (q << kBitsRice) | resto;
    // Same upper bound as Lugar's modulus: with 3 accounts, places run from 0 to 1535.
    if (lugar >= (std::max<quint64>(n, 1) << kBitsRice)) return std::nullopt;
    Cuenta c;
    // Only the place is recoverable, not the account's code. Here the id is a decimal number,
    // whereas version 2 ids are 10 hex digits.
    c.id = QString::number(lugar);
    r.cuentas << c;
  }
  for (Cuenta& c : r.cuentas) {
    quint64 e = 0;
    if (!b.Tomar(2, e) || e > 2) return std::nullopt;
    c.estado = e == 1 ? 'N' : e == 2 ? 'P' : 'F';
  }
  quint64 cuantos = 0;
  if (!b.Tomar(16, cuantos)) return std::nullopt;
  for (quint64 i = 0; i < cuantos; ++i) {
    quint64 k = 0;
    if (!b.Tomar(16, k) || k >= n) return std::nullopt;
    r.cuentas[static_cast<qsizetype>(k)].principal = true;
  }
  if (!b.Tomar(16, cuantos)) return std::nullopt;
  // Set even when no rows follow, so an empty set here differs from a version 2 record, whose
  // tecleadas DeTextoV2 leaves untouched.
  r.tecleadas.emplace();
  for (quint64 i = 0; i < cuantos; ++i) {
    quint64 f = 0;
    if (!b.Tomar(16, f)) return std::nullopt;
    r.tecleadas->insert(static_cast<int>(f));
  }
  for (Cuenta& c : r.cuentas)
    if (c.estado == 'P') {
      quint64 h = 0;
      if (!b.Tomar(32, h)) return std::nullopt;
      // Padding restores leading zeros, so the text can be compared with an 8-digit digest.
      c.huella = QStringLiteral("%1").arg(h, kLargoHuella, 16, QLatin1Char('0'));
    }
  if (!b.Agotado()) return std::nullopt;
  return r;
}

// Reads fields separated by ";": "S" and salt, "U" and saver, then one field per account. This
// form has no digest, so the closing point and the strict pattern are what reveal a damaged text.
std::optional<Registro> DeTextoV2(const QString& texto) {
  if (!texto.endsWith(kFin)) return std::nullopt;
  const QStringList partes = texto.chopped(1).split(QLatin1Char(';'));
  if (partes.size() < 2 || !partes[0].startsWith(QLatin1Char('S')) || !partes[1].startsWith(QLatin1Char('U')))
    return std::nullopt;
  Registro r;
  r.version = 2;
  r.sal = partes[0].mid(1);
  r.dueno = partes[1].mid(1);
  if (!EsHex(r.sal, 8) || !EsHex(r.dueno, 12)) return std::nullopt;
  // A single "*" in place of the accounts yields a record with lista false and no accounts.
  if (partes.size() == 3 && partes[2] == QLatin1String("*")) {
    r.lista = false;
    return r;
  }
  // The parts are id, state with its print if P, an optional "*" for principal, and rows each
  // after a "-". "0123456789P00ab12cd*-4-7" is a principal account in state P with print 00ab12cd
  // and rows 4 and 7.
  static const QRegularExpression cuenta(QStringLiteral("^([0-9a-f]{10})(F|N|P[0-9a-f]{8})(\\*?)((?:-\\d+)*)$"));
  for (const QString& p : partes.mid(2)) {
    const QRegularExpressionMatch m = cuenta.match(p);
    if (!m.hasMatch()) return std::nullopt;
    Cuenta c;
    c.id = m.captured(1);
    c.estado = m.captured(2).at(0).toLatin1();
    if (c.estado == 'P') c.huella = m.captured(2).mid(1);
    c.principal = !m.captured(3).isEmpty();
    for (const QString& f : m.captured(4).split(QLatin1Char('-'), Qt::SkipEmptyParts)) c.filas << f.toInt();
    r.cuentas << c;
  }
  return r;
}

}  // namespace

// The second argument keeps uses apart: the same text digested as "H", "R" or "D" gives unrelated
// results. The result is the first largo hex digits of the SHA-256, so asking for more than 64
// still gives 64.
QString Digerir(const QString& sal, const QString& que, const QString& texto, int largo) {
  return QString::fromLatin1(
      QCryptographicHash::hash((sal + QLatin1Char('|') + que + QLatin1Char('|') + texto).toUtf8(),
                               QCryptographicHash::Sha256)
          .toHex()
          .left(largo));
}

// Case and outer blanks do not change the place, and two codes may share one. Spreading n accounts
// over n * 512 places makes the average gap about 512, which keeps the runs of ones in TextoV4
// short. An n above the record's number of accounts can give places that DeTextoV34 refuses.
quint64 Lugar(const QString& sal, const QString& codigo, int n) {
  const QByteArray h = QCryptographicHash::hash((sal + QStringLiteral("|L|") + codigo.trimmed().toUpper()).toUtf8(),
                                                QCryptographicHash::Sha256);
  // Reading the first 8 bytes as big-endian gives the same place on every processor; n below 1
  // counts as 1, which avoids a modulus of zero.
  return qFromBigEndian<quint64>(h.constData()) % (static_cast<quint64>(std::max(n, 1)) << kBitsRice);
}

QString Conjunto(const QString& sal, QStringList claves) {
  for (QString& c : claves) c = c.trimmed().toUpper();
  std::sort(claves.begin(), claves.end());
  // unique drops only neighbouring repeats, so it depends on the sort before it. "b", "A " and "a"
  // end as "A" and "B", whatever their order.
  claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
  return Digerir(sal, QStringLiteral("D"), claves.join(QLatin1Char('\n')), 10);
}

QString Texto(const Registro& r) { return TextoV4(r); }

std::optional<Registro> DeTexto(const QString& texto) {
  if (texto.startsWith(QLatin1Char('4')) || texto.startsWith(QLatin1Char('3'))) return DeTextoV34(texto);
  if (texto.startsWith(QLatin1Char('S'))) return DeTextoV2(texto);
  return std::nullopt;
}

// Needs just the first 25 characters, so it still answers when the rest is cut or damaged. Only
// the salt and the saver are filled in the result.
std::optional<Registro> CabezaDeTexto(const QString& texto) {
  if (!texto.startsWith(QLatin1Char('4')) || texto.size() < 25) return std::nullopt;
  const QString sal = texto.mid(1, 8);
  const QString dueno = texto.mid(9, 12);
  if (!EsHex(sal, 8) || !EsHex(dueno, 12) || texto.left(25) != Cabeza(sal, dueno)) return std::nullopt;
  Registro r;
  r.sal = sal;
  r.dueno = dueno;
  return r;
}

bool EsTrozo(const QString& texto) {
  const QString t = texto.trimmed();
  return t.startsWith(kPrefijo) || t.startsWith(kPrefijoAnterior);
}

// Prefix plus one character of content: 5 for the current prefix, 8 for the older one.
int AnchoMinimo(const QString& trozo) {
  return static_cast<int>((trozo.trimmed().startsWith(kPrefijoAnterior) ? kPrefijoAnterior : kPrefijo).size()) + 1;
}

std::optional<QStringList> Trozos(const QString& texto, const QList<int>& anchos) {
  // A version 2 text begins with its salt's "S".
  const QString prefijo = texto.startsWith(QLatin1Char('S')) ? kPrefijoAnterior : kPrefijo;
  QStringList trozos;
  qsizetype desde = 0;
  for (int ancho : anchos) {
    if (desde >= texto.size()) break;
    // A width of 30 holds the 4 characters of "#P3:" and 26 of text; widths above 4000 count as
    // 4000.
    const qsizetype cabe = std::min<qsizetype>(ancho, 4000) - prefijo.size();
    if (cabe <= 0) {
      // A width too narrow for any content still takes an empty entry, so that piece i keeps
      // matching width i.
      trozos << QString();
      continue;
    }
    trozos << prefijo + texto.mid(desde, cabe);
    desde += cabe;
  }
  // Text left over after the last width means it does not fit, and no partial list is returned.
  if (desde < texto.size()) return std::nullopt;
  return trozos;
}

// Pieces are joined in the order given, and texts without a known prefix are passed over. Pieces
// of both prefixes together give an empty text, which DeTexto turns into no record.
QString Unir(const QStringList& trozos) {
  QString texto;
  QString prefijo;
  for (const QString& t : trozos) {
    if (!EsTrozo(t)) continue;
    const QString de = t.trimmed().startsWith(kPrefijo) ? kPrefijo : kPrefijoAnterior;
    if (!prefijo.isEmpty() && de != prefijo) return QString();
    prefijo = de;
    texto += t.trimmed().mid(de.size());
  }
  return texto;
}

// This mark is not one of the prefixes EsTrozo knows, so Unir skips such a text and callers have
// to test for it separately.
bool EsMarcaAnterior(const QString& texto) { return texto.trimmed().startsWith(kMarcaAnterior); }

QString PrefijoMarcaAnterior() { return kMarcaAnterior; }

}  // namespace DerechosProyeccion
