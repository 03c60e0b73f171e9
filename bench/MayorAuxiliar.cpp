// velmar_bench_mayor [lineas,lineas,...] [carpeta]
//
// The general-ledger work table over a year's journal of each size (100,000 and
// 1,000,000 lines unless given): a few hundred accounts, a fifth of the lines with
// a rate row. The ledger, the trial balance, the ledger in currency 2 and the
// copy-book ledger are each run three times by turns with their limit, the journal
// read by a plain scan (NOT INDEXED): a plain copy of the same lines into a table
// made as AUX_MAYORES (one INSERT ... SELECT through SQLite's C API), a plain
// aggregate scan, or, for currency 2, its lines scanned and sorted once in the
// ledger's order followed by the write of the rows it writes (target 2; the pieces
// printed with their times and plan), with
// the book-currency ledger and the copy beside it for information; each prints the
// medians of CPU and wall time, "ratio: X" and the peak memory against the journal
// file's size as it was before the runs (a target on a million lines). The digests
// of the rows written are printed.
#include "ApiC.h"
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/Mensajes.h"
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
#include <cmath>
#include <stdexcept>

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

// The ledger run as the screen runs it, on the work table the preparation emptied.
std::function<void()> Correr(bool esMayor, const QString& moneda, bool copiadores = false) {
  return [=] {
    const QString desde = QStringLiteral("01/01/%1").arg(DemoEmpresa::kAnio);
    const QString hasta = QStringLiteral("31/12/%1").arg(DemoEmpresa::kAnio);
    QStringList centros;
    gContable().gUsuarioLogeado = QStringLiteral("bench");
    MayoresAuxiliares::PedidoMayor pedido(QString::number(DemoEmpresa::kAnio), desde, hasta, esMayor);
    if (copiadores) pedido.TodosLosCopiadores = Variant(true);
    pedido.Moneda = moneda;
    MayoresAuxiliares(gContable()).GeneraAuxiliarMayor(pedido, centros);
  };
}

