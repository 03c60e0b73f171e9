/*
 * Works out which accounts and journal lines the current user cannot read by setting two readings
 * of the same data side by side: one under the @Admin_ names, which goes past his synonyms, and
 * one through them. PlanDelUsuario picks the name his chart is read by, CuentaVisible builds a
 * condition around it, and the counting functions add that condition to their own statements. The
 * user comes from gDB() even where the connection is a parameter, and for an administrator the
 * counts are answered without a query.
 */
#include "data/CuentasOcultas.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCryptographicHash>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace CuentasOcultas {

namespace {

// Every count below reads past the user's synonyms under the alias TODAS, and only the
// count leaves the database.
long long Contar(ado::Connection& cn, const QString& sentencia, const QList<Variant>& valores = {}) {
  ado::Recordset rs = cn.Execute(sentencia, valores);
  return rs.Eof() ? 0LL : static_cast<long long>(rs.Value(QStringLiteral("FILAS")).ToLong());
}

}  // namespace

bool PlanAcotado() {
  // Without a connection nothing is read at all, so nothing is narrowed either.
  if (gDB().gEsAdmin || gDB().gCnn.State() != ado::adStateOpen) return false;
  // Counts the codes of the whole chart that his own reading lacks: with 100 accounts stored and
  // 97 shown by the synonym the count is 3 and the answer true.
  return Contar(gDB().gCnn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MA_CUENTAS TODAS WHERE TODAS.CODIGO "
                                           "NOT IN (SELECT V.CODIGO FROM ") +
                                PlanDelUsuario() + QStringLiteral(" V)")) > 0;
}

bool DiarioPorSinonimo() {
  // The hook is tested before it is called, because calling an empty std::function throws.
  return !gDB().gEsAdmin && gDB().gCnn.State() == ado::adStateOpen && DB_Dll::Confidencialidad &&
         DB_Dll::Confidencialidad();
}

bool DiarioAcotado() {
  if (!DiarioPorSinonimo()) return false;
  ado::Connection& cn = gDB().gCnn;
  // The second statement names the plain table, which the route turns into his synonym: 1000 lines
  // in all against 940 through it means that some are left out.
  return Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MV_ASIENTOS TODAS")) >
         Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM MV_ASIENTOS"));
}

// The journal is counted only when the chart hides nothing, since one narrowed reading settles the
// answer.
bool UsuarioAcotado() { return PlanAcotado() || DiarioAcotado(); }

QString PlanDelUsuario() {
  const QString plan = QStringLiteral("MA_CUENTAS");
  if (gDB().gEsAdmin) return plan;
  // Protegidos yields pairs of a table and its synonym; when none of them is for the chart, the
  // base name below is the answer.
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(DB_Dll::NombrePrograma ? DB_Dll::NombrePrograma().toUpper()
                                                                                : QString()))
    if (tabla == plan) return sinonimo;
  return plan;
}

QString CuentaVisible(const QString& columna) {
  const QString plan = PlanDelUsuario();
  // The outer parentheses let a caller put NOT before the whole. With a Null column the IN tests
  // come out unknown, not true, so the last branch is what keeps such a row visible.
  return QStringLiteral("(%1 IN (SELECT VIS_C.CODIGO FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) IN (SELECT "
                        "LTRIM(RTRIM(VIS_C.CODIGO)) FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) NOT IN (SELECT "
                        "LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR %1 IS NULL)")
      .arg(columna, plan);
}

bool CuentaOculta(ado::Connection& cn, const QString& cuenta) {
  // Both sides are trimmed, so a code stored with leading blanks is found too; one missing from
  // the company's chart matches no row and gives 0.
  return FilasOcultas(cn, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("CODIGO"),
                      QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(cuenta.trimmed())}) > 0;
}

void PorTandas(const QStringList& cuentas, const std::function<void(const QString& marcas, const QList<Variant>& valores)>& tanda,
               bool tal) {
  constexpr int kTanda = 500;
  // 1200 codes go out as 500, 500 and 200; for an empty list tanda is never called.
  for (int i = 0; i < cuentas.size(); i += kTanda) {
    QStringList marcas;
    QList<Variant> valores;
    for (const QString& c : cuentas.mid(i, kTanda)) {
      marcas << QStringLiteral("?");
      valores << Variant(tal ? c : c.trimmed());
    }
    tanda(marcas.join(QLatin1Char(',')), valores);
  }
}

QSet<QString> OcultasPorElPlan(ado::Connection& cn, const QStringList& cuentas) {
  QSet<QString> ocultas;
  if (gDB().gEsAdmin || cuentas.isEmpty()) return ocultas;
  PorTandas(cuentas, [&](const QString& marcas, const QList<Variant>& valores) {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT DISTINCT LTRIM(RTRIM(TODAS.CODIGO)) AS CUENTA FROM "
                                                  "@Admin_MA_CUENTAS TODAS WHERE LTRIM(RTRIM(TODAS.CODIGO)) IN (%1) "
                                                  "AND NOT ")
                                       .arg(marcas) +
                                       CuentaVisible(QStringLiteral("TODAS.CODIGO")),
                                   valores);
    // The set holds trimmed codes, so it has to be asked with trimmed ones.
    for (; !rs.Eof(); rs.MoveNext()) ocultas.insert(rs.Value(QStringLiteral("CUENTA")).ToString().trimmed());
  });
  return ocultas;
}


