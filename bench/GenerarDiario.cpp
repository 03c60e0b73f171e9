// velmar_generar_diario [archivo] [lineas] [anio] [semilla]
//
// Builds an embedded database file with the demo company and a journal of the
// given number of extra lines, and prints how long each step takes: the schema and
// demo company, the journal, and the reads the balance rebuild makes (one month of
// the journal in entry order, then the lines of each of its first entries).
#include "Medicion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <exception>
#include <stdexcept>

using medicion::Informar;
using medicion::Salida;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString archivo = args.size() > 1 ? args[1] : QStringLiteral("velmar-bench.db");
  const int lineas = args.size() > 2 ? args[2].toInt() : 100000;
  const int anio = args.size() > 3 ? args[3].toInt() : DemoEmpresa::kAnio;
  const unsigned semilla = args.size() > 4 ? args[4].toUInt() : 12345u;
  try {
    QFile::remove(archivo);
    QElapsedTimer reloj;

    reloj.start();
    EsquemaEmbebido::CrearArchivo(archivo, true);
    Informar(QStringLiteral("Esquema y empresa de demostración"), reloj.elapsed());

    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
      db.setDatabaseName(archivo);
      if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
      SqliteDialect::Install(db);
      reloj.restart();
      db.transaction();
      const int escritas = GeneradorDiario::Generar(db, lineas, anio, semilla);
      db.commit();
      Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));

    ado::Connection cn;
    reloj.restart();
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo);
    Informar(QStringLiteral("Conexión abierta"), reloj.elapsed());

    reloj.restart();
    ado::Recordset total;
    total.Open(QStringLiteral("SELECT COUNT(*) AS N FROM MV_ASIENTOS"), &cn);
    Informar(QStringLiteral("Líneas del diario contadas"), reloj.elapsed(), static_cast<long>(total.Value("N").ToLong()));
    total.Close();

    // The balance rebuild's reading of one period, then one entry at a time.
    reloj.restart();
    ado::Recordset mes;
    mes.Open(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE MONTH(FECHA) = 6 AND YEAR(FECHA) = %1 AND "
                            "ESRESUMEN = 0 AND ES_SALDO_APERTURA = 0 ORDER BY TIPO_REG, MES_OPERATIVO, "
                            "[NUMERO ASIENTO]")
                 .arg(anio),
             &cn, ado::adOpenDynamic, ado::adLockOptimistic);
    Informar(QStringLiteral("Un mes del diario en orden de asiento"), reloj.elapsed(), mes.RecordCount());

    reloj.restart();
    long asientos = 0, leidas = 0;
    long anterior = -1;
    while (!mes.Eof() && asientos < 500) {
      const long numero = static_cast<long>(mes.Value(QStringLiteral("NUMERO ASIENTO")).ToLong());
      if (numero != anterior) {
        ado::Recordset lineasAsiento;
        lineasAsiento.Open(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE MES_OPERATIVO = 6 AND "
                                          "[NUMERO ASIENTO] = %1 AND TIPO_REG = '    '")
                               .arg(numero),
                           &cn);
        leidas += lineasAsiento.RecordCount();
        lineasAsiento.Close();
        ++asientos;
        anterior = numero;
      }
      mes.MoveNext();
    }
    mes.Close();
    Informar(QStringLiteral("Líneas de %1 asientos, uno a uno").arg(asientos), reloj.elapsed(), leidas);
    cn.Close();
  } catch (const std::exception& e) {
    Salida() << "Error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
