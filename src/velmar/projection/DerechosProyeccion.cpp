#include "velmar/projection/DerechosProyeccion.h"

#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/GrillaProyeccion.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtEndian>
#include <algorithm>

namespace DerechosProyeccion {

namespace {

const QString kPrefijo = QStringLiteral("#P3:");
const QString kPrefijoAnterior = QStringLiteral("#PROY2:");
const QString kMarcaAnterior = QStringLiteral("#DERECHOS:");
// An earlier record's own end: one cut anywhere lacks it.
const QChar kFin = QLatin1Char('.');
constexpr int kLargoId = 10;
constexpr int kLargoHuella = 8;
// The low bits of an account's place kept whole: a code not recorded lands on a
// recorded place once in 2^kBitsRice.
constexpr int kBitsRice = 9;
constexpr int kMaximo = 65535;

QString Digerir(const QString& sal, const QString& que, const QString& texto, int largo) {
  return QString::fromLatin1(
      QCryptographicHash::hash((sal + QLatin1Char('|') + que + QLatin1Char('|') + texto).toUtf8(),
                               QCryptographicHash::Sha256)
          .toHex()
          .left(largo));
}

QString Clave(const QString& codigo) { return codigo.trimmed().toUpper(); }

QString IdCuenta(const QString& sal, const QString& codigo) {
  return Digerir(sal, QStringLiteral("C"), Clave(codigo), kLargoId);
}

// An account's place in a record of n accounts.
quint64 Lugar(const QString& sal, const QString& codigo, int n) {
  const QByteArray h =
      QCryptographicHash::hash((sal + QStringLiteral("|L|") + Clave(codigo)).toUtf8(), QCryptographicHash::Sha256);
  return qFromBigEndian<quint64>(h.constData()) % (static_cast<quint64>(std::max(n, 1)) << kBitsRice);
}

// How a code is found in a record.
QString IdDe(const Registro& r, const QString& codigo) {
  if (r.version >= 3) return QString::number(Lugar(r.sal, codigo, static_cast<int>(r.cuentas.size())));
  return IdCuenta(r.sal, codigo);
}

// The user as the suite's user table keys him: its name column ignores letter case
// and trailing blanks, and nothing else.
QString ClaveUsuario() {
  QString nombre = gDB().gUsuario;
  while (!nombre.isEmpty() && nombre.back().isSpace()) nombre.chop(1);
  return nombre.toUpper();
}

QString IdUsuario(const QString& sal) { return Digerir(sal, QStringLiteral("U"), ClaveUsuario(), 12); }

QString Conjunto(const QString& sal, QStringList claves) {
  std::sort(claves.begin(), claves.end());
  claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
  return Digerir(sal, QStringLiteral("D"), claves.join(QLatin1Char('\n')), 10);
}

// One row of the definition that names an account: its subgroup's, or a principal one.
struct FilaCuenta {
  QString grupo, subgrupo, cuenta;
  bool principal = false;
};

// Every account of the definition, those the user's chart hides included: what may be
// recorded or tested of them is decided here, nothing of them is shown.
QList<FilaCuenta> CuentasDeLaDefinicion(const QString& codigo) {
  QList<FilaCuenta> filas;
  ado::Recordset rs = gDB().gCnn.Execute(
      QStringLiteral("SELECT LTRIM(RTRIM(NOMBRE_GRUPO)) AS G, LTRIM(RTRIM(NOMBRE_SUBGRUPO)) AS S, "
                     "LTRIM(RTRIM(CUENTA)) AS C, 0 AS PRINCIPAL FROM [MA_VELM-DETALLE] WHERE "
                     "LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(CUENTA)) <> '' UNION ALL SELECT '' AS G, '' AS S, "
                     "LTRIM(RTRIM(CUENTA)) AS C, 1 AS PRINCIPAL FROM MA_VELM_CTAS_PRINCIPALES WHERE "
                     "LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(CUENTA)) <> ''"),
      {Variant(codigo.trimmed()), Variant(codigo.trimmed())});
  for (; !rs.Eof(); rs.MoveNext()) {
    const auto texto = [&](const char* c) {
      const Variant v = rs.Value(QString::fromLatin1(c));
      return v.IsNull() ? QString() : v.ToString().trimmed();
    };
    filas.append({texto("G"), texto("S"), texto("C"), rs.Value(QStringLiteral("PRINCIPAL")).ToLong() != 0});
  }
  return filas;
}

// The definition's accounts once each (the first spelling met), and its principal ones.
struct Cuentas {
  QStringList codigos;
  QSet<QString> principales;  // in capitals
  QSet<QString> subgrupos;    // ClaveSubgrupo
};
Cuentas LasDeLaDefinicion(const QString& codigo) {
  Cuentas c;
  QSet<QString> vistas;
  for (const FilaCuenta& f : CuentasDeLaDefinicion(codigo)) {
    if (!vistas.contains(Clave(f.cuenta))) {
      vistas.insert(Clave(f.cuenta));
      c.codigos << f.cuenta;
    }
    if (f.principal) c.principales.insert(Clave(f.cuenta));
    else c.subgrupos.insert(ClaveSubgrupo(f.grupo, f.subgrupo));
  }
  return c;
}

// The grid's subgroup rows by their group's and their own label.
QHash<QString, int> FilasDeSubgrupos(const QTableWidget* g) {
  QHash<QString, int> filas;
  for (const GrillaProyeccion::FilaSubgrupo& s : GrillaProyeccion::Subgrupos(g))
    filas.insert(ClaveSubgrupo(s.grupo, s.subgrupo), s.fila);
  return filas;
}

// The journal lines that count for an account of the definition: those of its months,
// and the opening entries its first month's fiscal year holds. Two parts, each served
// by an index of its own: the months by the date (every account's lines come, told
// apart as they come), the opening entries outside them by the account.
struct Parte {
  QString condicion;
  QList<Variant> valores;
  bool porCuenta = false;
};
QList<Parte> MesesDeLaDefinicion(const QString& codigo) {
  const std::optional<CuentasOcultas::LineasQueCuentan> regla = LineasQueCuentan(codigo);
  if (!regla) return {};
  const Variant inicio(regla->desde);
  const Variant fin(regla->hasta);
  return {Parte{QStringLiteral(" AND TODAS.FECHA >= ? AND TODAS.FECHA < ?"), {inicio, fin}, false},
          Parte{QStringLiteral(" AND TODAS.PERIODO = ? AND TODAS.ES_SALDO_APERTURA = 1 AND (TODAS.FECHA IS NULL OR "
                               "TODAS.FECHA < ? OR TODAS.FECHA >= ?)"),
                {Variant(regla->ejercicio), inicio, fin},
                true}};
}

// A digest as a record keeps it.
QString Digerido(const CuentasOcultas::SumaDeLineas& lineas, const QString& sal) {
  return QString::fromLatin1(lineas.Huella(sal.toUtf8()).toHex().left(kLargoHuella));
}

// What his journal leaves out of accounts whose lines he counted already (`suyas`, by
// code in capitals): the journal's lines of them are counted on the account index, and
// only the accounts of `conHuella` that have lines left out are read on both sides for
// the digest of those lines. An account not in `suyas` is not among them.
QHash<QString, CuentasOcultas::LineasFuera> FueraDeLasContadas(const QString& codigo, const QStringList& cuentas,
                                                               const QHash<QString, CuentasOcultas::SumaDeLineas>& suyas,
                                                               const QSet<QString>& conHuella) {
  QHash<QString, long long> todas;
  const QList<Parte> partes = MesesDeLaDefinicion(codigo);
  for (const Parte& p : partes)
    for (const auto& [cuenta, lineas] :
         CuentasOcultas::LineasDeTodos(gDB().gCnn, cuentas, p.condicion, p.valores).asKeyValueRange())
      todas[cuenta] += lineas;
  QHash<QString, CuentasOcultas::LineasFuera> fuera;
  QStringList aDigerir;
  QSet<QString> digeridas;
  for (const QString& c : cuentas) {
    const QString k = Clave(c);
    const long long faltan = todas.value(k) - suyas.value(k).lineas;
    // Fewer lines now than he read: the journal changed in between. Either way what he
    // read is not all there is.
    if (faltan == 0) continue;
    if (conHuella.contains(k)) {
      aDigerir << c;
      digeridas.insert(k);
    } else {
      fuera[k].lineas = std::max(1LL, faltan);
    }
  }
  for (const Parte& p : aDigerir.isEmpty() ? QList<Parte>() : partes)
    for (const auto& [cuenta, lineas] : CuentasOcultas::LineasFueraPorCuenta(gDB().gCnn, aDigerir, p.condicion,
                                                                             p.valores, digeridas, p.porCuenta)
                                            .asKeyValueRange())
      fuera[cuenta].Sumar(lineas);
  return fuera;
}

// What the user reads of each account now, by the code as given. `conDiario` false:
// his journal is taken as whole. Every account his journal leaves lines out of gets the
// digest of those lines: a record written from it, or compared with one, needs them all.
// `suyas`: how many lines he read of some accounts (by code in capitals), which are not
// read again; of those, only the accounts of `conHuella` get a digest (a 'P' without one
// tells only that lines are left out).
QHash<QString, Vista> VistasDelUsuario(const QString& codigo, const QStringList& cuentas, const QString& sal,
                                       bool conDiario,
                                       const QHash<QString, CuentasOcultas::SumaDeLineas>* suyas = nullptr,
                                       const QSet<QString>& conHuella = {}) {
  QHash<QString, Vista> vistas;
  for (const QString& c : cuentas) vistas.insert(c, Vista{});
  if (gDB().gEsAdmin || cuentas.isEmpty()) return vistas;
  const QSet<QString> ocultas = CuentasOcultas::OcultasPorElPlan(gDB().gCnn, cuentas);
  QSet<QString> ocultasClave;
  for (const QString& c : ocultas) ocultasClave.insert(Clave(c));
  QStringList leidas;
  QSet<QString> todas;
  for (const QString& c : cuentas) {
    if (ocultas.contains(c) || ocultasClave.contains(Clave(c))) vistas[c].estado = 'N';
    else {
      leidas << c;
      todas.insert(Clave(c));
    }
  }
  if (!conDiario || leidas.isEmpty() || !CuentasOcultas::DiarioPorSinonimo()) return vistas;
  QHash<QString, CuentasOcultas::LineasFuera> fuera;
  QStringList yaLeidas;
  if (suyas) {
    QStringList otras;
    for (const QString& c : leidas) (suyas->contains(Clave(c)) ? yaLeidas : otras) << c;
    leidas = otras;
    fuera = FueraDeLasContadas(codigo, yaLeidas, *suyas, conHuella);
  }
  if (!leidas.isEmpty())
    for (const Parte& p : MesesDeLaDefinicion(codigo))
      for (const auto& [cuenta, lineas] : CuentasOcultas::LineasFueraPorCuenta(gDB().gCnn, leidas, p.condicion,
                                                                               p.valores, todas, p.porCuenta)
                                              .asKeyValueRange())
        fuera[cuenta].Sumar(lineas);
  // Every account read on both sides was summed; one only counted has no digest.
  for (const QString& c : leidas + yaLeidas) {
    const auto f = fuera.constFind(Clave(c));
    if (f == fuera.constEnd() || f->lineas <= 0) continue;
    vistas[c] = f->sumada ? Vista{'P', Digerido(*f, sal), Digerido(f->suyas, sal)} : Vista{'P', QString(), QString()};
  }
  return vistas;
}

enum class Modo { Completo, SoloPlan };

// A grid's own salt: the same account gets another digest in each projection built,
// and the same grid built again by the same user the same record.
QString SalDe(const QString& codigo, const QTableWidget* grilla) {
  QStringList textos{codigo.trimmed(), ClaveUsuario()};
  if (grilla)
    for (int r = 0; r < grilla->rowCount(); ++r)
      for (int c = 0; c < grilla->columnCount(); ++c) textos << GrillaProyeccion::TextMatrix(grilla, r, c).trimmed();
  return Digerir(QString(), QStringLiteral("S"), textos.join(QChar(0x1f)), 8);
}

// An earlier record's view of a definition with nothing recorded: its accounts now,
// read whole, or hidden where this reader's chart hides them.
Registro Armar(const QString& codigo, const QTableWidget* grilla, Modo modo, const QString& sal) {
  Registro r;
  r.version = 2;
  r.sal = sal;
  const QList<FilaCuenta> filas = CuentasDeLaDefinicion(codigo);
  const QHash<QString, int> subgrupos = FilasDeSubgrupos(grilla);
  QStringList codigos;
  QHash<QString, int> indice;
  for (const FilaCuenta& f : filas) {
    const QString clave = Clave(f.cuenta);
    if (!indice.contains(clave)) {
      indice.insert(clave, static_cast<int>(r.cuentas.size()));
      codigos << f.cuenta;
      r.cuentas.append(Cuenta{IdCuenta(r.sal, f.cuenta), 'F', QString(), false, {}});
    }
    Cuenta& c = r.cuentas[indice.value(clave)];
    if (f.principal) c.principal = true;
    const auto fila = subgrupos.constFind(ClaveSubgrupo(f.grupo, f.subgrupo));
    if (!f.principal && fila != subgrupos.constEnd() && !c.filas.contains(*fila)) c.filas << *fila;
  }
  if (modo == Modo::Completo) return r;
  const QHash<QString, Vista> vistas = VistasDelUsuario(codigo, codigos, r.sal, false);
  for (int i = 0; i < codigos.size(); ++i) r.cuentas[i].estado = vistas.value(codigos[i]).estado;
  return r;
}

// The digest older saves recorded: of the definition's accounts the saver's chart hid.
QString MarcaAnterior(const QString& codigo) {
  QStringList cuentas = AlmacenVelmar::DondeOcultas(codigo).cuentas;
  for (QString& c : cuentas) c = Clave(c);
  std::sort(cuentas.begin(), cuentas.end());
  cuentas.erase(std::unique(cuentas.begin(), cuentas.end()), cuentas.end());
  const QByteArray huella =
      QCryptographicHash::hash(cuentas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex();
  return kMarcaAnterior + QString::fromLatin1(huella.left(40));
}

// Bits written and read most significant first.
class Bits {
 public:
  Bits() = default;
  explicit Bits(QByteArray bytes) : bytes_(std::move(bytes)) {}
  void Poner(quint64 valor, int cuantos) {
    for (int i = cuantos - 1; i >= 0; --i) Uno((valor >> i) & 1U);
  }
  void Uno(bool bit) {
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
    if (bytes_.size() * 8 - leido_ >= 8) return false;
    for (qsizetype i = leido_; i < bytes_.size() * 8; ++i)
      if ((static_cast<unsigned char>(bytes_[i / 8]) >> (7 - i % 8)) & 1U) return false;
    return true;
  }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  qsizetype largo_ = 0;
  qsizetype leido_ = 0;
};

QByteArray::Base64Options Base64() {
  return QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

bool EsHex(const QString& t, int largo) {
  if (t.size() != largo) return false;
  return std::all_of(t.begin(), t.end(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
  });
}

QString TextoV3(const Registro& r) {
  // Counts are kept in 16 bits: more than that is no record that fits any table.
  if (r.cuentas.size() > kMaximo || (r.tecleadas && r.tecleadas->size() > kMaximo)) return QString();
  // Accounts in the order of their places.
  QList<const Cuenta*> orden;
  for (const Cuenta& c : r.cuentas) orden << &c;
  std::stable_sort(orden.begin(), orden.end(),
                   [](const Cuenta* a, const Cuenta* b) { return a->id.toULongLong() < b->id.toULongLong(); });
  Bits b;
  b.Poner(static_cast<quint64>(orden.size()), 16);
  quint64 anterior = 0;
  for (const Cuenta* c : orden) {
    const quint64 lugar = c->id.toULongLong();
    const quint64 d = lugar - anterior;
    anterior = lugar;
    for (quint64 q = d >> kBitsRice; q > 0; --q) b.Uno(true);
    b.Uno(false);
    b.Poner(d & ((1U << kBitsRice) - 1), kBitsRice);
  }
  for (const Cuenta* c : orden) b.Poner(c->estado == 'N' ? 1 : c->estado == 'P' ? 2 : 0, 2);
  QList<int> principales;
  for (int i = 0; i < orden.size(); ++i)
    if (orden[i]->principal) principales << i;
  b.Poner(static_cast<quint64>(principales.size()), 16);
  for (int i : principales) b.Poner(static_cast<quint64>(i), 16);
  QList<int> tecleadas = r.tecleadas ? r.tecleadas->values() : QList<int>();
  std::sort(tecleadas.begin(), tecleadas.end());
  b.Poner(static_cast<quint64>(tecleadas.size()), 16);
  for (int f : tecleadas) b.Poner(static_cast<quint64>(f), 16);
  for (const Cuenta* c : orden)
    if (c->estado == 'P') b.Poner(c->huella.toULongLong(nullptr, 16), 32);
  const QString cuerpo = QStringLiteral("3") + r.sal + r.dueno + r.conjunto + QString::fromLatin1(b.Bytes().toBase64(Base64()));
  return cuerpo + kFin + Digerir(QString(), QStringLiteral("R"), cuerpo, 8);
}

std::optional<Registro> DeTextoV3(const QString& texto) {
  const qsizetype fin = texto.lastIndexOf(kFin);
  if (fin < 0) return std::nullopt;
  const QString cuerpo = texto.left(fin);
  if (texto.mid(fin + 1) != Digerir(QString(), QStringLiteral("R"), cuerpo, 8)) return std::nullopt;
  if (cuerpo.size() < 31 || !EsHex(cuerpo.mid(1, 8), 8) || !EsHex(cuerpo.mid(9, 12), 12) || !EsHex(cuerpo.mid(21, 10), 10))
    return std::nullopt;
  Registro r;
  r.sal = cuerpo.mid(1, 8);
  r.dueno = cuerpo.mid(9, 12);
  r.conjunto = cuerpo.mid(21, 10);
  const QByteArray b64 = cuerpo.mid(31).toLatin1();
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
      if (++q > (n << kBitsRice)) return std::nullopt;
    }
    quint64 resto = 0;
    if (!b.Tomar(kBitsRice, resto)) return std::nullopt;
    lugar += (q << kBitsRice) | resto;
    if (lugar >= (std::max<quint64>(n, 1) << kBitsRice)) return std::nullopt;
    Cuenta c;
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
      c.huella = QStringLiteral("%1").arg(h, kLargoHuella, 16, QLatin1Char('0'));
    }
  if (!b.Agotado()) return std::nullopt;
  return r;
}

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
  if (partes.size() == 3 && partes[2] == QLatin1String("*")) {
    r.lista = false;
    return r;
  }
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

QString PrefijoDe(const QString& texto) {
  // An earlier record's text begins with its salt's "S"; this one's with its version.
  return texto.startsWith(QLatin1Char('S')) ? kPrefijoAnterior : kPrefijo;
}

}  // namespace

std::optional<CuentasOcultas::LineasQueCuentan> LineasQueCuentan(const QString& codigo) {
  QList<QDate> meses;
  QString primero;
  for (const QString& p : AlmacenVelmar::Periodos(codigo).value_or(QStringList())) {
    if (p.isEmpty()) break;
    if (primero.isEmpty()) primero = p;
    const QDate d(vbrt::Mid(p, 4, 4).toInt(), vbrt::Mid(p, 1, 2).toInt(), 1);
    if (d.isValid()) meses << d;
  }
  if (meses.isEmpty()) return std::nullopt;
  const auto [desde, hasta] = std::minmax_element(meses.begin(), meses.end());
  return CuentasOcultas::LineasQueCuentan{*desde, hasta->addMonths(1),
                                          QString::number(vbrt::Val(Periodo_Fecha(primero)))};
}

Vista LaMasAmplia(const Vista& a, const Vista& b) {
  if (a.estado == 'N') return b;
  if (b.estado == 'N') return a;
  // Lines left out with no digest of them are no known set: not the same as any.
  if (a.estado == 'P' && b.estado == 'P' && !a.huella.isEmpty() && a.huella == b.huella) return a;
  return Vista{};
}

Construccion AlConstruir(const QString& codigo, const QTableWidget* grilla,
                         const QHash<QString, CuentasOcultas::SumaDeLineas>& suyas) {
  Construccion c;
  c.sal = SalDe(codigo, grilla);
  const Cuentas cuentas = LasDeLaDefinicion(codigo);
  c.principales = cuentas.principales;
  for (const QString& s : FilasDeSubgrupos(grilla).keys()) c.subgrupos.insert(s);
  // His chart is read now; of his journal, what the build read of it: which of the
  // lines he read were left out of them is told at the save, which reads both sides.
  const QHash<QString, Vista> vistas =
      gDB().gEsAdmin ? QHash<QString, Vista>() : VistasDelUsuario(codigo, cuentas.codigos, c.sal, false);
  const bool porSinonimo = CuentasOcultas::DiarioPorSinonimo();
  for (const QString& codigoCuenta : cuentas.codigos) {
    Vista v = vistas.value(codigoCuenta);
    if (v.estado == 'F' && porSinonimo) v = Vista{'S', QString(), Digerido(suyas.value(Clave(codigoCuenta)), c.sal)};
    c.cuentas.insert(Clave(codigoCuenta), v);
  }
  return c;
}

namespace {

// What is recorded of an account: what the grid's figures were built under, widened by
// what he reads now. Built from the lines he read then: the lines left out of those
// now, when he reads the same lines now; otherwise the figures are taken as built
// under full rights, the safe side (whoever does not read the account whole is shown
// his own).
Vista AlGrabarse(const Vista& construida, const Vista& ahora) {
  if (construida.estado != 'S') return LaMasAmplia(construida, ahora);
  if (ahora.estado == 'P' && ahora.suyas == construida.suyas) return Vista{'P', ahora.huella, QString()};
  return Vista{};
}

}  // namespace

Registro AlGrabar(const QString& codigo, const QTableWidget* grilla, const Construccion* construccion) {
  Construccion base;
  const Cuentas ahora = LasDeLaDefinicion(codigo);
  const QHash<QString, int> filas = FilasDeSubgrupos(grilla);
  if (construccion) {
    base = *construccion;
  } else {
    // Nothing known of how the figures were built: under full rights, and every
    // subgroup row holds the definition's.
    base.sal = SalDe(codigo, grilla);
    for (const QString& s : filas.keys()) base.subgrupos.insert(s);
  }
  // Every account that reached the grid or is in the definition now, widened by what
  // he reads now.
  QStringList codigos;
  QSet<QString> claves;
  for (const QString& c : ahora.codigos)
    if (!claves.contains(Clave(c))) {
      claves.insert(Clave(c));
      codigos << c;
    }
  for (auto c = base.cuentas.constBegin(); c != base.cuentas.constEnd(); ++c)
    if (!claves.contains(c.key())) {
      claves.insert(c.key());
      codigos << c.key();
    }
  const QHash<QString, Vista> vistas =
      gDB().gEsAdmin ? QHash<QString, Vista>() : VistasDelUsuario(codigo, codigos, base.sal, true);

  Registro r;
  r.sal = base.sal;
  r.dueno = IdUsuario(r.sal);
  const int n = static_cast<int>(codigos.size());
  QStringList clavesOrden;
  for (const QString& c : codigos) {
    const QString k = Clave(c);
    clavesOrden << k;
    const Vista construida = construccion ? base.cuentas.value(k, Vista{'N', QString(), QString()}) : Vista{};
    Vista v = AlGrabarse(construida, vistas.value(c));
    // A record keeps no set of lines left out that it cannot tell: taken as whole.
    if (v.estado == 'P' && v.huella.isEmpty()) v = Vista{};
    r.cuentas.append(Cuenta{QString::number(Lugar(r.sal, c, n)), v.estado, v.huella,
                            base.principales.contains(k) || ahora.principales.contains(k), {}});
  }
  r.conjunto = Conjunto(r.sal, clavesOrden);
  r.tecleadas.emplace();
  for (auto f = filas.constBegin(); f != filas.constEnd(); ++f)
    if (!base.subgrupos.contains(f.key()) && !ahora.subgrupos.contains(f.key())) r.tecleadas->insert(f.value());
  return r;
}

Registro Guardado(const QString& codigo, const QTableWidget* grilla, const QString& texto,
                  const QString& marcaAnterior) {
  if (const std::optional<Registro> r = DeTexto(texto)) {
    if (r->lista) return *r;
    Registro completo = Armar(codigo, grilla, Modo::Completo, r->sal);
    completo.dueno = r->dueno;
    return completo;
  }
  // His chart hiding what the saver's hid says nothing of the journal the saver read:
  // taken as whole, so a reader whose journal leaves lines out is shown his own.
  const bool suPlan = !gDB().gEsAdmin && !marcaAnterior.trimmed().isEmpty() &&
                      marcaAnterior.trimmed() == MarcaAnterior(codigo);
  return Armar(codigo, grilla, suPlan ? Modo::SoloPlan : Modo::Completo, SalDe(codigo, nullptr));
}

bool EsDelUsuario(const Registro& r) {
  if (r.dueno.isEmpty()) return false;
  if (r.version >= 3) return r.dueno == IdUsuario(r.sal);
  const QString nombre = gDB().gUsuario;
  if (!nombre.isEmpty() && nombre.front().isSpace()) return false;
  return r.dueno == Digerir(r.sal, QStringLiteral("U"), nombre.trimmed().toUpper(), 12);
}

Lectura Leer(const QString& codigo, const Registro& r, const QHash<QString, CuentasOcultas::SumaDeLineas>* suyas) {
  Lectura l;
  // Each recorded account found by its digest among the definition's accounts; when
  // those are not exactly the recorded ones, among the whole chart too. Where several
  // codes answer to one, each counts.
  QSet<QString> ids;
  for (const Cuenta& c : r.cuentas) ids.insert(c.id);
  QMultiHash<QString, QString> porId;
  QHash<QString, QString> escritas;  // each code found as it is written
  QStringList halladas;
  const auto poner = [&](const QString& codigoCuenta) {
    const QString k = Clave(codigoCuenta);
    if (k.isEmpty() || escritas.contains(k)) return;
    const QString id = IdDe(r, codigoCuenta);
    if (!ids.contains(id)) return;
    escritas.insert(k, codigoCuenta.trimmed());
    porId.insert(id, k);
    halladas << k;
  };
  const QStringList deLaDefinicion = LasDeLaDefinicion(codigo).codigos;
  for (const QString& c : deLaDefinicion) poner(c);
  const bool todas = std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return porId.contains(id); });
  const bool exactas = todas && (r.version < 3 || Conjunto(r.sal, halladas) == r.conjunto);
  if (!exactas) {
    ado::Recordset rs =
        gDB().gCnn.Execute(QStringLiteral("SELECT LTRIM(RTRIM(TODAS.CODIGO)) AS C FROM @Admin_MA_CUENTAS TODAS"));
    for (; !rs.Eof(); rs.MoveNext()) poner(rs.Value(QStringLiteral("C")).ToString());
  }
  for (const Cuenta& c : r.cuentas)
    for (const QString& k : porId.values(c.id)) {
      const Vista v{c.estado, c.huella, QString()};
      const auto antes = l.guardadas.constFind(k);
      l.guardadas.insert(k, antes == l.guardadas.constEnd() ? v : LaMasAmplia(*antes, v));
      if (c.principal) l.principales.insert(k);
    }

  // A saver who read nothing of an account put nothing of it in the figures.
  QList<const Cuenta*> leidas;
  for (const Cuenta& c : r.cuentas)
    if (c.estado != 'N') leidas << &c;
  if (leidas.isEmpty() || gDB().gEsAdmin) return l;

  // What he reads of every account that reached the saved figures and of every one his
  // own figures would be built from.
  QStringList codigos;
  QSet<QString> claves;
  for (const QString& k : escritas.keys()) {
    claves.insert(k);
    codigos << escritas.value(k);
  }
  for (const QString& c : deLaDefinicion)
    if (!claves.contains(Clave(c))) {
      claves.insert(Clave(c));
      codigos << c;
    }
  // Read already, an account's lines need their keys read again only where a digest of
  // what is left out of them can tell anything: one the saver read whole is his to read
  // only if he reads it whole too.
  QSet<QString> conHuella;
  for (const QString& k : claves)
    if (l.guardadas.value(k, Vista{'N', QString(), QString()}).estado != 'F') conHuella.insert(k);
  const QHash<QString, Vista> leidasAhora = VistasDelUsuario(codigo, codigos, r.sal, true, suyas, conHuella);
  QHash<QString, Vista> vistas;
  for (auto v = leidasAhora.constBegin(); v != leidasAhora.constEnd(); ++v) vistas.insert(Clave(v.key()), v.value());
  l.propias = vistas;

  for (const Cuenta* c : leidas) {
    const QList<QString> codigosDeC = porId.values(c->id);
    // An account he can no longer be tested on is not known to be his to read.
    bool igual = !codigosDeC.isEmpty();
    for (const QString& k : codigosDeC) {
      const Vista v = vistas.value(k);
      igual = igual && (v.estado == 'F' || (v.estado == 'P' && c->estado == 'P' && v.huella == c->huella));
    }
    if (igual) continue;
    l.todo = false;
    if (c->principal) l.inicial = false;
  }
  return l;
}

