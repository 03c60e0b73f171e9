#include "purges/AlmacenDepuraciones.h"

#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "platform/ado/AdoTypes.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace AlmacenDepuraciones {

namespace {

// A read given up at its box leaves the recordset closed: no rows.
void Abrir(ado::Recordset& rs, const QString& sql, const QList<Variant>& valores) {
  gDB().AbrirRecordset(sql, valores, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
}

QList<FilaRecepcion> Recepciones(const QString& sql, const QList<Variant>& valores) {
  ado::Recordset rs;
  Abrir(rs, sql, valores);
  QList<FilaRecepcion> filas;
  if (!rs.IsOpen()) return filas;
  auto v = [&](const char* columna) { return rs.Value(QLatin1String(columna)); };
  for (; !rs.Eof(); rs.MoveNext())
    filas.append({v("ID"), v("Fecha_Hora"), v("Usuario"), v("Archivo"), v("Registros_Leidos"), v("Registros_Ignorados"),
                  v("Total_Lineas"), v("ANULADA")});
  gDB().CierraRecordset(rs);
  return filas;
}

}  // namespace

QList<FilaRecepcion> LeerRecepciones() {
  return Recepciones(QStringLiteral("SELECT * FROM TESTIGO_RECEPCION ORDER BY ID"), {});
}

std::optional<FilaRecepcion> LeerRecepcion(std::int32_t numero) {
  const QList<FilaRecepcion> filas =
      Recepciones(QStringLiteral("SELECT * FROM TESTIGO_RECEPCION WHERE ID = ?"), {Variant(numero)});
  if (filas.isEmpty()) return std::nullopt;
  return filas.first();
}

QList<LineaRecibida> LeerLineasDeRecepcion(std::int32_t numero) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?"), {Variant(numero)});
  QList<LineaRecibida> lineas;
  if (!rs.IsOpen()) return lineas;
  auto v = [&](const char* columna) { return rs.Value(QLatin1String(columna)); };
  for (; !rs.Eof(); rs.MoveNext())
    lineas.append({v("Cuenta"), v("Secuencia"), v("Mes_Operativo"), v("NUMERO ASIENTO"), v("PERIODO"), v("TIPO_REG"),
                   v("TC"), v("Sucursal"), v("Numero"), v("letra"), v("contabilizado")});
  gDB().CierraRecordset(rs);
  return lineas;
}

long ContarLineasDeRecepcion(ado::Connection& cn, std::int32_t numero) {
  ado::Recordset rs = cn.Execute(
      QStringLiteral("SELECT COUNT(*) AS LINEAS FROM @Admin_MV_ASIENTOS WHERE NRO_TRANSMISION = ?"), {Variant(numero)});
  return rs.Eof() ? 0 : static_cast<long>(rs.Value(QStringLiteral("LINEAS")).ToLong());
}

long LineasOcultasDeRecepcion(ado::Connection& cn, std::int32_t numero) {
  return static_cast<long>(
      CuentasOcultas::LineasDiarioOcultas(cn, QStringLiteral(" WHERE NRO_TRANSMISION = ?"), {Variant(numero)}));
}

// The suite's journal tells its lines apart by these six columns alone; the batch's
// number keeps the delete inside the batch whatever else shares them. A column the
// batch left Null (a line without fiscal year or account) matches only Null, as "="
// never does: each value is bound twice, once for each side of the test, so the
// statement reads the same on every engine.
void BorrarLinea(ado::Connection& cn, const LineaRecibida& linea, std::int32_t numero) {
  cn.Execute(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE (CUENTA = ? OR (CUENTA IS NULL AND ? IS NULL)) AND "
                            "(SECUENCIA = ? OR (SECUENCIA IS NULL AND ? IS NULL)) AND "
                            "(MES_OPERATIVO = ? OR (MES_OPERATIVO IS NULL AND ? IS NULL)) AND "
                            "([NUMERO ASIENTO] = ? OR ([NUMERO ASIENTO] IS NULL AND ? IS NULL)) AND "
                            "(PERIODO = ? OR (PERIODO IS NULL AND ? IS NULL)) AND "
                            "(TIPO_REG = ? OR (TIPO_REG IS NULL AND ? IS NULL)) AND NRO_TRANSMISION = ?"),
             {linea.cuenta, linea.cuenta, linea.secuencia, linea.secuencia, linea.mesOperativo, linea.mesOperativo,
              linea.asiento, linea.asiento, linea.periodo, linea.periodo, linea.tipoReg, linea.tipoReg,
              Variant(numero)});
}

void MarcarAnulada(ado::Connection& cn, std::int32_t numero) {
  cn.Execute(QStringLiteral("UPDATE TESTIGO_RECEPCION SET ANULADA = ? WHERE ID = ?"), {Variant(true), Variant(numero)});
}

}  // namespace AlmacenDepuraciones