// One size of the benchmark, on the company the frame has opened.
void MedirTamano(int lineas) {
  ado::Connection& cn = gDB().gCnn;
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString rango = QStringLiteral("FECHA >= '") + anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                        QStringLiteral("1231' AND ESRESUMEN = 0");

  // The plain work the runs are measured against: the same lines copied by one
  // INSERT ... SELECT into a table made as AUX_MAYORES is (its column types and
  // collations, its index on Usuario and its length checks), which is what writing
  // the rows costs the database; and a plain aggregate scan.
  ado::Recordset definicion =
      cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'AUX_MAYORES'"));
  // A table renamed by the schema keeps its name quoted in its definition.
  const QString definicionTabla = definicion.Fields().Item(0).Value().ToString().replace(
      QRegularExpression(QStringLiteral("^CREATE TABLE \"?AUX_MAYORES\"?")), QStringLiteral("CREATE TABLE AUX_COPIA"));
  definicion.Close();
  // Before every run of either side: the work table emptied, the copy's table made
  // anew, the log written back into the file, so no run pays for another's writes.
  const auto preparar = [&] {
    cn.Execute(QStringLiteral("DELETE FROM AUX_MAYORES"));
    cn.Execute(QStringLiteral("DROP TABLE IF EXISTS AUX_COPIA"));
    // Straight to the engine: the definition is the embedded engine's own SQL.
    cn.GetEngine().Run(definicionTabla, {});
    cn.GetEngine().TableChanged(QStringLiteral("AUX_COPIA"));
    cn.Execute(QStringLiteral("CREATE INDEX IX_AUX_COPIA_USUARIO ON AUX_COPIA (Usuario)"));
    Asentar(cn);
  };
  const QString copia = QStringLiteral(
      "INSERT INTO AUX_COPIA (Usuario, CUENTA, [NUMERO ASIENTO], Fecha, Detalle, TC, "
      "SUCURSAL, NUMERO, Letra, NroComprobanteBancario, OrdenDeCompra, IdVendedor, "
      "TituloCopiador, [Importe-Debe], [Importe-Haber], SALDO_PARCIAL, Saldo_Actual, "
      "Saldo_Periodo, Tipo_Reg, vencimiento, ConVto) SELECT 'bench', CUENTA, [NUMERO ASIENTO], "
      "FECHA, Detalle, TC, SUCURSAL, NUMERO, LETRA, NroComprobanteBancario, OrdenDeCompra, "
      "IdVendedor, 'T', IMPORTE, 0, IMPORTE, IMPORTE, IMPORTE, TIPO_REG, Vencimiento, 'N' "
      "FROM MV_ASIENTOS NOT INDEXED WHERE ") + rango;
  const QString textoCopia =
      QStringLiteral("la copia de las mismas líneas (un INSERT ... SELECT en la API C) a una tabla hecha como "
                     "AUX_MAYORES, mismo archivo");
  const auto copiar = [&] { medicion::CorrerC(copia); };
  const QString suma = QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOS NOT INDEXED WHERE ") + rango +
                       QStringLiteral(" GROUP BY CUENTA, [DEBE-HABER]");

  const double archivoMb = medicion::TamanoMb(medicion::ArchivoDe());
  // The work table's file is first grown to its size by one run, not measured, so
  // that no run pays for growing it.
  preparar();
  Correr(true, QString())();
  const long filas = Escalar(cn, QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE Usuario = 'bench'"));
  Salida() << "    el mayor escribe " << filas << " filas" << Qt::endl;
  // The rows each ledger writes, digested after its first run: the same figures
  // before and after a change say it writes the same rows.
  const auto huella = [&](const QString& trabajo) {
    Salida() << "    huella de las filas de " << trabajo << ": "
             << medicion::HuellaDeTabla(QStringLiteral("AUX_MAYORES"),
                                        QStringLiteral("WHERE Usuario = 'bench' ORDER BY ID"))
             << Qt::endl;
  };
  const auto memoria = [&](const QString& trabajo, const medicion::Comparacion& c) {
    medicion::InformarMemoriaContraArchivo(trabajo, c.programa.picoMb, archivoMb, lineas >= 1000000);
  };
  huella(QStringLiteral("el mayor"));
  memoria(QStringLiteral("Mayor"),
          medicion::Comparar(QStringLiteral("Mayor"), Correr(true, QString()), textoCopia, copiar, 0, 3, preparar));
  if (qEnvironmentVariableIsSet("VELMAR_BENCH_SOLO_MAYOR")) return;
  memoria(QStringLiteral("Balance de sumas y saldos"),
          medicion::Comparar(QStringLiteral("Balance de sumas y saldos"), Correr(false, QString()),
                             QStringLiteral("la suma agrupada de las mismas líneas en la API C, mismo archivo: ") + suma,
                             [&] { medicion::CorrerC(suma); }, 0, 3, preparar));
  // No read of a million lines in an order comes near an unordered copy of them: the
  // ledger in currency 2 is held to reading its lines in its own order (account,
  // then the order of its rows) and writing the rows it writes, kept from its first run.
  medicion::SalidaGuardada moneda2(QStringLiteral("AUX_MAYORES"));
  preparar();
  Correr(true, QStringLiteral("2"))();
  moneda2.Guardar();
  huella(QStringLiteral("el mayor en moneda 2"));
  const QString ordenada = QStringLiteral(
      "SELECT CUENTA, FECHA, IMPORTE, [NUMERO ASIENTO], [DEBE-HABER], ID_Cotiz, Detalle, TC, SUCURSAL, NUMERO, LETRA, "
      "NroComprobanteBancario, OrdenDeCompra, IdVendedor, TIPO_REG, Vencimiento FROM MV_ASIENTOS NOT INDEXED WHERE ") + rango +
      QStringLiteral(" ORDER BY CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, ID");
  medicion::LimiteEnPiezas piezas;
  piezas.Agregar(QStringLiteral("sus líneas, barridas y ordenadas una vez"), [&] { medicion::CorrerC(ordenada); });
  piezas.Agregar(QStringLiteral("la copia de sus filas a AUX_MAYORES"), [&] { moneda2.Escribir(); });
  memoria(QStringLiteral("Mayor en moneda 2"),
          medicion::Comparar(QStringLiteral("Mayor en moneda 2"), Correr(true, QStringLiteral("2")),
                             QStringLiteral("un barrido de sus líneas, ordenadas una vez en su orden (en la API C: ") +
                                 ordenada + QStringLiteral("; plan: ") + medicion::Plan(ordenada) +
                                 QStringLiteral(") y la escritura de las filas que escribe a AUX_MAYORES (un INSERT ... "
                                                "SELECT de una copia en la API C), mismo archivo"),
                             piezas.Trabajo(), 2.0, 3, preparar));
  piezas.Informar();
  medicion::Comparar(QStringLiteral("Mayor en moneda 2 (contra el mayor en la moneda del libro, informativo)"),
                     Correr(true, QStringLiteral("2")),
                     QStringLiteral("el mayor en la moneda del libro, mismas líneas, mismo archivo"),
                     Correr(true, QString()), 0, 3, preparar);
  medicion::Comparar(QStringLiteral("Mayor en moneda 2 (contra la copia, informativo)"),
                     Correr(true, QStringLiteral("2")), textoCopia, copiar, 0, 3, preparar);
  memoria(QStringLiteral("Mayor de copiadores"),
          medicion::Comparar(QStringLiteral("Mayor de copiadores"), Correr(true, QString(), true), textoCopia, copiar, 0,
                             3, preparar));
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("100000,1000000"), QStringLiteral("mayor"), Preparar, MedirTamano);
}
