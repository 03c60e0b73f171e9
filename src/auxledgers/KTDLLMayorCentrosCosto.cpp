// The cost-centre branch of the general-ledger builder: for each code of the
// caller's list, one AUX_MAYORES row per cost-centre line of the fiscal year inside
// the dates and accounts asked for, grouped by cost centre and account, each row
// carrying its group's balances. The whole run is one transaction, written by the
// database itself: one INSERT ... SELECT per stretch of whole groups.
#include "accounting/KTDLL.h"

#include "accounting/KTDLLInterno.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/ProgresoConstructor.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QElapsedTimer>
#include <optional>
#include <vector>

namespace {

using ValoresLeidos::ComoFecha;

// Accounts and codes meet as the database compares them: trimmed, case ignored.
QString Clave(const QString& texto) { return vbrt::Trim(texto).toUpper(); }

// The fiscal year before `ejercicio` as a number in text, or none (Null, which
// matches no line) for fiscal year 1 and below.
Variant EjercicioAnterior(const QString& ejercicio) {
  const double n = vbrt::Val(vbrt::Trim(ejercicio));
  if (n <= 1) return Variant::Null();
  return Variant(QString::number(n - 1, 'g', 15));
}

const QString& Rutina() {
  static const QString r = QStringLiteral("GeneraAuxiliarMayor");
  return r;
}

// A line's amount with its sign in the running balance: debit adds, anything else
// takes away.
const QString& Neto() {
  static const QString n = QStringLiteral(
      "CASE WHEN c.[DEBE-HABER] = 'D' THEN ISNULL(c.IMPORTE, 0) ELSE -ISNULL(c.IMPORTE, 0) END");
  return n;
}

// The same in a group's balances, where a line neither debit nor credit counts 0.
const QString& Saldo() {
  static const QString n = QStringLiteral(
      "CASE WHEN c.[DEBE-HABER] = 'D' THEN ISNULL(c.IMPORTE, 0) WHEN c.[DEBE-HABER] = 'H' THEN -ISNULL(c.IMPORTE, 0) "
      "ELSE 0 END");
  return n;
}

// One stretch of a cost centre's accounts, in the database's text order: the first
// account (none for lines without one) and the last.
struct Tramo {
  Variant primera, ultima;
  qint64 lineas = 0;
};

// The accounts of the lines (alias c) inside a stretch; its bounds go in `parametros`.
QString EnTramo(const Tramo& t, QList<Variant>& parametros) {
  if (t.ultima.IsNull()) return QStringLiteral(" AND LTRIM(RTRIM(c.CUENTA)) IS NULL");
  if (t.primera.IsNull()) {
    parametros << t.ultima;
    return QStringLiteral(" AND (LTRIM(RTRIM(c.CUENTA)) IS NULL OR LTRIM(RTRIM(c.CUENTA)) <= ?)");
  }
  parametros << t.primera << t.ultima;
  return QStringLiteral(" AND LTRIM(RTRIM(c.CUENTA)) >= ? AND LTRIM(RTRIM(c.CUENTA)) <= ?");
}

}  // namespace

namespace ktdll {

TramosCentros& TramosCentrosCosto() {
  static TramosCentros t;
  return t;
}

}  // namespace ktdll

// What the prior balance of every group takes, read once per run: the previous
// fiscal year, and this year's lines before the dates unless they start on the
// fiscal year's first day. Left at the error box, the prior balances are 0; going
// on takes the previous fiscal year alone.
KTDLL::SaldoAnterior KTDLL::ObtieneSaldos(const QString& Ejercicio, const QString& FechaDesde) {
  Procedimiento p(QStringLiteral("ObtieneSaldos"));
  const QString ejercicio = vbrt::Trim(Ejercicio);
  SaldoAnterior s;
  bool conPrevio = false;
  p.Paso([&] {
    const Variant v = gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QString::number(vbrt::Val(ejercicio), 'g', 15),
                                       QStringLiteral("[FECHA DESDE]"), QStringLiteral("PERIODO"),
                                       Variant(ado::adInteger));
    const auto inicio = ComoFecha(v);
    if (!inicio)
      throw VbError(VbErr::TypeMismatch, QStringLiteral("El ejercicio %1 no tiene fecha de inicio").arg(ejercicio));
    const auto desde = vbrt::ParseDate(FechaDesde.trimmed());
    if (!desde) throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    conPrevio = *inicio != desde->date();
  });
  if (p.Abandonado()) return s;
  s.arrastre = EjercicioAnterior(ejercicio);
  if (conPrevio) s.previo = Variant(ejercicio);
  return s;
}

