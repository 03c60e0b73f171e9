#include "data/CuentasOcultas.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCryptographicHash>
#include <functional>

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
  return Contar(gDB().gCnn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MA_CUENTAS TODAS WHERE TODAS.CODIGO "
                                           "NOT IN (SELECT V.CODIGO FROM ") +
                                PlanDelUsuario() + QStringLiteral(" V)")) > 0;
}

bool DiarioAcotado() {
  if (gDB().gEsAdmin || gDB().gCnn.State() != ado::adStateOpen || !DB_Dll::Confidencialidad ||
      !DB_Dll::Confidencialidad())
    return false;
  ado::Connection& cn = gDB().gCnn;
  return Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MV_ASIENTOS TODAS")) >
         Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM MV_ASIENTOS"));
}

bool UsuarioAcotado() { return PlanAcotado() || DiarioAcotado(); }

QString PlanDelUsuario() {
  const QString plan = QStringLiteral("MA_CUENTAS");
  if (gDB().gEsAdmin) return plan;
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(DB_Dll::NombrePrograma ? DB_Dll::NombrePrograma().toUpper()
                                                                                : QString()))
    if (tabla == plan) return sinonimo;
  return plan;
}

QString CuentaVisible(const QString& columna) {
  const QString plan = PlanDelUsuario();
  return QStringLiteral("(%1 IN (SELECT VIS_C.CODIGO FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) IN (SELECT "
                        "LTRIM(RTRIM(VIS_C.CODIGO)) FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) NOT IN (SELECT "
                        "LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR %1 IS NULL)")
      .arg(columna, plan);
}

bool CuentaOculta(ado::Connection& cn, const QString& cuenta) {
  return FilasOcultas(cn, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("CODIGO"),
                      QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(cuenta.trimmed())}) > 0;
}

namespace {

// The codes a few hundred at a time, each run with its own placeholders: servers cap
// the values one statement binds.
void PorTandas(const QStringList& cuentas, const std::function<void(const QString& marcas, const QList<Variant>& valores)>& tanda) {
  constexpr int kTanda = 500;
  for (int i = 0; i < cuentas.size(); i += kTanda) {
    QStringList marcas;
    QList<Variant> valores;
    for (const QString& c : cuentas.mid(i, kTanda)) {
      marcas << QStringLiteral("?");
      valores << Variant(c.trimmed());
    }
    tanda(marcas.join(QLatin1Char(',')), valores);
  }
}

}  // namespace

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
    for (; !rs.Eof(); rs.MoveNext()) ocultas.insert(rs.Value(QStringLiteral("CUENTA")).ToString().trimmed());
  });
  return ocultas;
}

QByteArray LineasFuera::Huella(const QByteArray& sal) const {
  QByteArray datos = sal;
  datos += '|' + QByteArray::number(lineas);
  for (quint64 v : suma) datos += '|' + QByteArray::number(v, 16);
  return QCryptographicHash::hash(datos, QCryptographicHash::Sha256);
}

namespace {

// A journal line's account as the rebuild matches it.
QString ClaveCuenta(const QString& cuenta) { return cuenta.trimmed().toUpper(); }

// A stored code as the database tells codes apart: the blanks that pad it on the right
// and letter case aside, so a group read past the synonym and through it is the same.
QString Grafia(const QString& cuenta) {
  qsizetype n = cuenta.size();
  while (n > 0 && cuenta[n - 1] == QLatin1Char(' ')) --n;
  return cuenta.left(n).toUpper();
}

// The lines of each stored spelling of the accounts that `tabla` shows under the
// condition, grouped on the account index: one statement per few hundred codes, and
// one for the codes that begin with a blank (stored so by hand or by an import), which
// sort before every digit and letter and which the rebuild counts as the code without
// them. By stored spelling, in `porCodigo`.
void ContarPorCodigo(ado::Connection& cn, const QString& tabla, const QStringList& cuentas, const QString& condicion,
                     const QList<Variant>& valores, QHash<QString, long long>& porCodigo) {
  const auto contar = [&](const QString& sentencia, const QList<Variant>& deCuentas) {
    cn.ForEachRowView(sentencia, deCuentas + valores, [&](const ado::RowView& f) {
      porCodigo[Grafia(f.Text(0))] += f.Integer(1);
    });
  };
  PorTandas(cuentas, [&](const QString& marcas, const QList<Variant>& deCuentas) {
    contar(QStringLiteral("SELECT TODAS.CUENTA AS CUENTA, COUNT(*) AS FILAS FROM %1 TODAS WHERE TODAS.CUENTA IN (%2)%3 "
                          "GROUP BY TODAS.CUENTA")
               .arg(tabla, marcas, condicion),
           deCuentas);
  });
  contar(QStringLiteral("SELECT TODAS.CUENTA AS CUENTA, COUNT(*) AS FILAS FROM %1 TODAS WHERE TODAS.CUENTA < ?%2 "
                        "GROUP BY TODAS.CUENTA")
             .arg(tabla, condicion),
         {Variant(QStringLiteral("0"))});
}

}  // namespace

