#include "interfaces/asistente/AlmacenInterfaz.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"

namespace AlmacenInterfaz {

std::optional<FilaLeida> LeerDefinicion(const QString& tabla, const QString& nombre) {
  ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT * FROM %1 WHERE LTRIM(RTRIM(NOMBRE)) = ?").arg(tabla),
                                         {Variant(nombre)});
  if (rs.Eof()) return std::nullopt;
  return FilaLeida::Actual(rs);
}

std::optional<QString> DescripcionSubdiario(const QString& codigo) {
  ado::Recordset rs = gDB().gCnn.Execute(
      QStringLiteral("SELECT DESCRIPCION FROM MA_SUBDIARIOS WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(codigo)});
  if (rs.Eof()) return std::nullopt;
  return Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed();
}

QString PlanillaDefiniciones() { return QStringLiteral("SELECT * FROM TA_INTERFACES ORDER BY NOMBRE"); }

QString ConsultaNombres() { return QStringLiteral("SELECT NOMBRE FROM TA_INTERFACES GROUP BY NOMBRE"); }

QString ConsultaSubdiarios() {
  return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_SUBDIARIOS GROUP BY CODIGO, DESCRIPCION");
}

QList<QStringList> LeerDetalle(const QString& tabla, const QStringList& columnas, const QString& orden,
                               const QString& nombre) {
  // The suite's tables give no column past the ones the definition names: rows of
  // one order value (or of a table without one) come as the engine keeps them.
  QString sql = QStringLiteral("SELECT * FROM %1 WHERE LTRIM(RTRIM(INTERFACE)) = ?").arg(tabla);
  if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
  ado::Recordset rs = gDB().gCnn.Execute(sql, {Variant(nombre)});
  QList<QStringList> filas;
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList fila;
    for (const QString& columna : columnas) fila << Utilidades::NoNuloTexto(rs.Value(columna));
    filas << fila;
  }
  return filas;
}

void BorrarDetalle(const QString& tabla, const QString& nombre) {
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM %1 WHERE LTRIM(RTRIM(Interface)) = ?").arg(tabla), {Variant(nombre)});
}

void BorrarDefinicion(const QString& tabla, const QString& nombre) {
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM %1 WHERE LTRIM(RTRIM(nombre)) = ?").arg(tabla), {Variant(nombre)});
}

void Agregar(const QString& tabla, const QStringList& columnas, const QList<Variant>& valores) {
  gDB().gCnn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tabla, columnas.join(QLatin1Char(',')),
                              QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     valores);
}

}  // namespace AlmacenInterfaz
