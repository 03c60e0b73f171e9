// The cost-centre branch of the general-ledger builder: for each code of the
// caller's list, one AUX_MAYORES row per cost-centre line of the fiscal year inside
// the dates and accounts asked for, grouped by cost centre and account, each row
// carrying its group's balances. The whole run is one transaction.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/CorridaAuxiliar.h"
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
#include <vector>
#include <optional>

namespace {

using ValoresLeidos::ComoFecha;
using ValoresLeidos::Importe;

// A text value for a column.
Variant Texto(const Variant& v) { return ValoresLeidos::TextoColumna(Utilidades::NoNuloTexto(v)); }

// Accounts and codes meet as the database compares them: trimmed, case ignored.
QString Clave(const QString& texto) { return vbrt::Trim(texto).toUpper(); }

// The fiscal year before `ejercicio` as a number in text, or none (Null, which
// matches no line) for fiscal year 1 and below.
Variant EjercicioAnterior(const QString& ejercicio) {
  const double n = vbrt::Val(vbrt::Trim(ejercicio));
  if (n <= 1) return Variant::Null();
  return Variant(QString::number(n - 1, 'g', 15));
}

// The visible accounts of the cost-centre lines. An account the user's chart shows
// as stored passes at once; any other is judged trimmed: an account of the chart
// that the user's chart hides leaves its lines out, lines of accounts outside the
// chart stay, as for an administrator.
QString CuentaVisibleCentros() {
  return QStringLiteral(
      " AND (c.CUENTA IN (SELECT CODIGO FROM MA_CUENTAS) OR "
      "LTRIM(RTRIM(c.CUENTA)) NOT IN (SELECT LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR "
      "LTRIM(RTRIM(c.CUENTA)) IN (SELECT LTRIM(RTRIM(CODIGO)) FROM MA_CUENTAS))");
}

// A trimmed comparison of a text column with one value, or with each of a list of
// values ("c.PERIODO", 2): the stored text is trimmed only when it does not match
// as it stands, which most lines do. Written as a CASE so that no engine reads the
// lines through an index by it: the lines are read in their own order, the
// journal's, which keeps the journal lookups beside each other.
QString RecortadoEn(const QString& columna, int valores) {
  QString lista;
  for (int i = 0; i < valores; ++i) lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return QStringLiteral("CASE WHEN %1 IN (%2) THEN 1 WHEN LTRIM(RTRIM(%1)) IN (%2) THEN 1 ELSE 0 END = 1")
      .arg(columna, lista);
}

}  // namespace

struct MayoresAuxiliares::SaldosCcosto {
  // The fiscal year and dates the sums below belong to, and the cost centres they
  // cover (trimmed, in capitals).
  QString ejercicio, desde, hasta;
  QSet<QString> centros;
  struct Cuenta {
    Currency arrastre;  // the previous fiscal year, whatever the dates
    Currency previo;    // this fiscal year before FechaDesde
    Currency periodo;   // this fiscal year from FechaDesde to FechaHasta
  };
  // By centre and account, both trimmed and in capitals.
  QHash<QString, Cuenta> cuentas;
  std::optional<QDate> inicio;  // first day of the fiscal year, once read

  static QString Llave(const QString& centro, const QString& cuenta) {
    return Clave(centro) + QLatin1Char('\n') + Clave(cuenta);
  }
};