bool KTDLL::MayorCentrosDeCosto(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                bool EsMayor, QStringList& gCcostos, const Variant& CuentaDesde,
                                const Variant& CuentaHasta, bool EsLegal) {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(Rutina());
  const QString titulo = QStringLiteral("Generando el Reporte");
  auto t = Transaccion::Abrir(cn, p);
  if (!t) return false;
  ProgresoConstructor progreso;
  progreso.Abrir(titulo, !(EsMayor && EsLegal));

  const QString ejercicio = vbrt::Trim(Ejercicio);
  const QString desde = ktdll::Texto(CuentaDesde).trimmed();
  const QString hasta = ktdll::Texto(CuentaHasta).trimmed();
  QString d1, d2;
  bool listo = t->Paso(p, [&] {
    d1 = Utilidades::FechaSQL(Fecha_Desde.trimmed());
    d2 = Utilidades::FechaSQL(Fecha_Hasta.trimmed());
  });
  // The lines a run writes: lines outside the dates or the accounts write nothing
  // and move no group.
  QString filtro = QStringLiteral("LTRIM(RTRIM(c.CCOSTO)) = ? AND LTRIM(RTRIM(c.PERIODO)) = ? AND c.FECHA >= %1 AND "
                                  "c.FECHA <= %2")
                       .arg(d1, d2);
  QList<Variant> parametros{Variant(), Variant(ejercicio)};
  if (!desde.isEmpty()) {
    filtro += QStringLiteral(" AND LTRIM(RTRIM(c.CUENTA)) >= ?");
    parametros << Variant(desde);
  }
  if (!hasta.isEmpty()) {
    filtro += QStringLiteral(" AND LTRIM(RTRIM(c.CUENTA)) <= ?");
    parametros << Variant(hasta);
  }
  const QString usuario = gUsuarioLogeado.isNull() ? QStringLiteral("") : gUsuarioLogeado;
  // A group's balances, with ObtieneSaldos's prior balance: the previous fiscal
  // year's lines and, when it says so, this year's lines before the dates; and
  // this year's lines inside the dates, whatever the accounts asked for.
  const QString saldos =
      QStringLiteral(
          "SELECT UPPER(LTRIM(RTRIM(ISNULL(c.CUENTA, '')))) AS CTA, "
          "SUM(CASE WHEN LTRIM(RTRIM(c.PERIODO)) = ? THEN %1 WHEN LTRIM(RTRIM(c.PERIODO)) = ? AND c.FECHA < %2 "
          "THEN %1 ELSE 0 END) AS ANTERIOR, "
          "SUM(CASE WHEN LTRIM(RTRIM(c.PERIODO)) = ? AND c.FECHA >= %2 AND c.FECHA <= %3 THEN %1 ELSE 0 END) "
          "AS PERIODO FROM MV_ASIENTOSCCOSTO c WHERE LTRIM(RTRIM(c.CCOSTO)) = ? AND "
          "LTRIM(RTRIM(c.PERIODO)) IN (?, ?)")
          .arg(Saldo(), d1, d2);
  const QString grupo = QStringLiteral("UPPER(LTRIM(RTRIM(ISNULL(c.CUENTA, ''))))");
  const QString insercion =
      QStringLiteral(
          "INSERT INTO AUX_MAYORES (Cuenta, Usuario, CCosto, [numero asiento], Secuencia, fecha, Tipo_Reg, Detalle, "
          "TC, Sucursal, Numero, letra, [Importe-debe], [Importe-Haber], SALDO_PARCIAL, SALDO_ANTERIOR, "
          "Saldo_periodo, Saldo_Actual) "
          "SELECT LTRIM(RTRIM(ISNULL(c.CUENTA, ''))), ?, "
          "CASE WHEN LEN(LTRIM(RTRIM(c.CCOSTO))) >= 4 THEN LTRIM(RTRIM(c.CCOSTO)) "
          "ELSE RIGHT(SPACE(4) + LTRIM(RTRIM(c.CCOSTO)), 4) END, "
          "c.[NUMERO ASIENTO], c.Secuencia, c.FECHA, c.Tipo_Reg, ISNULL(a.DETALLE, ''), ISNULL(a.TC, ''), "
          "ISNULL(a.SUCURSAL, ''), ISNULL(a.NUMERO, ''), ISNULL(a.LETRA, ''), "
          "CASE WHEN c.[DEBE-HABER] = 'D' THEN ISNULL(c.IMPORTE, 0) ELSE 0 END, "
          "CASE WHEN c.[DEBE-HABER] = 'D' THEN 0 ELSE ISNULL(c.IMPORTE, 0) END, "
          // The running balance: the prior balance and the group's lines so far, in
          // the order the rows are written (within a group, as the lines were entered).
          "ISNULL(s.ANTERIOR, 0) + SUM(%1) OVER (PARTITION BY %2 ORDER BY c.FECHA, c.[NUMERO ASIENTO], "
          "c.Secuencia, c.ID ROWS UNBOUNDED PRECEDING), "
          "ISNULL(s.ANTERIOR, 0), ISNULL(s.PERIODO, 0), ISNULL(s.ANTERIOR, 0) + ISNULL(s.PERIODO, 0) "
          "FROM MV_ASIENTOSCCOSTO c "
          // The journal line the cost-centre line belongs to: the first, in sequence
          // order, of the entry's lines on the account.
          "LEFT JOIN MV_ASIENTOS a ON a.ID = (SELECT TOP 1 b.ID FROM MV_ASIENTOS b WHERE "
          "b.PERIODO = LTRIM(RTRIM(ISNULL(c.PERIODO, ''))) AND b.TIPO_REG = LTRIM(RTRIM(ISNULL(c.Tipo_Reg, ''))) AND "
          "b.MES_OPERATIVO = c.Mes_Operativo AND b.[NUMERO ASIENTO] = c.[NUMERO ASIENTO] AND "
          "b.CUENTA = LTRIM(RTRIM(ISNULL(c.CUENTA, ''))) ORDER BY b.SECUENCIA, b.ID) LEFT JOIN (")
          .arg(Neto(), grupo);
  const auto& tramos = ktdll::TramosCentrosCosto();
  std::optional<SaldoAnterior> anterior;
  QElapsedTimer mostrado;
  bool abandonada = false;
  for (qsizetype i = 0; listo && !abandonada && i < gCcostos.size(); ++i) {
    const QString elemento = gCcostos.at(i);
    if (vbrt::Trim(elemento).isEmpty() || Utilidades::EstaVacio(elemento)) continue;
    parametros[0] = Variant(vbrt::Trim(elemento));
    // The centre's accounts in the order of the rows, cut into stretches of whole
    // groups: a statement never splits a group's running balance.
    std::vector<Tramo> cortes;
    listo = t->Paso(p, [&] {
      cortes.clear();
      QString ultimaClave;
      cn.ForEachRow(QStringLiteral("SELECT LTRIM(RTRIM(c.CUENTA)) AS CTA, COUNT(*) AS N FROM MV_ASIENTOSCCOSTO c "
                                   "WHERE ") +
                        filtro + QStringLiteral(" GROUP BY LTRIM(RTRIM(c.CUENTA)) ORDER BY LTRIM(RTRIM(c.CUENTA))"),
                    parametros, [&](const QList<Variant>& f) {
                      const Variant cuenta = f.value(0).IsNull() ? Variant::Null() : Variant(ktdll::Texto(f.value(0)));
                      const qint64 n = f.value(1).ToLong();
                      const QString clave = Clave(ktdll::Texto(cuenta));
                      const bool mismoGrupo = !cortes.empty() && clave == ultimaClave;
                      if (cortes.empty() || (!mismoGrupo && cortes.back().lineas >= tramos.lineas))
                        cortes.push_back({cuenta, cuenta, 0});
                      cortes.back().ultima = cuenta;
                      cortes.back().lineas += n;
                      ultimaClave = clave;
                    });
    });
    if (listo && !cortes.empty() && !anterior) anterior = ObtieneSaldos(Ejercicio, Fecha_Desde);
    for (const Tramo& tramo : cortes) {
      if (!listo) break;
      const QString cuenta = ktdll::Texto(tramo.primera);
      // The window shows a step a few times a second at most, and Cancel is
      // answered between statements.
      if (!mostrado.isValid() || mostrado.elapsed() >= tramos.intervaloMs) {
        progreso.Avanzar(elemento, cuenta);
        mostrado.start();
      }
      if (progreso.Abandonar([&] { progreso.Avanzar(elemento, cuenta); })) {
        abandonada = true;
        break;
      }
      QList<Variant> valores{Variant(usuario),        anterior->arrastre, anterior->previo,
                             Variant(ejercicio),      parametros[0],      Variant(ejercicio),
                             EjercicioAnterior(ejercicio)};
      const QString enSaldos = EnTramo(tramo, valores);
      valores << parametros;
      const QString enLineas = EnTramo(tramo, valores);
      const QString sql = insercion + saldos + enSaldos + QStringLiteral(" GROUP BY ") + grupo +
                          QStringLiteral(") s ON s.CTA = ") + grupo + QStringLiteral(" WHERE ") + filtro + enLineas +
                          QStringLiteral(" ORDER BY LTRIM(RTRIM(c.CUENTA)), c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, "
                                         "c.ID");
      listo = t->Paso(p, [&] { cn.Execute(sql, valores); });
    }
  }
  progreso.Cerrar();
  // The rows before a confirmed cancel stand too.
  if (!listo || !t->Confirmar()) {
    t->Deshacer();
    Transaccion::AvisarNadaGrabado(titulo);
    return false;
  }
  // A cancelled run keeps the list: only a complete one empties it.
  if (!abandonada) gCcostos.clear();
  return true;
}
