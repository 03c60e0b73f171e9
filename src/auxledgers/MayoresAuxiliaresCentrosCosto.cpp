// The cost-centre branch of the general-ledger builder: for each code of the
// caller's list, one AUX_MAYORES row per cost-centre line of the fiscal year inside
// the dates and accounts asked for, grouped by cost centre and account, each row
// carrying its group's balances. The whole run is one transaction. The lines are
// read a few accounts of one centre at a time, so the run holds as much memory on
// a large journal as on a small one.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/CorridaAuxiliar.h"
#include "auxledgers/MayoresAuxiliaresCentrosCostoInterno.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using namespace centros_costo;
using ValoresLeidos::ComoFecha;
using ValoresLeidos::Importe;

// An entry the cost-centre lines name, by its register type (trimmed, as the lines
// give it, numbered in the order first met), month and number, with its journal
// lines once they are found.
struct AsientoCentros {
  DiarioDelEjercicio::Asiento lineas;
};
using ClaveAsiento = std::tuple<int, double, double>;
struct HashAsiento {
  std::size_t operator()(const ClaveAsiento& c) const {
    const std::hash<double> h;
    return h(std::get<2>(c)) * 31u + h(std::get<1>(c)) * 7u + static_cast<std::size_t>(std::get<0>(c));
  }
};

// A cost-centre line to write, as read.
struct LineaCentro {
  QString ccosto, cuenta;  // the code as stored; the account trimmed
  Variant fecha, asiento, secuencia, tipoReg, importe;
  bool debe = false;
  const AsientoCentros* entrada = nullptr;  // none when it names no entry
};

// Values kept where they were made, in blocks made ready at their full size: a
// value is never moved or copied once made, and a block is one allocation.
template <typename T>
class Bloques {
 public:
  T& emplace_back() {
    if (bloques_.empty() || bloques_.back().size() == kTamano) bloques_.emplace_back().reserve(kTamano);
    ++tamano_;
    return bloques_.back().emplace_back();
  }
  T& back() { return bloques_.back().back(); }
  const T& operator[](std::size_t n) const { return bloques_[n / kTamano][n % kTamano]; }
  std::size_t size() const { return tamano_; }
  void clear() {
    bloques_.clear();
    tamano_ = 0;
  }

 private:
  static constexpr std::size_t kTamano = 128;
  std::vector<std::vector<T>> bloques_;
  std::size_t tamano_ = 0;
};

// How a journal line's sequence stands against another's in an ascending SQL
// order: nulls first, then numbers, then texts.
int CompararOrden(const LineaDiario& a, const LineaDiario& b, const Textos& textos) {
  if (a.rangoSecuencia != b.rangoSecuencia) return a.rangoSecuencia < b.rangoSecuencia ? -1 : 1;
  if (a.rangoSecuencia == 1) return a.secuencia < b.secuencia ? -1 : (a.secuencia > b.secuencia ? 1 : 0);
  if (a.rangoSecuencia == 2) return textos[a.secuenciaTexto].compare(textos[b.secuenciaTexto]);
  return 0;
}

// The journal line a cost-centre line belongs to: the first of its entry's lines on
// its account, in sequence order, then in the order read; null when there is none.
// Accounts meet as the engine compares them, trailing blanks and letter case aside.
const LineaDiario* LineaDeDiario(const LineaCentro& l, const Textos& textos) {
  if (!l.entrada) return nullptr;
  const LineaDiario* elegida = nullptr;
  const DiarioDelEjercicio::Asiento& a = l.entrada->lineas;
  for (const LineaDiario* d = a.primera; d != a.primera + a.cuantas; ++d) {
    const QString& cuenta = textos[d->cuenta];
    if (cuenta != l.cuenta && cuenta.compare(l.cuenta, Qt::CaseInsensitive) != 0) continue;
    if (elegida && CompararOrden(*d, *elegida, textos) >= 0) continue;
    elegida = d;
  }
  return elegida;
}

// How many list elements one set of reads serves: their codes are bound in the
// statements, and a server takes a limited number of values.
constexpr qsizetype kCentrosPorLectura = 50;
constexpr std::size_t kFilasPorLote = 2048;
// A read of a centre's lines takes the accounts that together hold about this many
// lines, and at most this many accounts (bound in the statement): what the run
// holds at a time.
constexpr qint64 kLineasPorTanda = 32768;
constexpr std::size_t kCuentasPorTanda = 128;