std::shared_ptr<MayoresAuxiliares::SaldosCcosto> MayoresAuxiliares::LeerSaldosCcosto(
    Procedimiento& p, const QStringList& centros, const QString& ejercicio, const QString& FechaDesde,
    const QString& FechaHasta) {
  ado::Connection& cn = gDB().gCnn;
  auto nuevo = std::make_shared<SaldosCcosto>();
  nuevo->ejercicio = ejercicio;
  nuevo->desde = FechaDesde;
  nuevo->hasta = FechaHasta;
  for (const QString& c : centros) nuevo->centros.insert(Clave(c));
  // Inside the run's transaction a failed read fails the run, whatever the answer.
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
  const bool leido = t && t->Paso(p, [&] {
    nuevo->cuentas.clear();
    const QString d1 = Utilidades::FechaSQL(FechaDesde);
    const QString d2 = Utilidades::FechaSQL(FechaHasta);
    const QString neto =
        QStringLiteral("CASE WHEN c.[DEBE-HABER] = 'D' THEN c.IMPORTE WHEN c.[DEBE-HABER] = 'H' THEN -c.IMPORTE ELSE 0 END");
    const Variant previo = EjercicioAnterior(ejercicio);
    // Every centre and account at once, grouped as stored: the groups that meet
    // trimmed are added up below. Each sum times 1.0: a driver that types a computed
    // column by its first row would otherwise read whole sums as integers and cut the
    // decimals of the next.
    QList<Variant> parametros{previo, previo, Variant(ejercicio), Variant(ejercicio), Variant(ejercicio),
                              Variant(ejercicio)};
    for (int i = 0; i < 2; ++i)
      for (const QString& c : centros) parametros << Variant(c);
    parametros << Variant(ejercicio) << previo << Variant(ejercicio) << previo;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT c.CCOSTO, c.CUENTA, "
                           "1.0 * SUM(CASE WHEN %4 THEN %1 ELSE 0 END) AS ARRASTRE, "
                           "1.0 * SUM(CASE WHEN %5 AND c.FECHA < %2 THEN %1 ELSE 0 END) AS PREVIO, "
                           "1.0 * SUM(CASE WHEN %5 AND c.FECHA >= %2 AND c.FECHA <= %3 THEN %1 ELSE 0 END) AS PERIODO "
                           "FROM MV_ASIENTOSCCOSTO c WHERE %6 AND %7")
                .arg(neto, d1, d2, RecortadoEn(QStringLiteral("c.PERIODO"), 1),
                     RecortadoEn(QStringLiteral("c.PERIODO"), 1),
                     RecortadoEn(QStringLiteral("c.CCOSTO"), static_cast<int>(centros.size())),
                     RecortadoEn(QStringLiteral("c.PERIODO"), 2)) +
                CuentaVisibleCentros() + QStringLiteral(" GROUP BY c.CCOSTO, c.CUENTA"),
            &cn, parametros);
    for (; !rs.Eof(); rs.MoveNext()) {
      SaldosCcosto::Cuenta& c = nuevo->cuentas[SaldosCcosto::Llave(ValoresSql::Texto(rs(0).Value()),
                                                                   ValoresSql::Texto(rs(1).Value()))];
      c.arrastre += Importe(rs(2).Value());
      c.previo += Importe(rs(3).Value());
      c.periodo += Importe(rs(4).Value());
    }
  });
  if (t) t->Confirmar();
  if (!leido) return nullptr;
  return nuevo;
}

Currency MayoresAuxiliares::ObtieneSaldos(const QString& CCosto, const QString& Ejercicio,
                                          const QString& FechaDesde, const QString& FechaHasta,
                                          const QString& Cuenta, const Variant& Tipo) {
  const QString modo = (Tipo.IsEmpty() || Tipo.IsNull()) ? QStringLiteral("PERIODO") : ValoresSql::Texto(Tipo).toUpper();
  const bool anterior = modo == QLatin1String("ANTERIOR");
  if (!anterior && modo != QLatin1String("PERIODO")) return Currency();
  Procedimiento p(QStringLiteral("ObtieneSaldos"));
  SaldosCcosto* s = saldosCcosto_.get();
  const QString centro = vbrt::Trim(CCosto);
  const QString ejercicio = vbrt::Trim(Ejercicio);
  if (!s || !s->centros.contains(Clave(centro)) || s->ejercicio != ejercicio || s->desde != FechaDesde ||
      s->hasta != FechaHasta) {
    // Every account of the centre in one grouped read: the run asks for them one
    // group after another.
    auto nuevo = LeerSaldosCcosto(p, {centro}, ejercicio, FechaDesde, FechaHasta);
    if (!nuevo) return Currency();
    saldosCcosto_ = nuevo;
    s = nuevo.get();
  }
  const SaldosCcosto::Cuenta c = s->cuentas.value(SaldosCcosto::Llave(centro, Cuenta));
  if (!anterior) return c.periodo;
  // The fiscal year's first day: when the dates start there, its earlier lines are none.
  Currency resultado = c.arrastre;
  p.Paso([&] {
    if (!s->inicio) {
      const Variant v = gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QString::number(vbrt::Val(ejercicio), 'g', 15),
                                         QStringLiteral("[FECHA DESDE]"), QStringLiteral("PERIODO"),
                                         Variant(ado::adInteger));
      const auto inicio = ComoFecha(v);
      if (!inicio)
        throw VbError(VbErr::TypeMismatch,
                      QStringLiteral("El ejercicio %1 no tiene fecha de inicio").arg(ejercicio));
      s->inicio = inicio;
    }
    const auto desde = vbrt::ParseDate(FechaDesde.trimmed());
    if (!desde) throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    if (*s->inicio != desde->date()) resultado += c.previo;
  });
  // Left at the error box: nothing of the result was reached.
  if (p.Abandonado()) return Currency();
  return resultado;
}

