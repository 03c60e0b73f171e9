// velmar_bench_saldos_mensuales [lineas] [carpeta]
//
// The monthly balances work table over a year's journal (1,000,000 lines unless
// given) of 300 adjustable accounts, two thirds of them with an opening line, for
// the twelve months of the year. The plain and the adjusted run are each run three
// times by turns with a plain aggregate scan of the same lines (sums per account and
// side, through SQLite's C API); each prints the medians of CPU and wall time, the
// peak memory (against its bound of 64 MiB) and "ratio: X".
#include "ApiC.h"
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "schema/DemoEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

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

// The run; `filas` takes the rows it wrote (counted after the run, a few thousand at most).
std::function<void()> Correr(bool ajustado, long& filas) {
  return [ajustado, &filas] {
    gContable().gUsuarioLogeado = QStringLiteral("bench");
    KTStuffContable::gPeriodo = QString::number(DemoEmpresa::kAnio);
    const QString anio = QString::number(DemoEmpresa::kAnio);
    MayoresAuxiliares(gContable())
        .GeneraAuxiliarSaldosMensuales(QStringLiteral("01/") + anio, QStringLiteral("12/") + anio, ajustado);
    ado::Recordset rs =
        gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM AUX_SALDOSMENSUALES WHERE Usuario = 'bench'"));
    filas = static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  };
}

// The runs on the company the frame has opened.
void MedirTamano(int) {
  Salida() << "    " << kCuentas << " cuentas ajustables, doce meses" << Qt::endl;
  ado::Connection& cn = gDB().gCnn;
  const auto preparar = [&] {
    cn.Execute(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES"));
    cn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
  };
  // The plain work the runs are measured against: the same lines summed per
  // account and side, every group read.
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString suma = QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOS NOT INDEXED WHERE FECHA >= '") +
                       anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                       QStringLiteral("1231' GROUP BY CUENTA, [DEBE-HABER]");
  const QString limite = QStringLiteral("la suma agrupada de las mismas líneas en la API C, mismo archivo: ") + suma;
  for (const bool ajustado : {false, true}) {
    long filas = 0;
    const medicion::Comparacion c =
        medicion::Comparar(ajustado ? QStringLiteral("Saldos ajustados") : QStringLiteral("Saldos mensuales"),
                           Correr(ajustado, filas), limite, [&] { medicion::CorrerC(suma); }, 0, 3, preparar);
    Salida() << "    " << filas << " filas escritas; memoria pico " << QString::number(c.programa.picoMb, 'f', 1)
             << " MiB (límite 64 MiB): " << (c.programa.picoMb <= 64 ? "cumple" : "NO CUMPLE") << Qt::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("1000000"), QStringLiteral("saldos"), Preparar, MedirTamano);
}
