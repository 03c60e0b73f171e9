// The general ledger's sundry accounts: those that fall inside no copy-book title's
// range, as a condition in SQL or in the report runner's formula language, listed and
// printed from the copy-book title screen.
#include "chartside/frmTA_TITCOPIADORES.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "chartside/AlmacenTablasPlan.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "platform/reports/MotorReportes.h"
#include "platform/ui/Listados.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

namespace {
// What stands after the terms when the table holds no title: every account is then
// outside every range, so the listing and the report take every postable account.
const QString kSoloImputablesSql = QStringLiteral("titulo = 0");
const QString kSoloImputablesFormula = QStringLiteral("not {ma_cuentas.titulo}");
}  // namespace

QString frmTA_TITCOPIADORES::Cuentas_Varias_de_Mayor(bool SqlDB, bool FormCuentas, QList<Variant>* valores) {
  const QList<QPair<QString, QString>> limites = AlmacenTablasPlan::LimitesDeTitulos();
  if (limites.isEmpty()) return QString();
  const QString campo = SqlDB ? QStringLiteral("ltrim(codigo)")
                        : FormCuentas ? QStringLiteral("{Aux_Mayores.CUENTA}")
                                      : QStringLiteral("{ma_cuentas.codigo}");
  QString terminos;
  bool primero = true;
  for (auto [desde, hasta] : limites) {
    // A bound another program left empty reads as empty text: the title then covers
    // no account below (or above) it, rather than making the whole condition unknown.
    if (SqlDB) {
      desde = desde.trimmed();
      hasta = hasta.trimmed();
    }
    const bool ligado = SqlDB && valores;
    if (ligado) *valores << Variant(desde) << Variant(hasta);
    const QString termino =
        QStringLiteral("(%1%2 %3 OR %1%4 %5)")
            .arg(campo, SqlDB ? QStringLiteral("<") : QStringLiteral(" <"),
                 ligado ? QStringLiteral("?") : ValoresSql::Literal(desde), SqlDB ? QStringLiteral(">") : QStringLiteral(" >"),
                 ligado ? QStringLiteral("?") : ValoresSql::Literal(hasta));
    if (primero)
      terminos += SqlDB ? QLatin1Char(' ') + termino + QLatin1Char(' ') : termino;
    else
      terminos += QStringLiteral(" AND ") + termino + (SqlDB ? QString() : QStringLiteral(" "));
    primero = false;
  }
  terminos = terminos.trimmed();
  if (SqlDB) return terminos + QStringLiteral(" and ") + kSoloImputablesSql;
  if (!FormCuentas) return terminos + QStringLiteral(" and ") + kSoloImputablesFormula;
  return terminos;
}

void frmTA_TITCOPIADORES::CmdVarias_Click() {
  Procedimiento p(QStringLiteral("CmdVarias_Click"));
  p.Paso([&] {
    QList<Variant> valores;
    QString condicion = Cuentas_Varias_de_Mayor(true, false, &valores);
    if (condicion.isEmpty()) condicion = kSoloImputablesSql;
    Listados::MostrarPlanilla(AlmacenContable::PlanillaCuentasDonde(condicion), valores, gDB().gConnString,
                              QStringLiteral("Planilla de Datos - Reporte de Cuentas Varias del Mayor"));
  });
}

void frmTA_TITCOPIADORES::CmdRep_Click() {
  Procedimiento p(QStringLiteral("CmdRep_Click"));
  p.Paso([&] {
    QString condicion = Cuentas_Varias_de_Mayor(false, false);
    if (condicion.isEmpty()) condicion = kSoloImputablesFormula;
    const QString empresa = Contable().Cfg(QStringLiteral("NOMBRE"));
    MotorReportes::ImprimirReporte(QStringLiteral("rp_kt070"), QStringList{QStringLiteral("+{MA_CUENTAS.CODIGO}")},
                                   condicion, KTStuffContable::gCadenaDSN, QStringLiteral("empresa=") + ValoresSql::Literal(empresa));
    MotorReportes::SetAccionPosterior(20);
  });
}
