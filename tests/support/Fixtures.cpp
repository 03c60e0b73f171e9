/*
 * Turns each builder's arguments into rows, nearly always through Ejecutar, which throws when a
 * statement cannot be prepared or run, so a case stops at bad data instead of going on without it.
 * Dates are stored as text at midnight and flags as 0 or 1. ArchivoSinTablas stands apart: it
 * works on a file of its own, through a temporary named connection.
 */
#include "Fixtures.h"

#include "platform/ado/Connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace fixtures {

namespace {

// Values are bound by position, so their order must follow the "?" markers in the statement.
void Ejecutar(ado::Connection& cn, const QString& sql, const QVariantList& valores) {
  QSqlQuery q(cn.Database());
  if (!q.prepare(sql)) throw std::runtime_error(q.lastError().text().toStdString());
  for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
  if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// QDate(2025, 3, 10) becomes "2025-03-10 00:00:00".
QString TextoFecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

}  // namespace

void AgregarCuenta(ado::Connection& cn, const QString& codigo, const QString& descripcion, bool titulo) {
  Ejecutar(cn, QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA) VALUES (?, ?, ?, 0)"),
           {codigo, descripcion, titulo ? 1 : 0});
}

void AgregarConfiguracion(ado::Connection& cn, const QString& clave, const QString& valor) {
  // OR REPLACE lets a case override a key already stored, provided a unique index covers CLAVE.
  Ejecutar(cn, QStringLiteral("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"), {clave, valor});
}

void AgregarEjercicio(ado::Connection& cn, int periodo, const QDate& desde, const QDate& hasta, bool cerrado) {
  Ejecutar(cn, QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\", CERRADO) "
                              "VALUES (?, ?, ?, ?)"),
           {periodo, TextoFecha(desde), TextoFecha(hasta), cerrado ? 1 : 0});
}

void ArchivoSinTablas(const QString& path) {
  {
    // The inner block destroys the query and the handle before removeDatabase, which Qt requires
    // to be called with no open use of the connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sin-tablas"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    // Creating and dropping a table forces SQLite to write the file, though no table remains.
    q.exec(QStringLiteral("CREATE TABLE T_TEMPORAL (A INT)"));
    q.exec(QStringLiteral("DROP TABLE T_TEMPORAL"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("sin-tablas"));
}

// The current year is the one with the highest PERIODO.
void SoloEjercicioActual(ado::Connection& cn) {
  for (const char* sql : {"DELETE FROM CONTROL_MV_CALCULO", "DELETE FROM MV_CALCULO_BIENES", "DELETE FROM MA_BIENES_NOVEDADES", "DELETE FROM MA_BIENES",
                          "DELETE FROM MV_EJERCICIOS WHERE PERIODO <> (SELECT MAX(PERIODO) FROM MV_EJERCICIOS)"})
    Ejecutar(cn, QString::fromLatin1(sql), {});
}

int AgregarAsiento(ado::Connection& cn, const QDate& fecha, std::initializer_list<Linea> lineas,
                   const OpcionesAsiento& o) {
  const QString periodo = o.periodo.isEmpty() ? QString::number(fecha.year()) : o.periodo;
  const int mes = o.mesOperativo > 0 ? o.mesOperativo : fecha.month();
  int numero = o.numero;
  if (numero <= 0) {
    QSqlQuery q(cn.Database());
    q.prepare(QStringLiteral("SELECT MAX(\"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE PERIODO = ? AND "
                             "MES_OPERATIVO = ? AND TIPO_REG = ?"));
    q.addBindValue(periodo);
    q.addBindValue(mes);
    q.addBindValue(o.tipoReg);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    // MAX over no rows still returns one row, holding NULL, so the first entry of a month and
    // journal gets 1; after a highest number of 7 comes 8.
    numero = q.next() && !q.value(0).isNull() ? q.value(0).toInt() + 1 : 1;
  }
  // Only the 'D' lines are summed, and every line carries that sum in Cabimporte: 60 D, 40 D and
  // 100 H each store 100. Nothing checks that the two sides agree, so a case can write an
  // unbalanced entry.
  Currency total;
  for (const Linea& l : lineas)
    if (l.debeHaber == QLatin1Char('D')) total += l.importe;
  int secuencia = 0;
  for (const Linea& l : lineas)
    Ejecutar(cn, QStringLiteral(
                     "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, "
                     "CUENTA, FECHA, FechaSubdiario, \"DEBE-HABER\", IMPORTE, Cabimporte, Detalle, ESRESUMEN, "
                     "ES_SALDO_APERTURA, EsAjuste) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
             {periodo, mes, numero, o.tipoReg, ++secuencia, l.cuenta, TextoFecha(fecha), TextoFecha(fecha),
              QString(l.debeHaber), l.importe.ToString(), total.ToString(), o.detalle, o.esResumen,
              o.apertura ? 1 : 0});
  return numero;
}

}  // namespace fixtures