namespace {

// A cost-centre line to write, as read.
struct LineaCentro {
  QString ccosto, cuenta;  // the code as stored; the account trimmed
  Variant fecha, asiento, secuencia, tipoReg, importe;
  bool debe = false;
  qint64 id = 0;
};

// The journal columns a cost-centre line takes, and the order of the journal line
// they came from (its sequence and identity).
struct DatosDiario {
  qint64 linea = 0;  // the cost-centre line's identity
  Variant secuencia;
  qint64 id = 0;
  Variant detalle, tc, sucursal, numero, letra;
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
  T& operator[](std::size_t n) { return bloques_[n / kTamano][n % kTamano]; }
  const T& operator[](std::size_t n) const { return bloques_[n / kTamano][n % kTamano]; }
  T& back() { return bloques_.back().back(); }
  std::size_t size() const { return tamano_; }
  bool empty() const { return tamano_ == 0; }
  void clear() {
    bloques_.clear();
    tamano_ = 0;
  }

 private:
  static constexpr std::size_t kTamano = 128;
  std::vector<std::vector<T>> bloques_;
  std::size_t tamano_ = 0;
};

// Where a value stands in an ascending SQL order: nulls first, then numbers, then texts.
int CompararOrden(const Variant& a, const Variant& b) {
  const auto rango = [](const Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return 0;
    return v.Type() == VarType::String ? 2 : 1;
  };
  const int ra = rango(a), rb = rango(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) {
    const double x = a.ToDouble(), y = b.ToDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ra == 2) return a.ToString().compare(b.ToString());
  return 0;
}

// How many list elements one set of reads serves: their codes are bound in the
// statements, and a server takes a limited number of values.
constexpr qsizetype kCentrosPorLectura = 50;

}  // namespace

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

  const QString ejercicio = vbrt::Trim(Ejercicio);
  const QString desde = ValoresSql::Texto(CuentaDesde).trimmed();
  const QString hasta = ValoresSql::Texto(CuentaHasta).trimmed();
  // Lines outside the dates or the accounts write nothing and move no group key,
  // so the reads leave them out.
  QString filtro;
  QList<Variant> rango;
  CondicionCuentas::Rango(QStringLiteral("LTRIM(RTRIM(c.CUENTA))"), desde, hasta, filtro, rango);
  const QString fechas = QStringLiteral(" AND c.FECHA >= ") + Utilidades::FechaSQL(Fecha_Desde.trimmed()) +
                         QStringLiteral(" AND c.FECHA <= ") + Utilidades::FechaSQL(Fecha_Hasta.trimmed());
  const QString usuario = gUsuarioLogeado.isNull() ? QStringLiteral("") : gUsuarioLogeado;
  LoteInsercion lote(cn,
                     QStringLiteral("INSERT INTO AUX_MAYORES (Cuenta, Usuario, CCosto, [numero asiento], Secuencia, "
                                    "fecha, Tipo_Reg, Detalle, TC, Sucursal, Numero, letra, [Importe-debe], "
                                    "[Importe-Haber], SALDO_PARCIAL, SALDO_ANTERIOR, Saldo_periodo, Saldo_Actual) "
                                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     QStringLiteral("AUX_MAYORES"), usuario);
  constexpr std::size_t kFilasPorLote = 2048;
  const Variant vacio = Texto(Variant());

  // The last written key and its group's balances live for the whole run.
  QString ultimoCentro, ultimaCuenta;
  Currency anterior, periodo, parcial;
  bool abandonada = false;
  bool listo = true;
  for (qsizetype inicio = 0; listo && !abandonada && inicio < gCcostos.size(); inicio += kCentrosPorLectura) {
    // The elements of this part of the list that name a code, and their codes trimmed.
    QList<qsizetype> elementos;
    QStringList centros;
    QSet<QString> vistos;
    for (qsizetype i = inicio; i < std::min(gCcostos.size(), inicio + kCentrosPorLectura); ++i) {
      const QString elemento = gCcostos.at(i);
      if (vbrt::Trim(elemento).isEmpty() || Utilidades::EstaVacio(elemento)) continue;
      elementos << i;
      const QString codigo = vbrt::Trim(elemento);
      if (!vistos.contains(Clave(codigo))) {
        vistos.insert(Clave(codigo));
        centros << codigo;
      }
    }
    if (elementos.isEmpty()) continue;
    // The lines of these centres, once, in the order the rows are written; each
    // element then takes those of its code.
    QList<Variant> parametros;
    for (int i = 0; i < 2; ++i)
      for (const QString& c : centros) parametros << Variant(c);
    parametros << Variant(ejercicio) << Variant(ejercicio);
    parametros << rango;
    const QString condicion = QStringLiteral(" WHERE ") +
                              RecortadoEn(QStringLiteral("c.CCOSTO"), static_cast<int>(centros.size())) +
                              QStringLiteral(" AND ") + RecortadoEn(QStringLiteral("c.PERIODO"), 1) + fechas + filtro +
                              CuentaVisibleCentros();
    // Kept where they are read: a line is never moved once made.
    Bloques<LineaCentro> lineas;
    QHash<QString, std::vector<std::size_t>> porCentro;
    listo = t->Paso(p, [&] {
      lineas.clear();
      porCentro.clear();
      // The lines come centre by centre: the last code's key serves the next line.
      QString ultimoCodigo;
      std::vector<std::size_t>* destino = nullptr;
      cn.ForEachRow(QStringLiteral("SELECT c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.Tipo_Reg, "
                                   "c.[DEBE-HABER], c.IMPORTE, c.ID FROM MV_ASIENTOSCCOSTO c") +
                        condicion +
                        QStringLiteral(" ORDER BY c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.ID"),
                    parametros, [&](const QList<Variant>& f) {
                      LineaCentro& l = lineas.emplace_back();
                      l.ccosto = ValoresSql::Texto(f[0]);
                      l.cuenta = vbrt::Trim(ValoresSql::Texto(f[1]));
                      l.fecha = f[2];
                      l.asiento = f[3];
                      l.secuencia = f[4];
                      l.tipoReg = f[5];
                      l.debe = ValoresSql::Texto(f[6]).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
                      l.importe = f[7];
                      l.id = Utilidades::NoNuloNum(f[8]).ToLong();
                      if (!destino || l.ccosto != ultimoCodigo) {
                        ultimoCodigo = l.ccosto;
                        destino = &porCentro[Clave(l.ccosto)];
                      }
                      destino->push_back(lineas.size() - 1);
                    });
    });
    // The journal line each of them belongs to is the first of the entry's lines on
    // the account, in sequence order; read in the lines' own order, the journal's,
    // and kept in the order of the lines' identities.
    Bloques<DatosDiario> diario;
    if (listo && !porCentro.isEmpty())
      listo = t->Paso(p, [&] {
        diario.clear();
        QList<Variant> valores{Variant(ejercicio)};
        valores << parametros;
        cn.ForEachRow(
            QStringLiteral("SELECT c.ID, a.SECUENCIA, a.ID, a.DETALLE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA "
                           "FROM MV_ASIENTOSCCOSTO c LEFT JOIN MV_ASIENTOS a ON a.PERIODO = ? AND "
                           "a.TIPO_REG = LTRIM(RTRIM(ISNULL(c.Tipo_Reg, ''))) AND a.MES_OPERATIVO = c.Mes_Operativo AND "
                           "a.[NUMERO ASIENTO] = c.[NUMERO ASIENTO] AND a.CUENTA = LTRIM(RTRIM(ISNULL(c.CUENTA, '')))") +
                condicion,
            valores, [&](const QList<Variant>& f) {
              // A line without its journal line (the outer join keeps the cost-centre
              // lines first, in their order) takes empty texts.
              if (f[2].IsNull()) return;
              const qint64 linea = Utilidades::NoNuloNum(f[0]).ToLong();
              const qint64 id = Utilidades::NoNuloNum(f[2]).ToLong();
              if (!diario.empty() && diario.back().linea == linea) {
                const int orden = CompararOrden(f[1], diario.back().secuencia);
                if (!(orden < 0 || (orden == 0 && id < diario.back().id))) return;
              } else {
                diario.emplace_back();
              }
              DatosDiario& d = diario.back();
              d = DatosDiario{linea, f[1], id, f[3], f[4], f[5], f[6], f[7]};
            });
        // The embedded engine gives them in the lines' order; another may not.
        bool ordenadas = true;
        for (std::size_t i = 1; ordenadas && i < diario.size(); ++i) ordenadas = diario[i - 1].linea < diario[i].linea;
        if (!ordenadas) {
          std::vector<DatosDiario> todas;
          todas.reserve(diario.size());
          for (std::size_t i = 0; i < diario.size(); ++i) todas.push_back(std::move(diario[i]));
          std::stable_sort(todas.begin(), todas.end(),
                           [](const DatosDiario& x, const DatosDiario& y) { return x.linea < y.linea; });
          diario.clear();
          for (DatosDiario& d : todas) {
            if (!diario.empty() && diario.back().linea == d.linea) {
              const int orden = CompararOrden(d.secuencia, diario.back().secuencia);
              if (orden < 0 || (orden == 0 && d.id < diario.back().id)) diario.back() = std::move(d);
              continue;
            }
            diario.emplace_back() = std::move(d);
          }
        }
      });
    if (listo && !porCentro.isEmpty()) {
      // Inside the run's transaction: a failed read fails the run, reported as the
      // balances are.
      Procedimiento ps(QStringLiteral("ObtieneSaldos"));
      auto saldos = LeerSaldosCcosto(ps, centros, ejercicio, Fecha_Desde, Fecha_Hasta);
      if (saldos) saldosCcosto_ = saldos;
    }
    for (qsizetype k = 0; listo && !abandonada && k < elementos.size(); ++k) {
      const QString elemento = gCcostos.at(elementos[k]);
      const auto suyas = porCentro.constFind(Clave(vbrt::Trim(elemento)));
      if (suyas == porCentro.constEnd()) continue;
      for (const std::size_t n : *suyas) {
        const LineaCentro& l = lineas[n];
        progreso.Avanzar(elemento, l.cuenta);
        if (progreso.Abandonar([&] { progreso.Avanzar(elemento, l.cuenta); })) {
          abandonada = true;
          break;
        }
        // Texts equal as stored are equal keys; only others need comparing as keys.
        if ((l.ccosto != ultimoCentro && Clave(l.ccosto) != Clave(ultimoCentro)) ||
            (l.cuenta != ultimaCuenta && Clave(l.cuenta) != Clave(ultimaCuenta))) {
          anterior = ObtieneSaldos(l.ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, l.cuenta, Variant(QStringLiteral("ANTERIOR")));
          periodo = ObtieneSaldos(l.ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, l.cuenta);
          parcial = anterior;
        }
        listo = t->Paso(p, [&] {
          const Currency importe = Importe(l.importe);
          const auto dia = ComoFecha(l.fecha);
          const Currency nuevoParcial = l.debe ? parcial + importe : parcial - importe;
          std::size_t bajo = 0, alto = diario.size();
          while (bajo < alto) {
            const std::size_t medio = (bajo + alto) / 2;
            if (diario[medio].linea < l.id) bajo = medio + 1;
            else alto = medio;
          }
          const bool hay = bajo < diario.size() && diario[bajo].linea == l.id;
          const DatosDiario* d = hay ? &diario[bajo] : nullptr;
          lote.Agregar({Variant(l.cuenta), Variant(usuario), Variant(Utilidades::AlinearDerecha(l.ccosto, 4)),
                        l.asiento, l.secuencia, dia ? ValoresLeidos::ValorFecha(*dia) : l.fecha, l.tipoReg,
                        hay ? Texto(d->detalle) : vacio, hay ? Texto(d->tc) : vacio, hay ? Texto(d->sucursal) : vacio,
                        hay ? Texto(d->numero) : vacio, hay ? Texto(d->letra) : vacio,
                        Variant(l.debe ? importe : Currency()), Variant(l.debe ? Currency() : importe),
                        Variant(nuevoParcial), Variant(anterior), Variant(periodo), Variant(anterior + periodo)});
          parcial = nuevoParcial;
          ultimoCentro = l.ccosto;
          ultimaCuenta = l.cuenta;
        });
        if (listo && lote.Pendientes() >= kFilasPorLote) listo = lote.Escribir(*t, p);
        if (!listo) break;
      }
    }
  }
  // The rows before a confirmed cancel stand too.
  if (listo) listo = lote.Escribir(*t, p);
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
  if (!abandonada) gCcostos.clear();
  return true;
}
