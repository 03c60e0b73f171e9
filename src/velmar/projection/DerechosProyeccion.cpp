#include "velmar/projection/DerechosProyeccion.h"

#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/ContadoresDiario.h"
#include "velmar/projection/GrillaProyeccion.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <QTableWidget>
#include <algorithm>

namespace DerechosProyeccion {

namespace {

constexpr int kLargoId = 10;
constexpr int kLargoHuella = 8;

QString Clave(const QString& codigo) { return codigo.trimmed().toUpper(); }

QString IdCuenta(const QString& sal, const QString& codigo) {
  return Digerir(sal, QStringLiteral("C"), Clave(codigo), kLargoId);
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
// `hasta`: the lines posted before the save, when a record tells them: an account with
// lines left out is then read on both sides, whatever the record says of it, to tell
// whether only later lines are.
QHash<QString, CuentasOcultas::LineasFuera> FueraDeLasContadas(const QString& codigo, const QStringList& cuentas,
                                                               const QHash<QString, CuentasOcultas::SumaDeLineas>& suyas,
                                                               const QSet<QString>& conHuella,
                                                               const QList<Parte>* hasta) {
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
    if (hasta || conHuella.contains(k)) {
      aDigerir << c;
      digeridas.insert(k);
    } else {
      fuera[k].lineas = std::max(1LL, faltan);
    }
  }
  for (const Parte& p : aDigerir.isEmpty() ? QList<Parte>() : hasta ? *hasta : partes)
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
// tells only that lines are left out). `contadores`: the journal's counters at a save;
// only the lines they count are compared (a line posted later went into no saved
// figure).
QHash<QString, Vista> VistasDelUsuario(const QString& codigo, const QStringList& cuentas, const QString& sal,
                                       bool conDiario,
                                       const QHash<QString, CuentasOcultas::SumaDeLineas>* suyas = nullptr,
                                       const QSet<QString>& conHuella = {},
                                       const std::optional<QList<Contador>>& contadores = std::nullopt) {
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
  QList<Parte> partes = MesesDeLaDefinicion(codigo);
  if (contadores) {
    const ContadoresDiario::Condicion hasta = ContadoresDiario::Hasta(*contadores);
    for (Parte& p : partes) {
      p.condicion += hasta.first;
      p.valores += hasta.second;
    }
  }
  QHash<QString, CuentasOcultas::LineasFuera> fuera;
  QStringList yaLeidas;
  if (suyas) {
    QStringList otras;
    for (const QString& c : leidas) (suyas->contains(Clave(c)) ? yaLeidas : otras) << c;
    leidas = otras;
    fuera = FueraDeLasContadas(codigo, yaLeidas, *suyas, conHuella, contadores ? &partes : nullptr);
  }
  if (!leidas.isEmpty())
    for (const Parte& p : partes)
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
  return PrefijoMarcaAnterior() + QString::fromLatin1(huella.left(40));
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
  // In the order of their codes: the record keeps accounts of equal place so, and a
  // reader tells them apart by it.
  std::sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) { return Clave(a) < Clave(b); });
  // The journal's counters first: a line posted after them is left out of what he is
  // judged to read now, and of what a reader is judged on later.
  QList<ContadoresDiario::Condicion> condiciones;
  for (const Parte& p : MesesDeLaDefinicion(codigo)) condiciones.append({p.condicion, p.valores});
  const std::optional<QList<Contador>> contadores = ContadoresDiario::Leer(condiciones);
  const QHash<QString, Vista> vistas =
      gDB().gEsAdmin ? QHash<QString, Vista>() : VistasDelUsuario(codigo, codigos, base.sal, true, nullptr, {}, contadores);

