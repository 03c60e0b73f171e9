#include "velmar/definition/RecalcularSaldos.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Currency.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRpInternal.h"

namespace KtVelmRp {

void RecalcularSaldos(Procedimiento& proc, const QString& Codigo, const QStringList& Periodos) {
  const QString codigo = Codigo.trimmed();

  // Runs inside the rebuild's transaction: the zeroing stands only with the sums.
  if (!proc.Paso([&] { AlmacenVelmar::SaldosACero(codigo); })) return;

  ado::Recordset control;
  proc.Paso([&] {
    control.Open(TextoSentencia(QStringLiteral("SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, PERIODO, "
                                               "[DEBE-HABER], IMPORTE FROM MA_VELM_CONTROL WHERE "
                                               "LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                               "ORDER BY CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO")),
                 &gDB().gCnn, {Variant(codigo)}, ado::adOpenDynamic, ado::adLockOptimistic);
  });
  if (proc.Abandonado() || !control.IsOpen()) return;

  while (!proc.Abandonado() && !control.Eof()) {
    proc.Paso([&] {
      const QString periodo = Utilidades::NoNuloTexto(control.Value(QStringLiteral("PERIODO")));
      const QString dh = Utilidades::NoNuloTexto(control.Value(QStringLiteral("DEBE-HABER"))).trimmed();
      const Currency importe = control.Value(QStringLiteral("IMPORTE")).ToCurrency();
      const Currency firmado = dh.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? importe : -importe;
      SaldosVelmar importes{};
      for (int n = 1; n <= 12 && n <= Periodos.size(); ++n)
        if (Periodos[n - 1].compare(periodo, Qt::CaseInsensitive) == 0) importes[n - 1] = firmado;
      AlmacenVelmar::SumarSaldos(codigo, Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_GRUPO"))),
                                 Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_SUBGRUPO"))),
                                 Utilidades::NoNuloTexto(control.Value(QStringLiteral("CUENTA"))), importes);
    });
    if (proc.Abandonado()) return;
    proc.Paso([&] { control.MoveNext(); });
  }
}

}  // namespace KtVelmRp
