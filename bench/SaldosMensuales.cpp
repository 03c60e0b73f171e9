// velmar_bench_saldos_mensuales [lineas] [carpeta]
//
// The monthly balances work table over a year's journal (1,000,000 lines unless
// given) of 300 adjustable accounts, two thirds of them with an opening line, for
// the twelve months of the year. For the plain and the adjusted run it prints the
// time, the rows written per second and the peak memory, and compares the time with
// a plain aggregate scan of the same lines (sums per account and side).
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "schema/DemoEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

using medicion::Informar;
using medicion::PicoMemoria;
using medicion::ReiniciarPico;
using medicion::Salida;

namespace {

constexpr int kCuentas = 300;

// The demo company with a year's journal of `lineas` lines spread over 300 accounts
// of their own, all adjustable (series 1 and 2 by turns), the only adjustable ones.
void Preparar(const QString& archivo, int lineas) {
  medicion::PrepararDiario(archivo, lineas, [](QSqlQuery&, const medicion::Ejecutar& ejecutar) {
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = printf('9%03d', (ID * 37) % %1)").arg(kCuentas));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ES_SALDO_APERTURA = 1 WHERE ID IN (SELECT MIN(ID) FROM MV_ASIENTOS "
                            "GROUP BY CUENTA) AND CAST(CUENTA AS INTEGER) % 3 <> 0"));
    ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 0"));
    for (int i = 0; i < kCuentas; ++i)
      ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, AJUSTE, BIENES, INDICE) "
                              "VALUES (printf('9%03d', %1), 'Cuenta ajustable', 1, 0, '%2')")
                   .arg(i)
                   .arg(1 + i % 2));
  });
}

struct Medida {
  qint64 ms = 0;
  long filas = 0;
  double memoria = 0;
};

Medida Correr(bool ajustado) {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES"));
  gContable().gUsuarioLogeado = QStringLiteral("bench");
  KTStuffContable::gPeriodo = QString::number(DemoEmpresa::kAnio);
  const QString anio = QString::number(DemoEmpresa::kAnio);
  ReiniciarPico();
  QElapsedTimer reloj;
  reloj.start();
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("01/") + anio, QStringLiteral("12/") + anio, ajustado);
  Medida m;
  m.ms = std::max<qint64>(1, reloj.elapsed());
  m.memoria = PicoMemoria();
  ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) FROM AUX_SALDOSMENSUALES WHERE Usuario = 'bench'"));
  m.filas = static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  return m;
}

// The runs on the company the frame has opened.
void MedirTamano(int) {
  Salida() << "    " << kCuentas << " cuentas ajustables, doce meses" << Qt::endl;
  ado::Connection& cn = gDB().gCnn;

  const Medida plano = Correr(false);
  const Medida ajustado = Correr(true);

  // The plain work the runs are measured against: the same lines summed per
  // account and side, every group read.
  const QString anio = QString::number(DemoEmpresa::kAnio);
  QElapsedTimer reloj;
  reloj.start();
  ado::Recordset suma = cn.Execute(QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOS WHERE "
                                                  "FECHA >= '") + anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                                   QStringLiteral("1231' GROUP BY CUENTA, [DEBE-HABER]"));
  long grupos = 0;
  for (; !suma.Eof(); suma.MoveNext()) ++grupos;
  suma.Close();
  const qint64 escaneo = std::max<qint64>(1, reloj.elapsed());
  Informar(QStringLiteral("Suma agrupada simple"), escaneo, grupos);

  for (const auto& [paso, m] : {std::pair{QStringLiteral("Saldos mensuales"), plano},
                                std::pair{QStringLiteral("Saldos ajustados"), ajustado}}) {
    medicion::InformarCorrida(paso, m.ms, m.filas, m.memoria, escaneo, QStringLiteral("la suma"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("1000000"), QStringLiteral("saldos"), Preparar, MedirTamano);
}
