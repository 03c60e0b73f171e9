/*
 * Turns one journal entry into one MV_ASIENTOS row per line, all sharing a number that restarts
 * each month. The constructor prepares the INSERT and the MAX query, so the table must exist by
 * then. Escribir takes its number from ProximoNumero, inserts the lines, then advances the cached
 * number. No transaction is opened here, so undoing the lines already inserted when a later one
 * fails is up to the caller.
 */
#include "schema/EscritorDiario.h"

#include "platform/util/VbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace {

const QString kDiarioGeneral = QStringLiteral("    ");

[[noreturn]] void Fallar(const QSqlQuery& q) {
  throw VbError(VbErr::Internal, q.lastError().text(), QStringLiteral("EscritorDiario"));
}

QString TextoFecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

// Amounts go in as exact decimal text; the column's numeric affinity stores them
// as numbers.
QString TextoImporte(std::int64_t centavos) {
  // The sign is split off first because / and % would lose or repeat it: -5 becomes "-0.05",
  // -12345 becomes "-123.45".
  const bool negativo = centavos < 0;
  const std::int64_t a = negativo ? -centavos : centavos;
  return QStringLiteral("%1%2.%3").arg(negativo ? QStringLiteral("-") : QString())
      .arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

EscritorDiario::EscritorDiario(QSqlDatabase& db) : db_(db), insertar_(db), maximo_(db) {
  if (!insertar_.prepare(QStringLiteral(
          "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, "
          "CUENTA, FECHA, FechaSubdiario, \"DEBE-HABER\", IMPORTE, Cabimporte, TC, SUCURSAL, NUMERO, "
          "LETRA, Detalle, Moneda, Unegocio, ESRESUMEN, ES_SALDO_APERTURA, EsAjuste) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '   1', '   1', 0, ?, 0)")))
    Fallar(insertar_);
  if (!maximo_.prepare(QStringLiteral(
          "SELECT MAX(\"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE PERIODO = ? AND MES_OPERATIVO = ? "
          "AND TIPO_REG = ?")))
    Fallar(maximo_);
}

// Queries only when the month differs from the cached one; rows written by other means for that
// month go unnoticed until then. MAX over no rows yields one NULL row, hence the isNull test and
// number 1.
int EscritorDiario::ProximoNumero(int anio, int mes) {
  if (anio != anioCache_ || mes != mesCache_) {
    maximo_.bindValue(0, QString::number(anio));
    maximo_.bindValue(1, mes);
    maximo_.bindValue(2, kDiarioGeneral);
    if (!maximo_.exec()) Fallar(maximo_);
    proximo_ = maximo_.next() && !maximo_.value(0).isNull() ? maximo_.value(0).toInt() + 1 : 1;
    maximo_.finish();
    anioCache_ = anio;
    mesCache_ = mes;
  }
  return proximo_;
}

int EscritorDiario::Escribir(const AsientoDiario& asiento) {
  const int anio = asiento.fecha.year();
  const int mes = asiento.fecha.month();
  const int numero = ProximoNumero(anio, mes);
  std::int64_t total = 0;
  // Debits alone make the total, repeated on every row: debits of 100.00 and 21.00 give 121.00.
  for (const LineaAsiento& l : asiento.lineas)
    if (l.debeHaber == QLatin1Char('D')) total += l.centavos;
  const QString fecha = TextoFecha(asiento.fecha);
  int secuencia = 0;
  for (const LineaAsiento& l : asiento.lineas) {
    // The bind order must follow the placeholders in the INSERT; columns with literal values there
    // take none.
    int i = 0;
    insertar_.bindValue(i++, QString::number(anio));
    insertar_.bindValue(i++, mes);
    insertar_.bindValue(i++, numero);
    insertar_.bindValue(i++, kDiarioGeneral);
    insertar_.bindValue(i++, ++secuencia);
    insertar_.bindValue(i++, l.cuenta);
    insertar_.bindValue(i++, fecha);
    insertar_.bindValue(i++, fecha);
    insertar_.bindValue(i++, QString(l.debeHaber));
    insertar_.bindValue(i++, TextoImporte(l.centavos));
    insertar_.bindValue(i++, TextoImporte(total));
    insertar_.bindValue(i++, asiento.tc);
    insertar_.bindValue(i++, QStringLiteral("%1").arg(asiento.sucursal, 4, 10, QLatin1Char('0')));
    insertar_.bindValue(i++, QStringLiteral("%1").arg(asiento.numero, 8, 10, QLatin1Char('0')));
    insertar_.bindValue(i++, asiento.letra);
    insertar_.bindValue(i++, asiento.detalle);
    insertar_.bindValue(i++, asiento.aperturaDeSaldos ? 1 : 0);
    if (!insertar_.exec()) Fallar(insertar_);
  }
  // Reached only once every line is in, so a failed entry does not use up its number.
  proximo_ = numero + 1;
  return numero;
}