// A centre and account of a part's lines as the engine groups them (a code and an
// account, as stored on one of their lines), with how many lines they hold.
struct ClaveCentroCuenta {
  QString ccosto, cuenta;
  qint64 lineas = 0;
};

}  // namespace

// One run of MayorCentrosDeCosto: what it was asked for, the rows it has still to
// write, and the group it is in, which lives from one part of the list to the next.
struct MayoresAuxiliares::CorridaCentros {
  // The elements of one part of the list that name a code, and their codes trimmed.
  struct Parte {
    QList<qsizetype> elementos;
    QStringList centros;
  };

  MayoresAuxiliares& m;
  ado::Connection& cn;
  Procedimiento& p;
  Transaccion& t;
  ProgresoConstructor& progreso;
  const QString& Ejercicio;
  const QString& Fecha_Desde;
  const QString& Fecha_Hasta;
  QString ejercicio, filtro, usuario;
  // The dates' ends, bound where kFechas stands, after the fiscal year's values.
  QList<Variant> fechas;
  QList<Variant> rango;
  LoteInsercion lote;
  Variant vacio = Texto(Variant());
  // The centres and accounts of this part's lines, each code's in the order its rows
  // are written, by the code trimmed and in capitals.
  QHash<QString, std::vector<ClaveCentroCuenta>> claves;
  // The lines of the accounts read last, in the order they are written, and the
  // entries they name.
  Bloques<LineaCentro> lineas;
  std::unordered_map<ClaveAsiento, AsientoCentros, HashAsiento> asientos;
  QStringList tipos;  // the register types of the entries, as numbered in their keys
  DiarioDelEjercicio diario;
  // The last written key and its group's balances.
  QString ultimoCentro, ultimaCuenta;
  Currency anterior, periodo, parcial;
  // The last row's code as written and date, made for the row before.
  QString alineadoDe;
  Variant alineado;
  std::optional<QDate> ultimoDia;
  Variant fechaFila;
  bool abandonada = false;

