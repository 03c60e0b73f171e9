// The cost-centre branch of the general-ledger builder: for each code of the
// caller's list, one AUX_MAYORES row per cost-centre line of the fiscal year inside
// the dates and accounts asked for, grouped by cost centre and account, each row
// carrying its group's balances. The whole run is one transaction.
#include "accounting/KTDLL.h"

#include "accounting/KTDLLInterno.h"
#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/CorridaAuxiliar.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QHash>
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

}  // namespace

struct KTDLL::SaldosCcosto {
  // The centre, fiscal year and dates the sums below belong to.
  QString centro, ejercicio, desde, hasta;
  struct Cuenta {
    Currency arrastre;  // the previous fiscal year, whatever the dates
    Currency previo;    // this fiscal year before FechaDesde
    Currency periodo;   // this fiscal year from FechaDesde to FechaHasta
  };
  QHash<QString, Cuenta> cuentas;
  std::optional<QDate> inicio;  // first day of the fiscal year, once read
};

Currency KTDLL::ObtieneSaldos(const QString& CCosto, const QString& Ejercicio, const QString& FechaDesde,
                              const QString& FechaHasta, const QString& Cuenta, const Variant& Tipo) {
  const QString modo = (Tipo.IsEmpty() || Tipo.IsNull()) ? QStringLiteral("PERIODO") : ktdll::Texto(Tipo).toUpper();
  const bool anterior = modo == QLatin1String("ANTERIOR");
  if (!anterior && modo != QLatin1String("PERIODO")) return Currency();
  Procedimiento p(QStringLiteral("ObtieneSaldos"));
  ado::Connection& cn = gDB().gCnn;
  SaldosCcosto* s = saldosCcosto_.get();
  const QString centro = vbrt::Trim(CCosto);
  const QString ejercicio = vbrt::Trim(Ejercicio);
  if (!s || Clave(s->centro) != Clave(centro) || s->ejercicio != ejercicio || s->desde != FechaDesde ||
      s->hasta != FechaHasta) {
    // Every account of the centre in one grouped read: the run asks for them one
    // group after another.
    auto nuevo = std::make_shared<SaldosCcosto>();
    nuevo->centro = centro;
    nuevo->ejercicio = ejercicio;
    nuevo->desde = FechaDesde;
    nuevo->hasta = FechaHasta;
    // Inside the run's transaction a failed read fails the run, whatever the answer.
    const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
    const bool leido = t && t->Paso(p, [&] {
      const QString d1 = Utilidades::FechaSQL(FechaDesde);
      const QString d2 = Utilidades::FechaSQL(FechaHasta);
      const QString neto = QStringLiteral(
          "CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE 0 END");
      // Each sum times 1.0: a driver that types a computed column by its first row
      // would otherwise read whole sums as integers and cut the decimals of the next.
      ado::Recordset rs;
      rs.Open(QStringLiteral("SELECT LTRIM(RTRIM(CUENTA)) AS CTA, "
                             "1.0 * SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = ? THEN %1 ELSE 0 END) AS ARRASTRE, "
                             "1.0 * SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = ? AND FECHA < %2 THEN %1 ELSE 0 END) AS PREVIO, "
                             "1.0 * SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = ? AND FECHA >= %2 AND FECHA <= %3 THEN %1 "
                             "ELSE 0 END) AS PERIODO FROM MV_ASIENTOSCCOSTO WHERE LTRIM(RTRIM(CCOSTO)) = ? AND "
                             "LTRIM(RTRIM(PERIODO)) IN (?, ?) "
                             // As the centre's lines: an account the user's chart hides has no balance.
                             "AND (LTRIM(RTRIM(CUENTA)) NOT IN (SELECT LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR "
                             "LTRIM(RTRIM(CUENTA)) IN (SELECT LTRIM(RTRIM(CODIGO)) FROM MA_CUENTAS)) "
                             "GROUP BY LTRIM(RTRIM(CUENTA))")
                  .arg(neto, d1, d2),
              &cn,
              {EjercicioAnterior(ejercicio), Variant(ejercicio), Variant(ejercicio), Variant(centro),
               Variant(ejercicio), EjercicioAnterior(ejercicio)});
      for (; !rs.Eof(); rs.MoveNext())
        nuevo->cuentas.insert(Clave(ktdll::Texto(rs.Value(QStringLiteral("CTA")))),
                              {Importe(rs.Value(QStringLiteral("ARRASTRE"))), Importe(rs.Value(QStringLiteral("PREVIO"))),
                               Importe(rs.Value(QStringLiteral("PERIODO")))});
    });
    if (t) t->Confirmar();
    if (!leido) return Currency();
    saldosCcosto_ = nuevo;
    s = nuevo.get();
  }
  const SaldosCcosto::Cuenta c = s->cuentas.value(Clave(Cuenta));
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

bool KTDLL::MayorCentrosDeCosto(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                bool EsMayor, QStringList& gCcostos, const Variant& CuentaDesde,
                                const Variant& CuentaHasta, bool EsLegal) {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(ValoresLeidos::RutinaMayor());
  const QString titulo = QStringLiteral("Generando el Reporte");
  saldosCcosto_.reset();
  auto t = Transaccion::Abrir(cn, p);
  if (!t) return false;
  ProgresoConstructor progreso;
  progreso.Abrir(titulo, !(EsMayor && EsLegal));

  const QString ejercicio = vbrt::Trim(Ejercicio);
  const QString desde = ktdll::Texto(CuentaDesde).trimmed();
  const QString hasta = ktdll::Texto(CuentaHasta).trimmed();
  // Lines outside the dates or the accounts write nothing and move no group key,
  // so the query leaves them out.
  QString filtro;
  QList<Variant> parametros{Variant(), Variant(ejercicio)};
  CondicionCuentas::Rango(QStringLiteral("LTRIM(RTRIM(c.CUENTA))"), desde, hasta, filtro, parametros);
  QString sentencia;
  bool listo = t->Paso(p, [&] {
    sentencia =
        QStringLiteral(
            "SELECT c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.Tipo_Reg, c.[DEBE-HABER], "
            "c.IMPORTE, a.DETALLE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, c.ID FROM MV_ASIENTOSCCOSTO c "
            // The journal line the cost-centre line belongs to is the first of the
            // entry's lines on the account: every one of them comes joined, in
            // sequence order, and the run takes the first.
            "LEFT JOIN MV_ASIENTOS a ON a.PERIODO = LTRIM(RTRIM(ISNULL(c.PERIODO, ''))) AND "
            "a.TIPO_REG = LTRIM(RTRIM(ISNULL(c.Tipo_Reg, ''))) AND a.MES_OPERATIVO = c.Mes_Operativo AND "
            "a.[NUMERO ASIENTO] = c.[NUMERO ASIENTO] AND a.CUENTA = LTRIM(RTRIM(ISNULL(c.CUENTA, ''))) "
            "WHERE LTRIM(RTRIM(c.CCOSTO)) = ? AND LTRIM(RTRIM(c.PERIODO)) = ? AND c.FECHA >= ") +
        Utilidades::FechaSQL(Fecha_Desde.trimmed()) + QStringLiteral(" AND c.FECHA <= ") +
        Utilidades::FechaSQL(Fecha_Hasta.trimmed()) + filtro +
        // The cost-centre lines are no protected table: an account of the chart that
        // the user's chart hides leaves its lines out too. Lines of accounts outside
        // the chart stay, as for an administrator.
        QStringLiteral(" AND (LTRIM(RTRIM(c.CUENTA)) NOT IN (SELECT LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR "
                       "LTRIM(RTRIM(c.CUENTA)) IN (SELECT LTRIM(RTRIM(CODIGO)) FROM MA_CUENTAS))") +
        QStringLiteral(" ORDER BY c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.ID, a.SECUENCIA, a.ID");
  });
  const QString usuario = gUsuarioLogeado.isNull() ? QStringLiteral("") : gUsuarioLogeado;
  LoteInsercion lote(cn,
                     QStringLiteral("INSERT INTO AUX_MAYORES (Cuenta, Usuario, CCosto, [numero asiento], Secuencia, "
                                    "fecha, Tipo_Reg, Detalle, TC, Sucursal, Numero, letra, [Importe-debe], "
                                    "[Importe-Haber], SALDO_PARCIAL, SALDO_ANTERIOR, Saldo_periodo, Saldo_Actual) "
                                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     QStringLiteral("AUX_MAYORES"), usuario);
  constexpr std::size_t kFilasPorLote = 2048;

  // The columns of the lines query, in its order.
  enum Columna {
    cCentro, cCuenta, cFecha, cAsiento, cSecuencia, cTipoReg, cLado, cImporte, cDetalle, cTC, cSucursal, cNumero,
    cLetra, cId
  };

  // The last written key and its group's balances live for the whole run.
  QString ultimoCentro, ultimaCuenta;
  Currency anterior, periodo, parcial;
  bool abandonada = false;
  for (qsizetype i = 0; listo && !abandonada && i < gCcostos.size(); ++i) {
    const QString elemento = gCcostos.at(i);
    if (vbrt::Trim(elemento).isEmpty() || Utilidades::EstaVacio(elemento)) continue;
    ado::Recordset rs;
    parametros[0] = Variant(vbrt::Trim(elemento));
    listo = t->Paso(p, [&] { rs.Open(sentencia, &cn, parametros); });
    Variant anteriorId;
    while (listo && !rs.Eof()) {
      // Further journal lines of the same cost-centre line: the first one counts.
      const Variant id = rs(cId).Value();
      if (!anteriorId.IsEmpty() && Utilidades::NoNuloNum(id).ToDouble() == Utilidades::NoNuloNum(anteriorId).ToDouble()) {
        rs.MoveNext();
        continue;
      }
      anteriorId = id;
      const QString ccosto = ktdll::Texto(rs(cCentro).Value());
      const QString cuenta = vbrt::Trim(ktdll::Texto(rs(cCuenta).Value()));
      progreso.Avanzar(elemento, cuenta);
      if (progreso.Abandonar([&] { progreso.Avanzar(elemento, cuenta); })) {
        abandonada = true;
        break;
      }
      if (Clave(ccosto) != Clave(ultimoCentro) || Clave(cuenta) != Clave(ultimaCuenta)) {
        anterior = ObtieneSaldos(ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, cuenta, Variant(QStringLiteral("ANTERIOR")));
        periodo = ObtieneSaldos(ccosto, Ejercicio, Fecha_Desde, Fecha_Hasta, cuenta);
        parcial = anterior;
      }
      listo = t->Paso(p, [&] {
        const Currency importe = Importe(rs(cImporte).Value());
        const bool esDebe = ktdll::Texto(rs(cLado).Value())
                                .compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        const Variant fecha = rs(cFecha).Value();
        const auto dia = ComoFecha(fecha);
        const Currency nuevoParcial = esDebe ? parcial + importe : parcial - importe;
        lote.Agregar({Variant(cuenta), Variant(usuario), Variant(Utilidades::AlinearDerecha(ccosto, 4)),
                      rs(cAsiento).Value(), rs(cSecuencia).Value(),
                      dia ? ValoresLeidos::ValorFecha(*dia) : fecha,
                      rs(cTipoReg).Value(), Texto(rs(cDetalle).Value()),
                      Texto(rs(cTC).Value()), Texto(rs(cSucursal).Value()),
                      Texto(rs(cNumero).Value()), Texto(rs(cLetra).Value()),
                      Variant(esDebe ? importe : Currency()), Variant(esDebe ? Currency() : importe),
                      Variant(nuevoParcial), Variant(anterior), Variant(periodo), Variant(anterior + periodo)});
        parcial = nuevoParcial;
        ultimoCentro = ccosto;
        ultimaCuenta = cuenta;
        rs.MoveNext();
      });
      if (listo && lote.Pendientes() >= kFilasPorLote) listo = lote.Escribir(*t, p);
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
