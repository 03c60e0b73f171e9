// The cost-centre branch of the general-ledger builder: for each code of the
// caller's list, one AUX_MAYORES row per cost-centre line of the fiscal year inside
// the dates and accounts asked for, grouped by cost centre and account, each row
// carrying its group's balances. The whole run is one transaction. The lines of a
// part of the list and their balances are read in one pass over the table, held by
// the numbers of their values and put in the ledger's order by the program.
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
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using namespace centros_costo;
using ValoresLeidos::ComoFecha;
using ValoresLeidos::Importe;

// A cost-centre line to write, as read.
struct LineaCentro {
  QString ccosto, cuenta;  // the code as stored; the account trimmed
  Variant fecha, asiento, secuencia, tipoReg, importe;
  bool debe = false;
  const DiarioDelEjercicio::Asiento* entrada = nullptr;  // none when it names no entry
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
  const DiarioDelEjercicio::Asiento& a = *l.entrada;
  for (std::uint32_t n = 0; n < a.cuantas; ++n) {
    const LineaDiario* d = &a[n];
    const QString& cuenta = textos[d->cuenta];
    if (cuenta != l.cuenta && cuenta.compare(l.cuenta, Qt::CaseInsensitive) != 0) continue;
    if (elegida && CompararOrden(*d, *elegida, textos) >= 0) continue;
    elegida = d;
  }
  return elegida;
}

