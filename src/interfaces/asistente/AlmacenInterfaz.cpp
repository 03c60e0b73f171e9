/*
 * Builds and runs the SQL that reads, deletes and inserts a definition's header and detail rows.
 * Everything executed here uses gDB().gCnn, so the deletes and inserts fall inside the transaction
 * that FrmTA_Interface::Actualizar_Datos opens on that connection. Table and column names are
 * spliced into the text, since a parameter marker cannot stand for an identifier, while names and
 * codes are bound. CondicionCuenta splits a detail list into shown and hidden accounts, which
 * keeps reading and deleting on the same rows.
 */
#include "interfaces/asistente/AlmacenInterfaz.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"

namespace AlmacenInterfaz {

// Only the stored name is trimmed by the SQL, so the caller passes `nombre` already trimmed, as
// NombreDefinicion does. If several rows match, the first one is taken.
std::optional<FilaLeida> LeerDefinicion(const QString& tabla, const QString& nombre) {
  ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT * FROM %1 WHERE LTRIM(RTRIM(NOMBRE)) = ?").arg(tabla),
                                         {Variant(nombre)});
  if (rs.Eof()) return std::nullopt;
  return FilaLeida::Actual(rs);
}

std::optional<QString> DescripcionSubdiario(const QString& codigo) {
  ado::Recordset rs = gDB().gCnn.Execute(
      QStringLiteral("SELECT DESCRIPCION FROM MA_SUBDIARIOS WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(codigo)});
  // No row gives nullopt, while a row with a null description gives an empty text, so the caller
  // can tell the two apart.
  if (rs.Eof()) return std::nullopt;
  return Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed();
}

QString PlanillaDefiniciones() { return QStringLiteral("SELECT * FROM TA_INTERFACES ORDER BY NOMBRE"); }

QString ConsultaNombres() { return QStringLiteral("SELECT NOMBRE FROM TA_INTERFACES GROUP BY NOMBRE"); }

QString ConsultaSubdiarios() {
  return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_SUBDIARIOS GROUP BY CODIGO, DESCRIPCION");
}

namespace {

// " AND " the row's account is one the user's chart shows (`vistas`) or one it hides;
// nothing for a list without an account.
QString CondicionCuenta(const QString& tabla, const QString& cuenta, bool vistas) {
  // Without an account column there is no filter even when hidden rows are asked for, so
  // SecuenciasOcultas and FilasOcultas need `cuenta` filled in: otherwise all the definition's
  // rows would count as hidden.
  if (cuenta.isEmpty()) return QString();
  return (vistas ? QStringLiteral(" AND ") : QStringLiteral(" AND NOT ")) +
         CuentasOcultas::CuentaVisible(tabla + QLatin1Char('.') + cuenta);
}

}  // namespace

QList<QStringList> LeerDetalle(const QString& tabla, const QStringList& columnas, const QString& orden,
                               const QString& nombre, const QString& cuenta) {
  // The suite's tables give no column past the ones the definition names: rows of
  // one order value (or of a table without one) come as the engine keeps them.
  QString sql = QStringLiteral("SELECT * FROM %1 WHERE LTRIM(RTRIM(INTERFACE)) = ?").arg(tabla) +
                CondicionCuenta(tabla, cuenta, true);
  // The order goes last because ORDER BY must follow the whole WHERE, account condition included.
  if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
  ado::Recordset rs = gDB().gCnn.Execute(sql, {Variant(nombre)});
  QList<QStringList> filas;
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList fila;
    // Texts are added in the order of `columnas`, so position k in a row is column k of the
    // request.
    for (const QString& columna : columnas) fila << Utilidades::NoNuloTexto(rs.Value(columna));
    filas << fila;
  }
  return filas;
}

QList<int> SecuenciasOcultas(const QString& tabla, const QString& cuenta, const QString& nombre) {
  ado::Recordset rs = gDB().gCnn.Execute(
      QStringLiteral("SELECT Secuencia FROM %1 WHERE LTRIM(RTRIM(INTERFACE)) = ?").arg(tabla) +
          CondicionCuenta(tabla, cuenta, false) + QStringLiteral(" ORDER BY Secuencia"),
      {Variant(nombre)});
  QList<int> secuencias;
  for (; !rs.Eof(); rs.MoveNext())
    secuencias << static_cast<int>(Utilidades::NoNuloNum(rs.Value(QStringLiteral("Secuencia"))).ToLong());
  return secuencias;
}

long long FilasOcultas(const QString& tabla, const QString& cuenta, const QString& nombre) {
  ado::Recordset rs = gDB().gCnn.Execute(
      QStringLiteral("SELECT COUNT(*) AS FILAS FROM %1 WHERE LTRIM(RTRIM(INTERFACE)) = ?").arg(tabla) +
          CondicionCuenta(tabla, cuenta, false),
      {Variant(nombre)});
  return rs.Eof() ? 0 : static_cast<long long>(rs.Value(QStringLiteral("FILAS")).ToLong());
}

// Uses the same account condition as LeerDetalle, so a save removes the kind of rows the load
// showed and leaves the hidden ones stored. With `cuenta` empty, all the definition's rows in that
// table go.
void BorrarDetalle(const QString& tabla, const QString& nombre, const QString& cuenta) {
  gDB().gCnn.Execute(
      QStringLiteral("DELETE FROM %1 WHERE LTRIM(RTRIM(Interface)) = ?").arg(tabla) + CondicionCuenta(tabla, cuenta, true),
      {Variant(nombre)});
}

// Touches the header table alone; Actualizar_Datos has the pages delete their detail rows first.
void BorrarDefinicion(const QString& tabla, const QString& nombre) {
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM %1 WHERE LTRIM(RTRIM(nombre)) = ?").arg(tabla), {Variant(nombre)});
}

// `valores` must match `columnas` in number and order, since the markers are counted from the
// columns: A, B and C give "(A,B,C) VALUES (?,?,?)".
void Agregar(const QString& tabla, const QStringList& columnas, const QList<Variant>& valores) {
  gDB().gCnn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tabla, columnas.join(QLatin1Char(',')),
                              QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     valores);
}

}  // namespace AlmacenInterfaz
