// The cost-centre ledger's balances: by centre and account, the previous fiscal
// year's, this year's before the dates and within them, read once for the run.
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

}  // namespace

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
    const Variant d1 = ValoresSql::Fecha(FechaDesde);
    const Variant d2 = ValoresSql::Fecha(FechaHasta);
    const Variant previo = EjercicioAnterior(ejercicio);
    // Every line of the centres, each with the sum it belongs to (1: the previous
    // fiscal year, 2: this year before the dates, 3: within them), added up here
    // exactly: the engine need not group or sort them. The side is the engine's
    // comparison, the amount the column as stored.
    QList<Variant> parametros{previo, previo, Variant(ejercicio), Variant(ejercicio), d1, Variant(ejercicio),
                              Variant(ejercicio), d1, d2};
    for (int i = 0; i < 2; ++i)
      for (const QString& c : centros) parametros << Variant(c);
    parametros << Variant(ejercicio) << previo << Variant(ejercicio) << previo;
    QString ultimoCentro, ultimaCuenta;
    SaldosCcosto::Cuenta* cuenta = nullptr;
    // Each line is taken column by column as the sum needs it: most lines only add up.
    cn.ForEachRowView(
        QStringLiteral("SELECT c.CCOSTO, c.CUENTA, CASE WHEN %1 THEN 1 WHEN %2 AND c.FECHA < ? THEN 2 "
                       "WHEN %2 AND c.FECHA >= ? AND c.FECHA <= ? THEN 3 ELSE 0 END AS SUMA, "
                       "CASE WHEN c.[DEBE-HABER] = 'D' THEN 1 WHEN c.[DEBE-HABER] = 'H' THEN -1 ELSE 0 END AS LADO, "
                       "c.IMPORTE FROM MV_ASIENTOSCCOSTO c WHERE %3 AND %4")
                .arg(RecortadoEn(QStringLiteral("c.PERIODO"), 1), RecortadoEn(QStringLiteral("c.PERIODO"), 1),
                     RecortadoEn(QStringLiteral("c.CCOSTO"), static_cast<int>(centros.size())),
                     RecortadoEn(QStringLiteral("c.PERIODO"), 2)) +
            CuentaVisibleCentros(),
        parametros, [&](const ado::RowView& f) {
          const qint64 suma = f.Integer(2);
          const qint64 lado = f.Integer(3);
          if (suma == 0 || lado == 0) return;
          // Neighbouring lines mostly share their key: the last one serves them.
          const QString centro = ValoresSql::Texto(f.Value(0)), codigo = ValoresSql::Texto(f.Value(1));
          if (!cuenta || centro != ultimoCentro || codigo != ultimaCuenta) {
            cuenta = &nuevo->cuentas[SaldosCcosto::Llave(centro, codigo)];
            ultimoCentro = centro;
            ultimaCuenta = codigo;
          }
          const Variant leido = f.Value(4);
          const Currency importe = lado > 0 ? Importe(leido) : -Importe(leido);
          (suma == 1 ? cuenta->arrastre : suma == 2 ? cuenta->previo : cuenta->periodo) += importe;
        });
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
  // It is read inside the run's transaction, as the balances are: a refused read
  // fails the run whatever the answer, where a lookup that swallowed it would let
  // the run write every group from a balance of 0. A year without a first day is
  // this routine's own error, and the run goes on from it.
  Variant primerDia;
  if (!s->inicio) {
    ado::Connection& cn = gDB().gCnn;
    const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
    const bool leido = t && t->Paso(p, [&] {
      ado::Recordset rs = cn.Execute(QStringLiteral("SELECT [FECHA DESDE] AS INICIO FROM MV_EJERCICIOS WHERE PERIODO = ?"),
                                     {Variant(vbrt::Val(ejercicio))});
      primerDia = rs.Eof() ? Variant(QString()) : rs.Value(QStringLiteral("INICIO"));
    });
    if (t) t->Confirmar();
    if (!leido) return Currency();
  }
  Currency resultado = c.arrastre;
  p.Paso([&] {
    if (!s->inicio) {
      const auto inicio = ComoFecha(primerDia);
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
