#include "purges/AlmacenDepuraciones.h"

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
    lineas.append({v("ID"), v("Cuenta"), v("TC"), v("Sucursal"), v("Numero"), v("letra"), v("contabilizado")});
  gDB().CierraRecordset(rs);
  return lineas;
}

void BorrarLinea(ado::Connection& cn, const Variant& id) {
  cn.Execute(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE ID = ?"), {id});
}

void MarcarAnulada(ado::Connection& cn, std::int32_t numero) {
  cn.Execute(QStringLiteral("UPDATE TESTIGO_RECEPCION SET ANULADA = ? WHERE ID = ?"), {Variant(true), Variant(numero)});
}

}  // namespace AlmacenDepuraciones
