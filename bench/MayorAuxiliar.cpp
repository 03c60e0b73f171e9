// velmar_bench_mayor [lineas,lineas,...] [carpeta]
//
// The general-ledger work table over a year's journal of each size (100,000 and
// 1,000,000 lines unless given): a few hundred accounts, a fifth of the lines with
// a rate row. For the ledger, the trial balance, the ledger in currency 2 and the
// copy-book ledger it prints the time, the rows written per second and the peak
// memory of the run, and compares them with a plain copy of the same lines into a
// table shaped like AUX_MAYORES (one INSERT ... SELECT) and with a plain aggregate
// scan.
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ui/Mensajes.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <vector>

using medicion::Informar;
using medicion::PicoMemoria;
using medicion::ReiniciarPico;
using medicion::Salida;

namespace {

long Escalar(ado::Connection& cn, const QString& sql) {
  ado::Recordset rs = cn.Execute(sql);
  return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
}

// A year's journal of `lineas` lines over some three hundred accounts, a fifth of
// them naming one of a hundred rate rows.
void Preparar(const QString& archivo, int lineas) {
  medicion::PrepararDiario(archivo, lineas, [](QSqlQuery& q, const medicion::Ejecutar& ejecutar) {
    q.exec(QStringLiteral("SELECT COUNT(DISTINCT CUENTA) FROM MV_ASIENTOS"));
    q.next();
    const int cuentas = std::max(1, q.value(0).toInt());
    const int factor = static_cast<int>(std::ceil(300.0 / cuentas));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = CUENTA || printf('%02d', ID % %1)").arg(factor));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ID_Cotiz = 1 + (ID / 5) % 100 WHERE ID % 5 = 0"));
    for (int i = 1; i <= 100; ++i)
      ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA1, MONEDA2) VALUES (%1, 1, %2)").arg(i).arg(1 + i / 7.0));
  });
}

// Writes the log's pages back into the file, so that no measured step pays for
// what an earlier one wrote.
void Asentar(ado::Connection& cn) { cn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}); }

struct Medida {
  qint64 ms = 0;
  long filas = 0;
  double memoria = 0;
  double memoriaInicial = 0;
  double cpu = 0;  // CPU time of the process during the run, in ms
};

double TiempoCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Medida Correr(bool esMayor, const QString& moneda, bool copiadores = false) {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("DELETE FROM AUX_MAYORES"));
  Asentar(cn);
  const QString desde = QStringLiteral("01/01/%1").arg(DemoEmpresa::kAnio);
  const QString hasta = QStringLiteral("31/12/%1").arg(DemoEmpresa::kAnio);
  QStringList centros;
  gContable().gUsuarioLogeado = QStringLiteral("bench");
  ReiniciarPico();
  const double inicial = medicion::MemoriaActual();
  QElapsedTimer reloj;
  const double cpu = TiempoCpu();
  reloj.start();
  gContable().GeneraAuxiliarMayor(QString::number(DemoEmpresa::kAnio), desde, hasta, esMayor, false, centros, Variant(),
                                  Variant(), copiadores ? Variant(true) : Variant(), Variant(), moneda);
  Medida m;
  m.ms = reloj.elapsed();
  m.cpu = TiempoCpu() - cpu;
  m.memoria = PicoMemoria();
  m.memoriaInicial = inicial;
  m.filas = Escalar(cn, QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE Usuario = 'bench'"));
  return m;
}