long long FilasOcultas(ado::Connection& cn, const QString& tabla, const QString& columna, const QString& condicion,
                       const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
  // The derived table renames the column to CUENTA_O, so that inside the subqueries of
  // CuentaVisible it is not taken for the chart's own CODIGO. The condition stays inside, where
  // the columns of tabla can still be named.
  return Contar(cn,
                QStringLiteral("SELECT COUNT(*) AS FILAS FROM (SELECT %1 AS CUENTA_O FROM %2 TODAS%3) O WHERE NOT ")
                        .arg(columna, tabla, condicion) +
                    CuentaVisible(QStringLiteral("O.CUENTA_O")),
                valores);
}

long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
  // The condition stands in both statements, so the values are bound to each. Subtracting the
  // visible lines, instead of adding up two kinds of hidden ones, counts a line hidden for both
  // reasons once: 200 selected and 180 visible give 20.
  return Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MV_ASIENTOS TODAS") + condicion, valores) -
         Contar(cn,
                QStringLiteral("SELECT COUNT(*) AS FILAS FROM (SELECT CUENTA AS CUENTA_O FROM MV_ASIENTOS%1) O WHERE ")
                        .arg(condicion) +
                    CuentaVisible(QStringLiteral("O.CUENTA_O")),
                valores);
}

const QMap<QString, QStringList>& TablasConCuenta() {
  const auto l = [](std::initializer_list<const char*> columnas) {
    QStringList r;
    for (const char* c : columnas) r << QString::fromLatin1(c);
    return r;
  };
  const QStringList plan = l({"CODIGO", "CodigoOpcional", "CODIGO_DEPREC_ACUMULADA", "CODIGO_DEPREC_EJERCICIO"});
  // Built on the first call and kept, so the reference returned stays valid between calls.
  static const QMap<QString, QStringList> m{
      // The chart, the journal and the views of them the suite's synonyms narrow.
      {QStringLiteral("MA_CUENTAS"), plan},
      {QStringLiteral("SS_MA_CUENTAS"), plan},
      {QStringLiteral("MV_ASIENTOS"), l({"CUENTA", "CABCUENTA"})},
      {QStringLiteral("SS_MV_ASIENTOS"), l({"CUENTA", "CABCUENTA"})},
      {QStringLiteral("AC_CUENTASDIARIO"), l({"CODIGO"})},
      {QStringLiteral("SS_AC_CUENTASDIARIO"), l({"CODIGO"})},
      {QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), l({"CODIGO"})},
      {QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), l({"CODIGO"})},
      {QStringLiteral("V_TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("SS_V_TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("TA_BANCOS"), l({"CUENTA"})},
      {QStringLiteral("V_TA_BANCOS"), l({"CUENTA"})},
      // The chart's side tables.
      {QStringLiteral("MA_CUENTASADIC"), l({"CODIGO"})},
      {QStringLiteral("MA_SUBDIARIOS"), l({"CUENTA", "CUENTA-DESDE", "CUENTA-HASTA"})},
      {QStringLiteral("TA_CUENTAS_COMPROBANTES"), l({"CUENTA", "CUENTA-DESDE", "CUENTA-HASTA"})},
      {QStringLiteral("TA_TITCOPIADORES"), l({"DESDE", "HASTA"})},
      {QStringLiteral("TA_RANGOS_DATOS_ADIC"), l({"CUENTA-DESDE", "CUENTA-HASTA"})},
      // The Velmar; a saved projection holds figures built from accounts, naming none.
      {QStringLiteral("MA_VELM-DETALLE"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_CTAS_PRINCIPALES"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_CONTROL"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_PROYECTADO"), {}},
      // Fixed assets.
      {QStringLiteral("MA_BIENES"), l({"CUENTA_CONTABLE", "Cuenta_Ejercicio", "Cuenta_Acumulada"})},
      {QStringLiteral("MV_CALCULO_BIENES"), l({"CUENTA"})},
      {QStringLiteral("CONTROL_MV_CALCULO"), l({"CUENTA"})},
      // The ledgers' work tables and the cost-centre lines.
      {QStringLiteral("AUX_MAYORES"), l({"CUENTA"})},
      {QStringLiteral("AUX_SALDOSMENSUALES"), l({"Cuenta"})},
      {QStringLiteral("AUX_SUBDIARIOS"), l({"cuenta_D", "cuenta_H"})},
      {QStringLiteral("MV_ASIENTOSCCOSTO"), l({"CUENTA"})},
      // Import masks and definitions.
      {QStringLiteral("TA_IMPORTACUENTAS"), l({"CUENTA"})},
      {QStringLiteral("EQ_CTA_INTERFACE"), l({"CODIGO_SISTEMA"})},
      {QStringLiteral("EQ_COND_INTERFACES"), l({"Asignado_A_Cuenta"})},
      // The grouping, and the movement tables the purge empties.
      {QStringLiteral("AUX_TOTALES_DET"), l({"CUENTA"})},
      {QStringLiteral("MV_APLICACION"), l({"CUENTA"})},
      {QStringLiteral("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTE"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTEINSUMOS"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTE_OBSERV"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTETAREAS"), l({"CUENTA"})},
  };
  return m;
}

}  // namespace CuentasOcultas