Construccion AlCargar(const QTableWidget* grilla, const Registro& r, const Lectura& l) {
  Construccion c;
  c.sal = r.sal;
  c.principales = l.principales;
  // Shown as saved, the grid holds what the saver read; where his own figures were put
  // in, what he reads too.
  const Vista nada{'N', QString(), QString()};
  for (auto g = l.guardadas.constBegin(); g != l.guardadas.constEnd(); ++g)
    c.cuentas.insert(g.key(), l.todo ? g.value() : LaMasAmplia(g.value(), l.propias.value(g.key(), nada)));
  if (!l.todo)
    for (auto p = l.propias.constBegin(); p != l.propias.constEnd(); ++p)
      if (!c.cuentas.contains(p.key())) c.cuentas.insert(p.key(), p.value());
  QSet<int> filasCuentas;
  for (const Cuenta& cuenta : r.cuentas)
    for (int f : cuenta.filas) filasCuentas.insert(f);
  const QHash<QString, int> filas = FilasDeSubgrupos(grilla);
  for (auto f = filas.constBegin(); f != filas.constEnd(); ++f) {
    const bool tecleada = r.tecleadas ? r.tecleadas->contains(f.value()) : !filasCuentas.contains(f.value());
    if (!tecleada) c.subgrupos.insert(f.key());
  }
  return c;
}

