#include "publications/AlmacenPublicaciones.h"

#include "data/DB_Dll.h"
#include "data/FiltrosSql.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/VbError.h"
#include "velmar/definition/KtVelmRp.h"

namespace AlmacenPublicaciones {

QString TextoPlanilla() { return QStringLiteral("SELECT * FROM TA_PUBLICACIONES"); }

void AbrirDelEjercicio(ado::Recordset& rs, const Variant& ejercicio) {
  rs.Open(QStringLiteral("SELECT * FROM TA_PUBLICACIONES WHERE EJERCICIO = ?"), &gDB().gCnn,
          QList<Variant>{ejercicio});
}

void AbrirLargoReferencia(ado::Recordset& rs, const QString& tabla) {
  gDB().AbrirRecordset(QStringLiteral("select max(len(referencia)) as maximo from ") + tabla, rs);
}

void AbrirTodas(ado::Recordset& rs) {
  gDB().AbrirRecordset(TextoPlanilla(), rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
}

void BorrarDelEjercicio(ado::Connection& cn, const Variant& ejercicio) {
  cn.Execute(QStringLiteral("DELETE FROM TA_PUBLICACIONES WHERE EJERCICIO = ?"), {ejercicio});
}

void AbrirParaAgregar(ado::Recordset& rs, ado::Connection& cn) {
  rs.Open(QStringLiteral("SELECT * FROM TA_PUBLICACIONES WHERE 1 = 0"), &cn, ado::adOpenDynamic,
          ado::adLockOptimistic);
}

QString DescripcionCuenta(const QString& codigo) {
  return gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("Descripcion")).ToString();
}

void AbrirCuentasImputables(ado::Recordset& rs) {
  gDB().AbrirRecordset(
      QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0"), rs);
}

void AbrirSumaCuenta(ado::Recordset& rs, const QString& cuenta, const QString& periodo, const QString& lado) {
  gDB().AbrirRecordset(QStringLiteral("SELECT SUM(IMPORTE) AS VALOR FROM MV_ASIENTOS WHERE LTRIM(RTRIM(CUENTA)) = ? "
                                      "AND ESRESUMEN = 0 AND LTRIM(RTRIM(PERIODO)) <= ? AND [DEBE-HABER] = ?"),
                       {Variant(cuenta.trimmed()), Variant(periodo.trimmed()), Variant(lado)}, rs);
}

namespace {

// A stored row of the grouping the reader may see.
QString Visible(const QString& fila) { return FiltrosSql::CuentaVisible(fila + QStringLiteral(".CUENTA")); }

// The groups that hold a row the reader may not see.
const QString kGrupoConOcultas = QStringLiteral(
    "EXISTS (SELECT 1 FROM AUX_TOTALES_DET O WHERE LTRIM(RTRIM(O.NOMBRE_GRUPO)) = LTRIM(RTRIM(AUX_TOTALES.DESCRIPCION)) "
    "AND NOT %1)");

}  // namespace

void AbrirSumaGrupo(ado::Recordset& rs, const QString& grupo) {
  gDB().AbrirRecordset(QStringLiteral("SELECT SUM(D.SALDO) AS LSALDO FROM AUX_TOTALES_DET D WHERE "
                                      "LTRIM(RTRIM(D.NOMBRE_GRUPO)) = ? AND ") +
                           Visible(QStringLiteral("D")),
                       {Variant(grupo.trimmed())}, rs);
}

QStringList VaciarAgrupacion(ado::Connection& cn) {
  const QString conOcultas = kGrupoConOcultas.arg(Visible(QStringLiteral("O")));
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM AUX_TOTALES WHERE NOT ") + conOcultas);
  KtVelmRp::EjecutarSQL(QStringLiteral("DELETE FROM AUX_TOTALES_DET WHERE ") + Visible(QStringLiteral("AUX_TOTALES_DET")));
  // The statement runner keeps its failures to itself: old rows left beside the
  // new ones would double the grouping, so the save stops here when any remains.
  ado::Recordset quedan;
  quedan.Open(QStringLiteral("SELECT (SELECT COUNT(*) FROM AUX_TOTALES WHERE NOT ") + conOcultas +
                  QStringLiteral(") + (SELECT COUNT(*) FROM AUX_TOTALES_DET WHERE ") +
                  Visible(QStringLiteral("AUX_TOTALES_DET")) + QStringLiteral(") AS N"),
              &cn);
  const long n = quedan.Value(QStringLiteral("N")).ToDouble();
  quedan.Close();
  if (n != 0)
    throw VbError(VbErr::Internal, QStringLiteral("No se pudo vaciar la agrupación guardada"),
                  QStringLiteral("Actualizar_Datos"));
  QStringList conservados;
  ado::Recordset grupos;
  grupos.Open(QStringLiteral("SELECT DESCRIPCION FROM AUX_TOTALES"), &cn);
  for (; !grupos.Eof(); grupos.MoveNext()) conservados << grupos.Value(QStringLiteral("DESCRIPCION")).ToString().trimmed();
  return conservados;
}

void AbrirAgrupacion(ado::Recordset& totales, ado::Recordset& detalle) {
  gDB().AbrirRecordset(QStringLiteral("AUX_TOTALES"), totales, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
  gDB().AbrirRecordset(QStringLiteral("AUX_TOTALES_DET"), detalle, nullptr, ado::adOpenDynamic,
                       ado::adLockOptimistic);
  if (!totales.IsOpen() || !detalle.IsOpen())
    throw VbError(VbErr::Internal, QStringLiteral("No se pudieron abrir las tablas de la agrupación"),
                  QStringLiteral("Actualizar_Datos"));
}

void AbrirGrupos(ado::Recordset& rs) {
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM [AUX_TOTALES]ORDER BY DESCRIPCION"), rs);
}

void AbrirCuentasDeGrupo(ado::Recordset& rs, const QString& grupo) {
  rs.Open(QStringLiteral("SELECT D.CUENTA, D.SALDO, C.Descripcion FROM AUX_TOTALES_DET D LEFT JOIN MA_CUENTAS C "
                         "ON LTRIM(RTRIM(C.Codigo)) = LTRIM(RTRIM(D.CUENTA)) "
                         "WHERE LTRIM(RTRIM(D.Nombre_Grupo)) = ? AND ") +
              Visible(QStringLiteral("D")) + QStringLiteral(" ORDER BY D.CUENTA"),
          &gDB().gCnn, QList<Variant>{Variant(grupo)});
}

}  // namespace AlmacenPublicaciones
