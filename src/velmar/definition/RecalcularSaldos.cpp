#include "velmar/definition/RecalcularSaldos.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Currency.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AsignarAsiento.h"
#include "velmar/definition/KtVelmRpInternal.h"

namespace KtVelmRp {

void RecalcularSaldos(Procedimiento& proc, const QString& Codigo, const QStringList& Periodos) {
  ado::Connection& cn = gDB().gCnn;
  const QString codigo = Codigo.trimmed();

  // Inside the rebuild's own transaction this needs none of its own.
  const bool propia = cn.TransactionLevel() == 0;
  bool abierta = false;
  proc.Paso([&] {
    if (propia) {
      cn.BeginTrans();
      abierta = true;
    }
  });
  proc.Paso([&] {
    QString sql = QStringLiteral("UPDATE [MA_VELM-DETALLE] SET ");
    for (int n = 1; n <= 12; ++n) sql += QStringLiteral("SALDOPERIODO%1 = 0%2").arg(n).arg(n < 12 ? ", " : " ");
    sql += QStringLiteral("WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?");
    cn.Execute(sql, {Variant(codigo)});
  });
  if (abierta) {
    proc.Paso([&] {
      cn.CommitTrans();
      abierta = false;
    });
    if (abierta) {
      try {
        cn.RollbackTrans();
      } catch (...) {
        ErrorIgnorado(Q_FUNC_INFO);
      }
      return;
    }
  }
  if (proc.Abandonado()) return;

  // The control rows carry the code cut to its six characters; the control table
  // only holds this run's rows, so the cut code finds exactly them. The names are
  // compared cut the same way, or a long group name would never find its row again.
  ado::Recordset control;
  proc.Paso([&] {
    control.Open(TextoSentencia(QStringLiteral("SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, PERIODO, [DEBE-HABER], "
                                "IMPORTE FROM MA_VELM_CONTROL WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                "ORDER BY CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO")),
                 &cn, {Variant(AnchoFijo(codigo, 6).trimmed())}, ado::adOpenDynamic, ado::adLockOptimistic);
  });
  if (proc.Abandonado() || !control.IsOpen()) return;

  while (!proc.Abandonado() && !control.Eof()) {
    proc.Paso([&] {
      const QString grupo = Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_GRUPO"))).trimmed();
      const QString subgrupo = Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_SUBGRUPO"))).trimmed();
      const QString cuenta = Utilidades::NoNuloTexto(control.Value(QStringLiteral("CUENTA"))).trimmed();
      ado::Recordset fila;
      fila.Open(TextoSentencia(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                               "AND LTRIM(RTRIM(LEFT(NOMBRE_GRUPO, 50))) = ? "
                               "AND LTRIM(RTRIM(LEFT(NOMBRE_SUBGRUPO, 50))) = ? "
                               "AND LTRIM(RTRIM(LEFT(CUENTA, 15))) = ? ORDER BY ID")),
                &cn, {Variant(codigo), Variant(grupo), Variant(subgrupo), Variant(cuenta)}, ado::adOpenDynamic,
                ado::adLockOptimistic);
      if (fila.Eof()) return;
      const QString periodo = Utilidades::NoNuloTexto(control.Value(QStringLiteral("PERIODO")));
      const QString dh = Utilidades::NoNuloTexto(control.Value(QStringLiteral("DEBE-HABER"))).trimmed();
      const Currency importe = control.Value(QStringLiteral("IMPORTE")).ToCurrency();
      const Currency firmado = dh.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? importe : -importe;
      for (int n = 1; n <= 12 && n <= Periodos.size(); ++n) {
        if (Periodos[n - 1].compare(periodo, Qt::CaseInsensitive) != 0) continue;
        const QString campo = QStringLiteral("SALDOPERIODO%1").arg(n);
        fila(campo) = Variant(fila.Value(campo).ToCurrency() + firmado);
      }
      fila.Update();
    });
    if (proc.Abandonado()) return;
    proc.Paso([&] { control.MoveNext(); });
  }
}

}  // namespace KtVelmRp