QString Texto(const Registro& r) {
  if (r.version >= 3) return TextoV3(r);
  QStringList partes{QStringLiteral("S") + r.sal, QStringLiteral("U") + r.dueno};
  if (!r.lista) return partes.join(QLatin1Char(';')) + QStringLiteral(";*") + kFin;
  for (const Cuenta& c : r.cuentas) {
    QString t = c.id + QLatin1Char(c.estado);
    if (c.estado == 'P') t += c.huella;
    if (c.principal) t += QStringLiteral("*");
    for (int f : c.filas) t += QLatin1Char('-') + QString::number(f);
    partes << t;
  }
  return partes.join(QLatin1Char(';')) + kFin;
}

std::optional<Registro> DeTexto(const QString& texto) {
  if (texto.startsWith(QLatin1Char('3'))) return DeTextoV3(texto);
  if (texto.startsWith(QLatin1Char('S'))) return DeTextoV2(texto);
  return std::nullopt;
}

bool EsTrozo(const QString& texto) {
  const QString t = texto.trimmed();
  return t.startsWith(kPrefijo) || t.startsWith(kPrefijoAnterior);
}

int AnchoMinimo(const QString& trozo) {
  return static_cast<int>((trozo.trimmed().startsWith(kPrefijoAnterior) ? kPrefijoAnterior : kPrefijo).size()) + 1;
}

std::optional<QStringList> Trozos(const QString& texto, const QList<int>& anchos) {
  const QString prefijo = PrefijoDe(texto);
  QStringList trozos;
  qsizetype desde = 0;
  for (int ancho : anchos) {
    if (desde >= texto.size()) break;
    const qsizetype cabe = std::min<qsizetype>(ancho, 4000) - prefijo.size();
    if (cabe <= 0) {
      trozos << QString();
      continue;
    }
    trozos << prefijo + texto.mid(desde, cabe);
    desde += cabe;
  }
  if (desde < texto.size()) return std::nullopt;
  return trozos;
}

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

bool EsMarcaAnterior(const QString& texto) { return texto.trimmed().startsWith(kMarcaAnterior); }

}  // namespace DerechosProyeccion
