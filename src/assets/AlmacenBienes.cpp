#include "assets/AlmacenBienes.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"

namespace AlmacenBienes {

namespace {

const QString kCuentas = QStringLiteral("@ADMIN_MA_CUENTAS");

// Opens rs editable on the save's connection, first dropping any edit left pending.
void Abrir(ado::Recordset& rs, const QString& sql, const QList<Variant>& valores) {
  if (rs.IsOpen()) {
    if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
    rs.Close();
  }
  rs.Open(sql, &gDB().gCnn, valores, ado::adOpenDynamic, ado::adLockOptimistic);
}

}  // namespace

void QuitarBienesDeCuentas(Transaccion& t, Procedimiento& p) {
  ado::Recordset rs;
  // Only the accounts the screen could show its user are cleared: the save sets back
  // the lines it showed, so an account his chart hides keeps its asset columns.
  t.Paso(p, [&] {
    Abrir(rs,
          QStringLiteral("SELECT CODIGO,BIENES,CODIGO_DEPREC_ACUMULADA,CODIGO_DEPREC_EJERCICIO FROM ") + kCuentas +
              QStringLiteral(" WHERE (BIENES = 1) AND CODIGO <>'' AND ") +
                  CuentasOcultas::CuentaVisible(QStringLiteral("CODIGO")),
          {});
  });
  while (!t.Fallida() && rs.IsOpen() && !rs.Eof()) {
    t.Paso(p, [&] {
      rs(QStringLiteral("BIENES")) = Variant(false);
      rs(QStringLiteral("CODIGO_DEPREC_ACUMULADA")) = Variant(QString());
      rs(QStringLiteral("CODIGO_DEPREC_EJERCICIO")) = Variant(QString());
      rs.Update();
      rs.MoveNext();
    });
  }
}

void AsociarBienesACuenta(Transaccion& t, Procedimiento& p, const QString& codigo, const QString& acumulada,
                          const QString& ejercicio) {
  ado::Recordset fila;
  t.Paso(p, [&] {
    Abrir(fila, QStringLiteral("SELECT * FROM ") + kCuentas + QStringLiteral(" WHERE CODIGO = ?"), {Variant(codigo)});
    if (fila.Eof()) return;
    fila(QStringLiteral("BIENES")) = Variant(true);
    fila(QStringLiteral("CODIGO_DEPREC_ACUMULADA")) = Variant(acumulada);
    fila(QStringLiteral("CODIGO_DEPREC_EJERCICIO")) = Variant(ejercicio);
    fila.Update();
  });
}

// Only the calculations of the asset accounts the user's chart shows: the table is
// every user's, and a calculation names its account.
QString PlanillaCalculos() {
  return QStringLiteral("SELECT * FROM MV_CALCULO_BIENES CALC_B WHERE ") + CuentasOcultas::CuentaVisible(QStringLiteral("CALC_B.CUENTA")) +
         QStringLiteral(" ORDER BY CODIGO,ID,PERIODO,CUENTA");
}

}  // namespace AlmacenBienes