// How many list elements one read serves: their codes are bound in the statement,
// and a server takes a limited number of values.
constexpr qsizetype kCentrosPorLectura = 50;
constexpr std::size_t kFilasPorLote = 2048;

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
  // The dates' ends, as the read binds them.
  QList<Variant> fechas;
  QList<Variant> rango;
  LoteInsercion lote;
  Variant vacio = Texto(Variant());
  // The part's lines, in the order written, and the entries they name.
  LineasCentros lineas;
  std::vector<DiarioDelEjercicio::Asiento> entradas;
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
    // Lines outside the dates or the accounts write nothing and move no group key:
    // only the others are kept to be written.
    CondicionCuentas::Rango(QStringLiteral("LTRIM(RTRIM(c.CUENTA))"), ValoresSql::Texto(CuentaDesde).trimmed(),
                            ValoresSql::Texto(CuentaHasta).trimmed(), filtro, rango);
    fechas = {ValoresSql::Fecha(Fecha_Desde), ValoresSql::Fecha(Fecha_Hasta)};
    // A run writes a row for each line of the year: on the embedded engine too a
    // statement carries a group of them.
    lote.AgruparSiempre();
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

  // The part's lines and their balances, in one pass over the table: every line of
  // the part's codes in the fiscal year or the one before, each with the sum it
  // belongs to (1: the previous fiscal year, 2: this year before the dates, 3:
  // within them), added up here exactly; those within the dates and accounts also
  // kept, to be written, but for those without an account, which name none of the
  // accounts the rows are written by. The engine judges every condition as the
  // statements of the rows and of the balances always wrote them; the program only
  // orders.
  bool Leer(const Parte& parte) {
    const Variant previo = EjercicioAnterior(ejercicio);
    QList<Variant> parametros{previo, previo, Variant(ejercicio), Variant(ejercicio)};
    parametros << fechas.at(0) << fechas << rango;
    for (int i = 0; i < 2; ++i)
      for (const QString& c : parte.centros) parametros << Variant(c);
    parametros << Variant(ejercicio) << previo << Variant(ejercicio) << previo;
    const QString sql =
        QStringLiteral("SELECT c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.Tipo_Reg, "
                       "c.Mes_Operativo, c.[DEBE-HABER], c.IMPORTE, c.PERIODO, "
                       "CASE WHEN %1 THEN 1 WHEN %1 THEN 2 ELSE 0 END AS EJERCICIO, "
                       "CASE WHEN c.FECHA < ? THEN 1 WHEN c.FECHA >= ? AND c.FECHA <= ? THEN 2 ELSE 0 END AS FECHAS, "
                       "CASE WHEN c.[DEBE-HABER] = 'D' THEN 1 WHEN c.[DEBE-HABER] = 'H' THEN -1 ELSE 0 END AS LADO, "
                       "CASE WHEN c.CUENTA IS NOT NULL%2 THEN 1 ELSE 0 END AS CUENTAS FROM MV_ASIENTOSCCOSTO c WHERE %3 AND %4")
            .arg(RecortadoEn(QStringLiteral("c.PERIODO"), 1), filtro,
                 RecortadoEn(QStringLiteral("c.CCOSTO"), static_cast<int>(parte.centros.size())),
                 RecortadoEn(QStringLiteral("c.PERIODO"), 2)) +
        CuentaVisibleCentros();
    auto saldos = std::make_shared<SaldosCcosto>();
    saldos->ejercicio = ejercicio;
    saldos->desde = Fecha_Desde;
    saldos->hasta = Fecha_Hasta;
    for (const QString& c : parte.centros) saldos->centros.insert(Clave(c));
    const bool leido = t.Paso(p, [&] {
      lineas.clear();
      // The sums by code and account as stored (their numbers), each line's amount
      // taken once for each value it holds.
      std::unordered_map<std::uint64_t, std::array<Currency, 3>> sumas;
      std::vector<Currency> importes;
      cn.ForEachRowView(sql, parametros, [&](const ado::RowView& f) {
        const qint64 deEjercicio = f.Integer(10), enFechas = f.Integer(11), lado = f.Integer(12);
        const LineaLeida* l = nullptr;
        if (deEjercicio == 2 && enFechas == 2 && f.Integer(13) == 1) l = &lineas.Agregar(f);
        // The sum the line belongs to: the previous fiscal year, this one before
        // the dates or within them.
        const int suma = deEjercicio == 1 ? 0 : deEjercicio != 2 ? -1 : enFechas == 1 ? 1 : enFechas == 2 ? 2 : -1;
        if (suma < 0 || lado == 0) return;
        const auto id = [&](int columna) { return l ? l->valor[columna] : lineas.Columna(columna).Id(f, columna); };
        const std::uint64_t cc = id(LineaLeida::kCcosto), cuenta = id(LineaLeida::kCuenta);
        const std::uint32_t importe = id(LineaLeida::kImporte);
        const ValoresDistintos& i = lineas.Columna(LineaLeida::kImporte);
        while (importes.size() < i.size()) importes.push_back(Importe(i.Valor(static_cast<std::uint32_t>(importes.size()))));
        sumas[(cc << 32) | cuenta][static_cast<std::size_t>(suma)] += lado > 0 ? importes[importe] : -importes[importe];
      });
      for (const auto& [clave, s] : sumas) {
        const QString centro =
            ValoresSql::Texto(lineas.Columna(LineaLeida::kCcosto).Valor(static_cast<std::uint32_t>(clave >> 32)));
        const QString cuenta =
            ValoresSql::Texto(lineas.Columna(LineaLeida::kCuenta).Valor(static_cast<std::uint32_t>(clave)));
        SaldosCcosto::Cuenta& c = saldos->cuentas[SaldosCcosto::Llave(centro, cuenta)];
        c.arrastre += s[0];
        c.previo += s[1];
        c.periodo += s[2];
      }
      lineas.Ordenar();
    });
    if (!leido) return false;
    m.saldosCcosto_ = saldos;
    return true;
  }

  // The journal lines of the entries the part's lines name, from the fiscal year's
  // journal, each register type read once for the run. A line without month or
  // number names no entry, as no journal line equals a null.
  bool LeerDiario() {
    return t.Paso(p, [&] {
      entradas.clear();
      struct Hash {
        std::size_t operator()(const std::array<std::uint32_t, 3>& c) const {
          return (std::size_t{c[0]} * 1000003u + c[1]) * 1000003u + c[2];
        }
      };
      std::unordered_map<std::array<std::uint32_t, 3>, std::uint32_t, Hash> vistas;
      const ValoresDistintos& tipos = lineas.Columna(LineaLeida::kTipo);
      const ValoresDistintos& meses = lineas.Columna(LineaLeida::kMes);
      const ValoresDistintos& numeros = lineas.Columna(LineaLeida::kAsiento);
      std::vector<QString> tipo(tipos.size());
      for (std::uint32_t n = 0; n < tipos.size(); ++n) tipo[n] = vbrt::Trim(Utilidades::NoNuloTexto(tipos.Valor(n)));
      for (std::uint32_t n = 0; n < lineas.size(); ++n) {
        LineaLeida& l = lineas[n];
        const Variant& mes = meses.Valor(l.valor[LineaLeida::kMes]);
        const Variant& numero = numeros.Valor(l.valor[LineaLeida::kAsiento]);
        if (numero.IsNull() || numero.IsEmpty() || mes.IsNull() || mes.IsEmpty()) continue;
        const std::array<std::uint32_t, 3> clave{l.valor[LineaLeida::kTipo], l.valor[LineaLeida::kMes],
                                                 l.valor[LineaLeida::kAsiento]};
        auto [it, nueva] = vistas.try_emplace(clave, 0u);
        if (nueva) {
          entradas.push_back(diario.Buscar(cn, ejercicio, tipo[l.valor[LineaLeida::kTipo]], mes.ToDouble(),
                                           numero.ToDouble()));
          it->second = static_cast<std::uint32_t>(entradas.size());
        }
        l.entrada = it->second;
      }
    });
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

  // The part's rows, element after element, each with the lines of its code in the
  // ledger's order; false when the run failed. A confirmed cancel keeps the rows
  // before it.
  bool Escribir(const QStringList& gCcostos, const Parte& parte) {
    // What each number of a value stands for in a row, made once.
    const ValoresDistintos& codigos = lineas.Columna(LineaLeida::kCcosto);
    const ValoresDistintos& cuentas = lineas.Columna(LineaLeida::kCuenta);
    const ValoresDistintos& lados = lineas.Columna(LineaLeida::kLado);
    std::vector<QString> codigo(codigos.size()), claveCodigo(codigos.size()), cuenta(cuentas.size());
    std::vector<char> debe(lados.size());
    for (std::uint32_t n = 0; n < codigos.size(); ++n) {
      codigo[n] = ValoresSql::Texto(codigos.Valor(n));
      claveCodigo[n] = Clave(codigo[n]);
    }
    for (std::uint32_t n = 0; n < cuentas.size(); ++n) cuenta[n] = vbrt::Trim(ValoresSql::Texto(cuentas.Valor(n)));
    for (std::uint32_t n = 0; n < lados.size(); ++n)
      debe[n] = ValoresSql::Texto(lados.Valor(n)).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
    const auto valor = [&](const LineaLeida& l, int columna) { return lineas.Columna(columna).Valor(l.valor[columna]); };
    for (qsizetype k = 0; !abandonada && k < parte.elementos.size(); ++k) {
      const QString elemento = gCcostos.at(parte.elementos[k]);
      const QString clave = Clave(vbrt::Trim(elemento));
      // The element's lines are those of every code that is its own trimmed.
      std::vector<char> suyo(codigos.size());
      for (std::uint32_t n = 0; n < codigos.size(); ++n) suyo[n] = claveCodigo[n] == clave;
      for (const std::uint32_t n : lineas.Orden()) {
        const LineaLeida& leida = lineas[n];
        if (!suyo[leida.valor[LineaLeida::kCcosto]]) continue;
        LineaCentro l;
        l.ccosto = codigo[leida.valor[LineaLeida::kCcosto]];
        l.cuenta = cuenta[leida.valor[LineaLeida::kCuenta]];
        l.fecha = valor(leida, LineaLeida::kFecha);
        l.asiento = valor(leida, LineaLeida::kAsiento);
        l.secuencia = valor(leida, LineaLeida::kSecuencia);
        l.tipoReg = valor(leida, LineaLeida::kTipo);
        l.importe = valor(leida, LineaLeida::kImporte);
        l.debe = debe[leida.valor[LineaLeida::kLado]];
        l.entrada = leida.entrada ? &entradas[leida.entrada - 1] : nullptr;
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
    }
    return true;
  }

  // One part of the list: its lines and their balances, then its rows.
  bool Generar(const QStringList& gCcostos, qsizetype inicio) {
    const Parte parte = ElementosDe(gCcostos, inicio);
    if (parte.elementos.isEmpty()) return true;
    if (!Leer(parte)) return false;
    if (lineas.size() > 0 && !LeerDiario()) return false;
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