  CorridaCentros(MayoresAuxiliares& m, ado::Connection& cn, Procedimiento& p, Transaccion& t,
                 ProgresoConstructor& progreso, const QString& Ejercicio, const QString& Fecha_Desde,
                 const QString& Fecha_Hasta, const Variant& CuentaDesde, const Variant& CuentaHasta)
      : m(m), cn(cn), p(p), t(t), progreso(progreso), Ejercicio(Ejercicio), Fecha_Desde(Fecha_Desde),
        Fecha_Hasta(Fecha_Hasta), ejercicio(vbrt::Trim(Ejercicio)),
        usuario(m.gUsuarioLogeado.isNull() ? QStringLiteral("") : m.gUsuarioLogeado),
        lote(cn,
             QStringLiteral("INSERT INTO AUX_MAYORES (Cuenta, Usuario, CCosto, [numero asiento], Secuencia, "
                            "fecha, Tipo_Reg, Detalle, TC, Sucursal, Numero, letra, [Importe-debe], "
                            "[Importe-Haber], SALDO_PARCIAL, SALDO_ANTERIOR, Saldo_periodo, Saldo_Actual) "
                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")) {
    // Lines outside the dates or the accounts write nothing and move no group key,
    // so the reads leave them out.
    CondicionCuentas::Rango(QStringLiteral("LTRIM(RTRIM(c.CUENTA))"), ValoresSql::Texto(CuentaDesde).trimmed(),
                            ValoresSql::Texto(CuentaHasta).trimmed(), filtro, rango);
    fechas = {ValoresSql::Fecha(Fecha_Desde), ValoresSql::Fecha(Fecha_Hasta)};
  }

  static Parte ElementosDe(const QStringList& gCcostos, qsizetype inicio) {
    Parte parte;
    QSet<QString> vistos;
    for (qsizetype i = inicio; i < std::min(gCcostos.size(), inicio + kCentrosPorLectura); ++i) {
      const QString elemento = gCcostos.at(i);
      if (vbrt::Trim(elemento).isEmpty() || Utilidades::EstaVacio(elemento)) continue;
      parte.elementos << i;
      const QString codigo = vbrt::Trim(elemento);
      if (!vistos.contains(Clave(codigo))) {
        vistos.insert(Clave(codigo));
        parte.centros << codigo;
      }
    }
    return parte;
  }

  // The centres and accounts of the part's lines, in the order their rows are
  // written, read from the centres' index alone; each element then takes those of
  // its code. Each pair is one the engine tells apart: a read of a pair's lines by
  // its texts finds no other pair's.
  bool LeerClaves(const Parte& parte) {
    QList<Variant> parametros;
    for (int i = 0; i < 2; ++i)
      for (const QString& c : parte.centros) parametros << Variant(c);
    parametros << Variant(ejercicio) << Variant(ejercicio) << fechas << rango;
    // Grouped first as the index holds the lines (centre, fiscal year, account), so
    // the engine sorts the groups instead of every line.
    const QString sql =
        QStringLiteral("SELECT g.CCOSTO, g.CUENTA, SUM(g.LINEAS) FROM (SELECT c.CCOSTO, c.PERIODO, c.CUENTA, "
                       "COUNT(*) AS LINEAS FROM MV_ASIENTOSCCOSTO c WHERE ") +
        RecortadoEn(QStringLiteral("c.CCOSTO"), static_cast<int>(parte.centros.size())) + QStringLiteral(" AND ") +
        RecortadoEn(QStringLiteral("c.PERIODO"), 1) + kFechas + filtro + CuentaVisibleCentros() +
        QStringLiteral(" GROUP BY c.CCOSTO, c.PERIODO, c.CUENTA) g GROUP BY g.CCOSTO, g.CUENTA ORDER BY g.CCOSTO, g.CUENTA");
    return t.Paso(p, [&] {
      claves.clear();
      cn.ForEachRow(sql, parametros, [&](const QList<Variant>& f) {
        const QString ccosto = ValoresSql::Texto(f[0]), cuenta = ValoresSql::Texto(f[1]);
        claves[Clave(ccosto)].push_back({ccosto, cuenta, Utilidades::NoNuloNum(f[2]).ToLong()});
      });
    });
  }

  // The lines of some accounts of one centre (its keys from `primera` to before
  // `fin`, all of one code as stored), in the order the rows are written. Each names
  // its entry.
  bool LeerTanda(const QString& centro, const std::vector<ClaveCentroCuenta>& suyas, std::size_t primera,
                 std::size_t fin) {
    // The last account fills the places left over: one statement serves every read.
    QList<Variant> parametros{Variant(suyas[primera].ccosto), Variant(centro), Variant(centro)};
    for (std::size_t n = 0; n < kCuentasPorTanda; ++n)
      parametros << Variant(suyas[std::min(primera + n, fin - 1)].cuenta);
    parametros << Variant(ejercicio) << Variant(ejercicio) << fechas << rango;
    QString cuentas = QStringLiteral("?");
    for (std::size_t n = 1; n < kCuentasPorTanda; ++n) cuentas += QStringLiteral(", ?");
    const QString sql =
        QStringLiteral("SELECT c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.Tipo_Reg, "
                       "c.[DEBE-HABER], c.IMPORTE, c.Mes_Operativo FROM MV_ASIENTOSCCOSTO c WHERE c.CCOSTO = ? AND ") +
        RecortadoEn(QStringLiteral("c.CCOSTO"), 1) + QStringLiteral(" AND c.CUENTA IN (") + cuentas +
        QStringLiteral(") AND ") + RecortadoEn(QStringLiteral("c.PERIODO"), 1) + kFechas + filtro +
        CuentaVisibleCentros() +
        QStringLiteral(" ORDER BY c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.Mes_Operativo, "
                       "c.Tipo_Reg");
    return t.Paso(p, [&] {
      lineas.clear();
      asientos.clear();
      tipos.clear();
      cn.ForEachRow(sql, parametros, [&](const QList<Variant>& f) {
        LineaCentro& l = lineas.emplace_back();
        l.ccosto = ValoresSql::Texto(f[0]);
        l.cuenta = vbrt::Trim(ValoresSql::Texto(f[1]));
        l.fecha = f[2];
        l.asiento = f[3];
        l.secuencia = f[4];
        l.tipoReg = f[5];
        l.debe = ValoresSql::Texto(f[6]).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        l.importe = f[7];
        // A line without month or number names no entry, as no journal line equals a null.
        if (!f[3].IsNull() && !f[3].IsEmpty() && !f[8].IsNull() && !f[8].IsEmpty()) {
          const QString tipo = vbrt::Trim(Utilidades::NoNuloTexto(f[5]));
          // Nearly every line has the same type: the last one is looked at first.
          qsizetype n = tipos.isEmpty() || tipos.constLast() != tipo ? tipos.indexOf(tipo) : tipos.size() - 1;
          if (n < 0) {
            n = tipos.size();
            tipos << tipo;
          }
          AsientoCentros& a = asientos[ClaveAsiento(static_cast<int>(n), f[8].ToDouble(), f[3].ToDouble())];
          l.entrada = &a;
        }
      });
    });
  }

  // The journal lines of the entries the lines read last name, from the fiscal
  // year's journal, each register type read once for the run.
  bool LeerDiario() {
    return t.Paso(p, [&] {
      for (auto& [clave, a] : asientos) {
        const auto [tipo, mes, numero] = clave;
        a.lineas = diario.Buscar(cn, ejercicio, tipos.at(tipo), mes, numero);
      }
    });
  }

  // The balances of the part's centres, read inside the run's transaction: a failed
  // read fails the run, reported as the balances are.
  void LeerSaldos(const Parte& parte) {
    Procedimiento ps(QStringLiteral("ObtieneSaldos"));
    auto saldos = m.LeerSaldosCcosto(ps, parte.centros, ejercicio, Fecha_Desde, Fecha_Hasta);
    if (saldos) m.saldosCcosto_ = saldos;
  }

  // A line's row; a new group (centre or account) starts from its balances.
  QList<Variant> Fila(const LineaCentro& l) {
    // Texts equal as stored are equal keys; only others need comparing as keys.
    if ((l.ccosto != ultimoCentro && Clave(l.ccosto) != Clave(ultimoCentro)) ||
        (l.cuenta != ultimaCuenta && Clave(l.cuenta) != Clave(ultimaCuenta))) {
      anterior = m.ObtieneSaldos(l.ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, l.cuenta,
                                 Variant(QStringLiteral("ANTERIOR")));
      periodo = m.ObtieneSaldos(l.ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, l.cuenta);
      parcial = anterior;
    }
    QList<Variant> fila;
    if (!t.Paso(p, [&] {
          const Currency importe = Importe(l.importe);
          const auto dia = ComoFecha(l.fecha);
          const Currency nuevoParcial = l.debe ? parcial + importe : parcial - importe;
          const LineaDiario* d = LineaDeDiario(l, diario.textos());
          const Textos& x = diario.textos();
          // A centre's rows share its code, and lines of one day follow each other:
          // each is made once for them.
          if (l.ccosto != alineadoDe || alineado.IsEmpty()) {
            alineadoDe = l.ccosto;
            alineado = Variant(Utilidades::AlinearDerecha(l.ccosto, 4));
          }
          if (dia && (!ultimoDia || *ultimoDia != *dia)) {
            ultimoDia = dia;
            fechaFila = ValoresLeidos::ValorFecha(*dia);
          }
          fila = {Variant(l.cuenta), Variant(usuario), alineado,
                  l.asiento, l.secuencia, dia ? fechaFila : l.fecha, l.tipoReg,
                  d ? Columna(x[d->detalle]) : vacio, d ? Columna(x[d->tc]) : vacio,
                  d ? Columna(x[d->sucursal]) : vacio, d ? Columna(x[d->numero]) : vacio,
                  d ? Columna(x[d->letra]) : vacio,
                  Variant(l.debe ? importe : Currency()), Variant(l.debe ? Currency() : importe),
                  Variant(nuevoParcial), Variant(anterior), Variant(periodo), Variant(anterior + periodo)};
          parcial = nuevoParcial;
          ultimoCentro = l.ccosto;
          ultimaCuenta = l.cuenta;
        }))
      fila.clear();
    return fila;
  }

  // The part's rows, element after element, each with the lines of its code read a
  // few accounts at a time; false when the run failed. A confirmed cancel keeps the
  // rows before it.
  bool Escribir(const QStringList& gCcostos, const Parte& parte) {
    for (qsizetype k = 0; !abandonada && k < parte.elementos.size(); ++k) {
      const QString elemento = gCcostos.at(parte.elementos[k]);
      const QString clave = Clave(vbrt::Trim(elemento));
      const auto suyas = claves.constFind(clave);
      if (suyas == claves.constEnd()) continue;
      // The code as the part's reads bound it.
      QString centro;
      for (const QString& c : parte.centros)
        if (Clave(c) == clave) centro = c;
      const std::vector<ClaveCentroCuenta>& v = *suyas;
      for (std::size_t primera = 0; !abandonada && primera < v.size();) {
        // Accounts of one code as stored, up to about kLineasPorTanda lines.
        std::size_t fin = primera + 1;
        qint64 tanda = v[primera].lineas;
        while (fin < v.size() && fin - primera < kCuentasPorTanda && tanda + v[fin].lineas <= kLineasPorTanda &&
               v[fin].ccosto == v[primera].ccosto)
          tanda += v[fin++].lineas;
        if (!LeerTanda(centro, v, primera, fin)) return false;
        if (lineas.size() > 0 && !LeerDiario()) return false;
        for (std::size_t n = 0; n < lineas.size(); ++n) {
          const LineaCentro& l = lineas[n];
          progreso.Avanzar(elemento, l.cuenta);
          if (progreso.Abandonar([&] { progreso.Avanzar(elemento, l.cuenta); })) {
            abandonada = true;
            break;
          }
          QList<Variant> fila = Fila(l);
          if (fila.isEmpty()) return false;
          lote.Agregar(std::move(fila));
          if (lote.Pendientes() >= kFilasPorLote && !lote.Escribir(t, p)) return false;
        }
        primera = fin;
      }
    }
    return true;
  }

  // One part of the list: its centres and accounts and their balances, then its rows.
  bool Generar(const QStringList& gCcostos, qsizetype inicio) {
    const Parte parte = ElementosDe(gCcostos, inicio);
    if (parte.elementos.isEmpty()) return true;
    if (!LeerClaves(parte)) return false;
    if (!claves.isEmpty()) LeerSaldos(parte);
    return Escribir(gCcostos, parte);
  }
};

bool MayoresAuxiliares::MayorCentrosDeCosto(const QString& Ejercicio, const QString& Fecha_Desde,
                                            const QString& Fecha_Hasta, bool EsMayor, QStringList& gCcostos,
                                            const Variant& CuentaDesde, const Variant& CuentaHasta, bool EsLegal) {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(ValoresLeidos::RutinaMayor());
  const QString titulo = QStringLiteral("Generando el Reporte");
  saldosCcosto_.reset();
  auto t = Transaccion::Abrir(cn, p);
  if (!t) return false;
  ProgresoConstructor progreso;
  progreso.Abrir(titulo, !(EsMayor && EsLegal));
  CorridaCentros corrida(*this, cn, p, *t, progreso, Ejercicio, Fecha_Desde, Fecha_Hasta, CuentaDesde, CuentaHasta);
  bool listo = true;
  for (qsizetype inicio = 0; listo && !corrida.abandonada && inicio < gCcostos.size(); inicio += kCentrosPorLectura)
    listo = corrida.Generar(gCcostos, inicio);
  // The rows before a confirmed cancel stand too.
  if (listo) listo = corrida.lote.Escribir(*t, p);
  // The run is marked complete in the commit of its rows: the two stand or go together.
  if (listo)
    listo = t->Paso(p, [&] { CorridaAuxiliar::Terminar(cn, QStringLiteral("AUX_MAYORES"), gUsuarioLogeado); });
  progreso.Cerrar();
  saldosCcosto_.reset();
  if (!listo || !t->Confirmar()) {
    t->Deshacer();
    Transaccion::AvisarNadaGrabado(titulo);
    return false;
  }
  // A cancelled run keeps the list: only a complete one empties it.
  if (!corrida.abandonada) gCcostos.clear();
  return true;
}