QHash<QString, LineasFuera> LineasFueraPorCuenta(ado::Connection& cn, const QStringList& cuentas,
                                                 const QString& condicion, const QList<Variant>& valores,
                                                 const QSet<QString>& sumadas) {
  QHash<QString, LineasFuera> fuera;
  if (cuentas.isEmpty() || gDB().gEsAdmin || gDB().gCnn.State() != ado::adStateOpen || !DB_Dll::Confidencialidad ||
      !DB_Dll::Confidencialidad())
    return fuera;
  QSet<QString> pedidas;
  for (const QString& c : cuentas) pedidas.insert(ClaveCuenta(c));
  // Every line and his lines, counted by stored spelling: a spelling with fewer of his
  // has lines left out.
  QHash<QString, long long> todas;
  QHash<QString, long long> suyas;
  ContarPorCodigo(cn, QStringLiteral("@Admin_MV_ASIENTOS"), cuentas, condicion, valores, todas);
  ContarPorCodigo(cn, QStringLiteral("MV_ASIENTOS"), cuentas, condicion, valores, suyas);
  QStringList aSumar;
  for (auto t = todas.constBegin(); t != todas.constEnd(); ++t) {
    const QString clave = ClaveCuenta(t.key());
    const long long faltan = t.value() - suyas.value(t.key());
    if (!pedidas.contains(clave) || faltan <= 0) continue;
    LineasFuera& f = fuera[clave];
    f.lineas += faltan;
    if (sumadas.contains(clave)) {
      f.sumada = true;
      aSumar << t.key();
    }
  }
  // A line is his when his synonym shows the same line: its entry's key, sequence and
  // account. Only the spellings with lines left out are read, by their stored code.
  PorTandas(aSumar, [&](const QString& marcas, const QList<Variant>& deCuentas) {
    cn.ForEachRowView(
        QStringLiteral("SELECT TODAS.CUENTA AS CUENTA, TODAS.PERIODO AS P, TODAS.TIPO_REG AS T, TODAS.MES_OPERATIVO AS M, "
                       "TODAS.[NUMERO ASIENTO] AS N, TODAS.SECUENCIA AS S FROM @Admin_MV_ASIENTOS TODAS WHERE "
                       "TODAS.CUENTA IN (%1)%2 AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS SUYAS WHERE SUYAS.PERIODO = "
                       "TODAS.PERIODO AND SUYAS.TIPO_REG = TODAS.TIPO_REG AND SUYAS.MES_OPERATIVO = TODAS.MES_OPERATIVO "
                       "AND SUYAS.[NUMERO ASIENTO] = TODAS.[NUMERO ASIENTO] AND SUYAS.SECUENCIA = TODAS.SECUENCIA AND "
                       "SUYAS.CUENTA = TODAS.CUENTA)")
            .arg(marcas, condicion),
        deCuentas + valores, [&](const ado::RowView& f) {
          const auto l = fuera.find(ClaveCuenta(f.Text(0)));
          if (l == fuera.end() || !l->sumada) return;
          QStringList clave;
          for (int c = 1; c <= 5; ++c) clave << f.Value(c).ToString().trimmed();
          const QByteArray h =
              QCryptographicHash::hash(clave.join(QLatin1Char('|')).toUtf8(), QCryptographicHash::Sha256);
          for (int i = 0; i < 2; ++i) {
            quint64 v = 0;
            for (int b = 0; b < 8; ++b) v = (v << 8) | static_cast<quint8>(h[i * 8 + b]);
            l->suma[static_cast<std::size_t>(i)] += v;
          }
        });
  });
  return fuera;
}

long long FilasOcultas(ado::Connection& cn, const QString& tabla, const QString& columna, const QString& condicion,
                       const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
  return Contar(cn,
                QStringLiteral("SELECT COUNT(*) AS FILAS FROM (SELECT %1 AS CUENTA_O FROM %2 TODAS%3) O WHERE NOT ")
                        .arg(columna, tabla, condicion) +
                    CuentaVisible(QStringLiteral("O.CUENTA_O")),
                valores);
}

long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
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
