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
#include <QTableWidget>
#include <algorithm>

namespace DerechosProyeccion {

namespace {

const QString kPrefijo = QStringLiteral("#PROY2:");
const QString kMarcaAnterior = QStringLiteral("#DERECHOS:");
// The record's own end: a record cut anywhere lacks it.
const QChar kFin = QLatin1Char('.');
constexpr int kLargoId = 10;
constexpr int kLargoHuella = 8;

QString Digerir(const QString& sal, const QString& que, const QString& texto, int largo) {
  return QString::fromLatin1(
      QCryptographicHash::hash((sal + QLatin1Char('|') + que + QLatin1Char('|') + texto).toUtf8(),
                               QCryptographicHash::Sha256)
          .toHex()
          .left(largo));
}

QString IdCuenta(const QString& sal, const QString& codigo) {
  return Digerir(sal, QStringLiteral("C"), codigo.trimmed().toUpper(), kLargoId);
}

QString IdUsuario(const QString& sal) {
  return Digerir(sal, QStringLiteral("U"), gDB().gUsuario.trimmed().toUpper(), 12);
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

// The grid's subgroup rows by their group's and their own label.
QHash<QString, int> FilasDeSubgrupos(const QTableWidget* g) {
  using namespace GrillaProyeccion;
  QHash<QString, int> filas;
  if (!g) return filas;
  QString grupo;
  for (int r = kPrimeraFilaGrupos; r <= g->rowCount() - 3; ++r) {
    const QString etiqueta = vbrt::Trim(TextMatrix(g, r, 0));
    if (etiqueta.isEmpty()) continue;
    if (Marcada(g, r, 0)) grupo = etiqueta;
    else filas.insert(ClaveSubgrupo(grupo, etiqueta), r);
  }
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
struct Meses {
  QList<Parte> partes;
};
Meses MesesDeLaDefinicion(const QString& codigo) {
  QList<QDate> meses;
  QString primero;
  for (const QString& p : AlmacenVelmar::Periodos(codigo).value_or(QStringList())) {
    if (p.isEmpty()) break;
    if (primero.isEmpty()) primero = p;
    const QDate d(vbrt::Mid(p, 4, 4).toInt(), vbrt::Mid(p, 1, 2).toInt(), 1);
    if (d.isValid()) meses << d;
  }
  if (meses.isEmpty()) return {};
  const auto [desde, hasta] = std::minmax_element(meses.begin(), meses.end());
  const Variant inicio(*desde);
  const Variant fin(hasta->addMonths(1));
  return {{Parte{QStringLiteral(" AND TODAS.FECHA >= ? AND TODAS.FECHA < ?"), {inicio, fin}, false},
           Parte{QStringLiteral(" AND TODAS.PERIODO = ? AND TODAS.ES_SALDO_APERTURA = 1 AND (TODAS.FECHA IS NULL OR "
                                "TODAS.FECHA < ? OR TODAS.FECHA >= ?)"),
                 {Variant(QString::number(vbrt::Val(Periodo_Fecha(primero)))), inicio, fin},
                 true}}};
}

// The definition's accounts by code, once each, as the record lists them.
QStringList CodigosDe(const QList<FilaCuenta>& filas) {
  QStringList codigos;
  QSet<QString> vistos;
  for (const FilaCuenta& f : filas)
    if (!vistos.contains(f.cuenta.toUpper())) {
      vistos.insert(f.cuenta.toUpper());
      codigos << f.cuenta;
    }
  return codigos;
}

QSet<QString> Todas(const QStringList& codigos) {
  QSet<QString> todas;
  for (const QString& c : codigos) todas.insert(c.toUpper());
  return todas;
}

// What he reads now of `cuentas`: his chart, and with `conDiario` his journal in the
// definition's months, the keys of the lines it leaves out summed for the accounts of
// `sumadas` (upper case).
LecturaActual Reunir(const QString& codigo, const QStringList& cuentas, bool conDiario, const QSet<QString>& sumadas) {
  LecturaActual a;
  a.codigo = codigo.trimmed();
  if (gDB().gEsAdmin || cuentas.isEmpty()) return a;
  for (const QString& c : CuentasOcultas::OcultasPorElPlan(gDB().gCnn, cuentas)) a.ocultas.insert(c.toUpper());
  if (!conDiario) return a;
  QStringList leidas;
  for (const QString& c : cuentas)
    if (!a.ocultas.contains(c.toUpper())) leidas << c;
  for (const Parte& p : MesesDeLaDefinicion(codigo).partes)
    for (const auto& [cuenta, fuera] :
         CuentasOcultas::LineasFueraPorCuenta(gDB().gCnn, leidas, p.condicion, p.valores, sumadas, p.porCuenta).asKeyValueRange())
      a.fuera[cuenta].Sumar(fuera);
  return a;
}

// What the user reads of an account now: 'N' hidden by his chart, 'P' with the digest
// of the lines his journal leaves out (empty when their keys were not summed), 'F'
// whole.
struct Vista {
  char estado = 'F';
  QString huella;
};
Vista VistaDe(const LecturaActual& a, const QString& cuenta, const QString& sal) {
  const QString clave = cuenta.trimmed().toUpper();
  if (a.ocultas.contains(clave)) return Vista{'N', QString()};
  const auto f = a.fuera.constFind(clave);
  if (f == a.fuera.constEnd()) return Vista{};
  return Vista{'P', f->sumada ? QString::fromLatin1(f->Huella(sal.toUtf8()).toHex().left(kLargoHuella)) : QString()};
}

enum class Modo { Actual, Completo, SoloPlan };

// A salt of its own for every grid saved: the same account gets another digest in
// each record, and the same grid saved again by the same user the same record.
QString SalDe(const QString& codigo, const QTableWidget* grilla) {
  QStringList textos{codigo.trimmed(), gDB().gUsuario.trimmed().toUpper()};
  if (grilla)
    for (int r = 0; r < grilla->rowCount(); ++r)
      for (int c = 0; c < grilla->columnCount(); ++c) textos << GrillaProyeccion::TextMatrix(grilla, r, c).trimmed();
  return Digerir(QString(), QStringLiteral("S"), textos.join(QChar(0x1f)), 8);
}

Registro Armar(const QString& codigo, const QTableWidget* grilla, Modo modo, const QString& sal,
              const LecturaActual* actual = nullptr) {
  Registro r;
  r.sal = sal;
  const QList<FilaCuenta> filas = CuentasDeLaDefinicion(codigo);
  const QHash<QString, int> subgrupos = FilasDeSubgrupos(grilla);
  QStringList codigos;
  QHash<QString, int> indice;
  for (const FilaCuenta& f : filas) {
    const QString clave = f.cuenta.toUpper();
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
  const LecturaActual leida = actual ? LecturaActual{} : Reunir(codigo, codigos, modo == Modo::Actual, Todas(codigos));
  for (int i = 0; i < codigos.size(); ++i) {
    const Vista v = VistaDe(actual ? *actual : leida, codigos[i], r.sal);
    r.cuentas[i].estado = v.estado;
    r.cuentas[i].huella = v.huella;
  }
  return r;
}

// The digest older saves recorded: of the definition's accounts the saver's chart hid.
QString MarcaAnterior(const QString& codigo) {
  QStringList cuentas = AlmacenVelmar::DondeOcultas(codigo).cuentas;
  for (QString& c : cuentas) c = c.trimmed().toUpper();
  std::sort(cuentas.begin(), cuentas.end());
  cuentas.erase(std::unique(cuentas.begin(), cuentas.end()), cuentas.end());
  const QByteArray huella =
      QCryptographicHash::hash(cuentas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex();
  return kMarcaAnterior + QString::fromLatin1(huella.left(40));
}

}  // namespace

LecturaActual LeerActual(const QString& codigo) {
  const QStringList codigos = CodigosDe(CuentasDeLaDefinicion(codigo));
  return Reunir(codigo, codigos, true, Todas(codigos));
}

Registro DelUsuario(const QString& codigo, const QTableWidget* grilla) {
  Registro r = Armar(codigo, grilla, gDB().gEsAdmin ? Modo::Completo : Modo::Actual, SalDe(codigo, grilla));
  r.dueno = IdUsuario(r.sal);
  return r;
}

Registro DelUsuario(const QString& codigo, const QTableWidget* grilla, const LecturaActual& actual) {
  Registro r = Armar(codigo, grilla, gDB().gEsAdmin ? Modo::Completo : Modo::Actual, SalDe(codigo, grilla), &actual);
  r.dueno = IdUsuario(r.sal);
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

bool EsDelUsuario(const Registro& r) { return !r.dueno.isEmpty() && r.dueno == IdUsuario(r.sal); }

namespace {

Lectura LeerCon(const QString& codigo, const Registro& r, const LecturaActual* actual) {
  Lectura l;
  // A saver who read nothing of an account put nothing of it in the figures.
  QList<const Cuenta*> leidas;
  for (const Cuenta& c : r.cuentas)
    if (c.estado != 'N') leidas << &c;
  if (leidas.isEmpty() || gDB().gEsAdmin) return l;

  // Each recorded account found by its digest: among the definition's accounts, and
  // for one since removed from it, in the chart.
  QHash<QString, QString> porId;
  QSet<QString> porIdDefinicion;
  for (const FilaCuenta& f : CuentasDeLaDefinicion(codigo)) {
    porId.insert(IdCuenta(r.sal, f.cuenta), f.cuenta);
    porIdDefinicion.insert(f.cuenta.toUpper());
  }
  const bool faltan = std::any_of(leidas.begin(), leidas.end(), [&](const Cuenta* c) { return !porId.contains(c->id); });
  if (faltan) {
    ado::Recordset rs =
        gDB().gCnn.Execute(QStringLiteral("SELECT LTRIM(RTRIM(TODAS.CODIGO)) AS C FROM @Admin_MA_CUENTAS TODAS"));
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString c = rs.Value(QStringLiteral("C")).ToString().trimmed();
      porId.insert(IdCuenta(r.sal, c), c);
    }
  }
  QStringList codigos;
  QSet<QString> sumadas;
  for (const Cuenta* c : leidas) {
    if (!porId.contains(c->id)) continue;
    const QString cuenta = porId.value(c->id);
    if (!codigos.contains(cuenta)) codigos << cuenta;
    if (c->estado == 'P') sumadas.insert(cuenta.toUpper());
  }
  // What he reads, read already when it covers these accounts (one since removed from
  // the definition is not in it); otherwise read here, the keys summed only of the
  // accounts whose saver had lines left out, the only ones compared by them.
  const bool propia = actual && actual->codigo == codigo.trimmed() &&
                      std::all_of(codigos.cbegin(), codigos.cend(), [&](const QString& c) {
                        return porIdDefinicion.contains(c.toUpper());
                      });
  const LecturaActual leida = propia ? LecturaActual{} : Reunir(codigo, codigos, true, sumadas);
  const LecturaActual& a = propia ? *actual : leida;

  for (const Cuenta* c : leidas) {
    const auto codigo = porId.constFind(c->id);
    // An account he can no longer be tested on is not known to be his to read.
    bool igual = false;
    if (codigo != porId.constEnd()) {
      const Vista v = VistaDe(a, *codigo, r.sal);
      igual = v.estado == 'F' || (v.estado == 'P' && c->estado == 'P' && !v.huella.isEmpty() && v.huella == c->huella);
    }
    if (igual) continue;
    l.todo = false;
    if (c->principal) l.inicial = false;
    for (int f : c->filas) l.proyectadas.insert(f);
  }
  return l;
}

}  // namespace

Lectura Leer(const QString& codigo, const Registro& r) { return LeerCon(codigo, r, nullptr); }

Lectura Leer(const QString& codigo, const Registro& r, const LecturaActual& actual) {
  return LeerCon(codigo, r, &actual);
}

QString Texto(const Registro& r) {
  QStringList partes{QStringLiteral("S") + r.sal, QStringLiteral("U") + r.dueno};
  for (const Cuenta& c : r.cuentas) {
    QString t = c.id + QLatin1Char(c.estado);
    if (c.estado == 'P') t += c.huella;
    if (c.principal) t += QStringLiteral("*");
    for (int f : c.filas) t += QLatin1Char('-') + QString::number(f);
    partes << t;
  }
  return partes.join(QLatin1Char(';')) + kFin;
}

QString TextoBreve(const Registro& r) {
  return QStringLiteral("S") + r.sal + QStringLiteral(";U") + r.dueno + QStringLiteral(";*") + kFin;
}

std::optional<Registro> DeTexto(const QString& texto) {
  if (!texto.endsWith(kFin)) return std::nullopt;
  const QStringList partes = texto.chopped(1).split(QLatin1Char(';'));
  if (partes.size() < 2 || !partes[0].startsWith(QLatin1Char('S')) || !partes[1].startsWith(QLatin1Char('U')))
    return std::nullopt;
  Registro r;
  r.sal = partes[0].mid(1);
  r.dueno = partes[1].mid(1);
  if (partes.size() == 3 && partes[2] == QLatin1String("*")) {
    r.lista = false;
    return r;
  }
  for (const QString& p : partes.mid(2)) {
    if (p.size() < kLargoId + 1) return std::nullopt;
    Cuenta c;
    c.id = p.left(kLargoId);
    c.estado = p.at(kLargoId).toLatin1();
    QString resto = p.mid(kLargoId + 1);
    if (c.estado == 'P') {
      c.huella = resto.left(kLargoHuella);
      resto = resto.mid(kLargoHuella);
    } else if (c.estado != 'F' && c.estado != 'N') {
      return std::nullopt;
    }
    c.principal = resto.startsWith(QLatin1Char('*'));
    for (const QString& f : resto.mid(c.principal ? 1 : 0).split(QLatin1Char('-'), Qt::SkipEmptyParts))
      c.filas << f.toInt();
    r.cuentas << c;
  }
  return r;
}

const QString& Prefijo() { return kPrefijo; }

bool EsTrozo(const QString& texto) { return texto.trimmed().startsWith(kPrefijo); }

std::optional<QStringList> Trozos(const QString& texto, const QList<int>& anchos) {
  QStringList trozos;
  qsizetype desde = 0;
  for (int ancho : anchos) {
    if (desde >= texto.size()) break;
    const qsizetype cabe = std::min<qsizetype>(ancho, 4000) - kPrefijo.size();
    if (cabe <= 0) {
      trozos << QString();
      continue;
    }
    trozos << kPrefijo + texto.mid(desde, cabe);
    desde += cabe;
  }
  if (desde < texto.size()) return std::nullopt;
  return trozos;
}

QString Unir(const QStringList& trozos) {
  QString texto;
  for (const QString& t : trozos)
    if (EsTrozo(t)) texto += t.trimmed().mid(kPrefijo.size());
  return texto;
}

bool EsMarcaAnterior(const QString& texto) { return texto.trimmed().startsWith(kMarcaAnterior); }

}  // namespace DerechosProyeccion