  Registro r;
  r.contadores = contadores;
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
                  const QString& marcaAnterior, bool conTrozos) {
  if (const std::optional<Registro> r = DeTexto(texto)) {
    if (r->lista) return *r;
    Registro completo = Armar(codigo, grilla, Modo::Completo, r->sal);
    completo.dueno = r->dueno;
    return completo;
  }
  if (conTrozos) {
    // Pieces that make no record: nothing of it is believed but its saver, when its
    // head is whole; taken as built under full rights, so whoever reads less is shown
    // his own.
    const std::optional<Registro> cabeza = CabezaDeTexto(texto);
    Registro ilegible = Armar(codigo, grilla, Modo::Completo, cabeza ? cabeza->sal : SalDe(codigo, nullptr));
    ilegible.ilegible = true;
    if (cabeza) ilegible.dueno = cabeza->dueno;
    return ilegible;
  }
  // His chart hiding what the saver's hid says nothing of the journal the saver read:
  // taken as whole, so a reader whose journal leaves lines out is shown his own.
  const bool suPlan = !gDB().gEsAdmin && !marcaAnterior.trimmed().isEmpty() &&
                      marcaAnterior.trimmed() == MarcaAnterior(codigo);
  return Armar(codigo, grilla, suPlan ? Modo::SoloPlan : Modo::Completo, SalDe(codigo, nullptr));
}

bool EsDelUsuario(const Registro& r) {
  if (r.dueno.isEmpty()) return false;
  // An unreadable record's saver is known only from a current head.
  if (r.version >= 3 || r.ilegible) return r.dueno == IdUsuario(r.sal);
  const QString nombre = gDB().gUsuario;
  if (!nombre.isEmpty() && nombre.front().isSpace()) return false;
  return r.dueno == Digerir(r.sal, QStringLiteral("U"), nombre.trimmed().toUpper(), 12);
}

Correspondencia Hallar(const Registro& r, const QStringList& deLaDefinicion,
                       const std::function<QStringList()>& delPlan) {
  Correspondencia h;
  // Each recorded account found by its place (an earlier record: its digest) among the
  // definition's accounts; when those are not exactly the recorded ones, among the
  // whole chart too.
  QSet<QString> ids;
  for (const Cuenta& c : r.cuentas) ids.insert(c.id);
  QMultiHash<QString, QString> porId;
  QHash<QString, QString>& escritas = h.escritas;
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
  for (const QString& c : deLaDefinicion) poner(c);
  const bool todas = std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return porId.contains(id); });
  const bool exactas = todas && (r.version < 3 || Conjunto(r.sal, halladas) == r.conjunto);
  if (!exactas) {
    for (const QString& c : delPlan()) poner(c);
  }
  // The codes each recorded account answers to. When the recorded set is found whole,
  // a current record tells accounts of equal place apart by the order of their codes:
  // each answers to exactly one. Otherwise every code at its place answers to it.
  QHash<QString, QList<int>> entradas;
  for (int i = 0; i < r.cuentas.size(); ++i) entradas[r.cuentas[i].id] << i;
  QList<QStringList>& codigosDe = h.codigosDe;
  codigosDe.resize(r.cuentas.size());
  for (auto e = entradas.constBegin(); e != entradas.constEnd(); ++e) {
    QStringList codigosAhi = porId.values(e.key());
    std::sort(codigosAhi.begin(), codigosAhi.end());
    const bool unoAUno = exactas && r.version >= 4 && codigosAhi.size() == e->size();
    for (int j = 0; j < e->size(); ++j) codigosDe[e->at(j)] = unoAUno ? QStringList{codigosAhi.at(j)} : codigosAhi;
  }
  return h;
}

Lectura Leer(const QString& codigo, const Registro& r, const QHash<QString, CuentasOcultas::SumaDeLineas>* suyas) {
  Lectura l;
  const QStringList deLaDefinicion = LasDeLaDefinicion(codigo).codigos;
  const Correspondencia halladas = Hallar(r, deLaDefinicion, [] {
    QStringList todas;
    ado::Recordset rs =
        gDB().gCnn.Execute(QStringLiteral("SELECT LTRIM(RTRIM(TODAS.CODIGO)) AS C FROM @Admin_MA_CUENTAS TODAS"));
    for (; !rs.Eof(); rs.MoveNext()) todas << rs.Value(QStringLiteral("C")).ToString();
    return todas;
  });
  const QList<QStringList>& codigosDe = halladas.codigosDe;
  const QHash<QString, QString>& escritas = halladas.escritas;
  for (int i = 0; i < r.cuentas.size(); ++i)
    for (const QString& k : codigosDe.at(i)) {
      const Cuenta& c = r.cuentas.at(i);
      const Vista v{c.estado, c.huella, QString()};
      const auto antes = l.guardadas.constFind(k);
      l.guardadas.insert(k, antes == l.guardadas.constEnd() ? v : LaMasAmplia(*antes, v));
      if (c.principal) l.principales.insert(k);
    }

  // A saver who read nothing of an account put nothing of it in the figures.
  QList<int> leidas;
  for (int i = 0; i < r.cuentas.size(); ++i)
    if (r.cuentas.at(i).estado != 'N') leidas << i;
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
  const QHash<QString, Vista> leidasAhora =
      VistasDelUsuario(codigo, codigos, r.sal, true, suyas, conHuella, r.contadores);
  QHash<QString, Vista> vistas;
  for (auto v = leidasAhora.constBegin(); v != leidasAhora.constEnd(); ++v) vistas.insert(Clave(v.key()), v.value());
  l.propias = vistas;

  for (int i : leidas) {
    const Cuenta* c = &r.cuentas.at(i);
    const QStringList& codigosDeC = codigosDe.at(i);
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

}  // namespace DerechosProyeccion