// One size of the benchmark, on the company the frame has opened.
void MedirTamano(int) {
  ado::Connection& cn = gDB().gCnn;
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString rango = QStringLiteral("FECHA >= '") + anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                        QStringLiteral("1231' AND ESRESUMEN = 0");

  // The plain work the runs are measured against: the same lines copied by one
  // INSERT ... SELECT into a bare table of AUX_MAYORES's columns, and into one made
  // as AUX_MAYORES is (its column types and collations, its index on Usuario and
  // its length checks), which is what writing the rows costs the database.
  QElapsedTimer reloj;
  long copiadas = 0;
  auto copiar = [&](const QString& crear) {
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS AUX_COPIA"));
    // Straight to the engine: the definition is the embedded engine's own SQL.
    cn.GetEngine().Run(crear, {});
    cn.GetEngine().TableChanged(QStringLiteral("AUX_COPIA"));
    cn.Execute(QStringLiteral("CREATE INDEX IX_AUX_COPIA_USUARIO ON AUX_COPIA (Usuario)"));
    Asentar(cn);
    reloj.start();
    cn.Execute(QStringLiteral("INSERT INTO AUX_COPIA (Usuario, CUENTA, [NUMERO ASIENTO], Fecha, Detalle, TC, "
                              "SUCURSAL, NUMERO, Letra, NroComprobanteBancario, OrdenDeCompra, IdVendedor, "
                              "TituloCopiador, [Importe-Debe], [Importe-Haber], SALDO_PARCIAL, Saldo_Actual, "
                              "Saldo_Periodo, Tipo_Reg, vencimiento, ConVto) SELECT 'bench', CUENTA, [NUMERO ASIENTO], "
                              "FECHA, Detalle, TC, SUCURSAL, NUMERO, LETRA, NroComprobanteBancario, OrdenDeCompra, "
                              "IdVendedor, 'T', IMPORTE, 0, IMPORTE, IMPORTE, IMPORTE, TIPO_REG, Vencimiento, 'N' "
                              "FROM MV_ASIENTOS WHERE ") +
                   rango,
               &copiadas);
    const qint64 ms = std::max<qint64>(1, reloj.elapsed());
    cn.Execute(QStringLiteral("DROP TABLE AUX_COPIA"));
    return ms;
  };
  ado::Recordset definicion =
      cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'AUX_MAYORES'"));
  // A table renamed by the schema keeps its name quoted in its definition.
  const QString definicionTabla = definicion.Fields().Item(0).Value().ToString().replace(
      QRegularExpression(QStringLiteral("^CREATE TABLE \"?AUX_MAYORES\"?")), QStringLiteral("CREATE TABLE AUX_COPIA"));
  definicion.Close();

  const bool soloMayor = qEnvironmentVariableIsSet("VELMAR_BENCH_SOLO_MAYOR");
  // The work table's file is first grown to its size by one copy, not measured, so
  // that no run pays for growing it: every run and copy then reuses the same pages.
  copiar(definicionTabla);
  const Medida mayor = Correr(true, QString());
  if (soloMayor) {
    Informar(QStringLiteral("Mayor"), mayor.ms, mayor.filas);
    return;
  }
  const Medida balance = Correr(false, QString());
  const Medida moneda = Correr(true, QStringLiteral("2"));
  const Medida copiadores = Correr(true, QString(), true);

  const qint64 copia = copiar(QStringLiteral("CREATE TABLE AUX_COPIA AS SELECT * FROM AUX_MAYORES WHERE 1 = 0"));
  const qint64 copiaTabla = copiar(definicionTabla);
  Asentar(cn);
  reloj.restart();
  ado::Recordset suma = cn.Execute(QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOS WHERE ") +
                                   rango + QStringLiteral(" GROUP BY CUENTA, [DEBE-HABER]"));
  const qint64 agregado = std::max<qint64>(1, reloj.elapsed());
  const long grupos = suma.RecordCount();
  suma.Close();

  auto informar = [&](const QString& paso, const Medida& m, qint64 base, const QString& nombreBase) {
    medicion::InformarCorrida(paso, m.ms, m.filas, m.memoria, base, nombreBase, m.memoriaInicial);
  };
  auto informarMayor = [&](const QString& paso, const Medida& m) {
    informar(paso, m, copia, QStringLiteral("la copia simple"));
    Salida() << "    " << QString::number(double(m.ms) / copiaTabla, 'f', 2)
             << " x la copia a una tabla como AUX_MAYORES" << Qt::endl;
  };
  Informar(QStringLiteral("Copia simple (INSERT ... SELECT)"), copia, copiadas);
  Informar(QStringLiteral("Copia a una tabla como AUX_MAYORES"), copiaTabla, copiadas);
  Informar(QStringLiteral("Suma agrupada simple"), agregado, grupos);
  informarMayor(QStringLiteral("Mayor"), mayor);
  informar(QStringLiteral("Balance de sumas y saldos"), balance, agregado, QStringLiteral("la suma"));
  informarMayor(QStringLiteral("Mayor en moneda 2"), moneda);
  informarMayor(QStringLiteral("Mayor de copiadores"), copiadores);

  // The ledger in currency 2 against the book-currency ledger (its limit here: same
  // file, same engine, same accounts and lines), alternating, three times each.
  std::vector<double> cpuMoneda, cpuLibro, relojMoneda, relojLibro;
  for (int i = 0; i < 3; ++i) {
    const Medida l = Correr(true, QString());
    const Medida m = Correr(true, QStringLiteral("2"));
    cpuLibro.push_back(l.cpu);
    relojLibro.push_back(double(l.ms));
    cpuMoneda.push_back(m.cpu);
    relojMoneda.push_back(double(m.ms));
  }
  Salida() << "Limite de la moneda 2: el mayor en moneda del libro, mismo archivo y motor" << Qt::endl;
  Salida() << "    mediana CPU moneda 2 " << QString::number(Mediana(cpuMoneda), 'f', 0) << " ms, libro "
           << QString::number(Mediana(cpuLibro), 'f', 0) << " ms; reloj moneda 2 "
           << QString::number(Mediana(relojMoneda), 'f', 0) << " ms, libro "
           << QString::number(Mediana(relojLibro), 'f', 0) << " ms" << Qt::endl;
  Salida() << "ratio: " << QString::number(Mediana(cpuMoneda) / std::max(1.0, Mediana(cpuLibro)), 'f', 2) << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("100000,1000000"), QStringLiteral("mayor"), Preparar, MedirTamano);
}
