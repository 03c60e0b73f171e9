// velmar_bench_subdiarios [lineas,lineas,...] [carpeta]
//
// The subledger journal of one register type over a year's journal of each size
// (100,000 and 1,000,000 lines unless given), four lines to an entry, and, on the
// first size, the cost-centre ledger over 100,000 cost-centre lines in twenty cost
// centres. Each is run three times by turns with a plain aggregate scan of the same
// lines through SQLite's C API, and prints the medians of CPU and wall time, the
// peak memory and "ratio: X".
#include "ApiC.h"
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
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

using medicion::Salida;

namespace {

constexpr int kLineasCentros = 100000;
constexpr int kCentros = 20;

// `lineas` journal lines of the register type "VT", four to an entry (two debit,
// two credit) over the demo chart's accounts, spread over the year's months; and
// a cost-centre line, in one of twenty centres, for each of the first 100,000.
void Preparar(const QString& archivo, int lineas) {
  const QString anio = QString::number(DemoEmpresa::kAnio);
  // The generated journal is replaced by entries of the size the subledger needs.
  medicion::PrepararDiario(archivo, 2, [&](QSqlQuery&, const medicion::Ejecutar& ejecutar) {
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    ejecutar(QStringLiteral("CREATE TEMP TABLE CTAS AS SELECT ROW_NUMBER() OVER (ORDER BY CODIGO) - 1 AS K, CODIGO "
                            "FROM MA_CUENTAS WHERE TITULO = 0"));
    // printf's own "%02d" would be taken for a place marker by arg().
    ejecutar(QStringLiteral(
                 "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < {N}) "
                 "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, CUENTA, "
                 "FECHA, FechaSubdiario, \"DEBE-HABER\", IMPORTE, Cabimporte, Detalle, TC, SUCURSAL, NUMERO, LETRA) "
                 "SELECT '{A}', 1 + (I / 4) % 12, 1 + (I / 4) / 12, 'VT', 1 + I % 4, "
                 "(SELECT CODIGO FROM CTAS WHERE K = (I * 7) % (SELECT COUNT(*) FROM CTAS)), "
                 "printf('{A}-%02d-%02d 00:00:00', 1 + (I / 4) % 12, 1 + ((I / 4) / 12) % 28), "
                 "printf('{A}-%02d-%02d 00:00:00', 1 + (I / 4) % 12, 1 + ((I / 4) / 12) % 28), "
                 "CASE WHEN I % 4 < 2 THEN 'D' ELSE 'H' END, 100 + (I / 4) % 97, 2 * (100 + (I / 4) % 97), "
                 "'Venta de mercaderías', 'FA', '0001', printf('%08d', I / 4), 'A' FROM N")
                 .replace(QStringLiteral("{N}"), QString::number(lineas))
                 .replace(QStringLiteral("{A}"), anio));
    ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, \"NUMERO ASIENTO\", "
                            "Secuencia, Tipo_Reg, Mes_Operativo, \"DEBE-HABER\", IMPORTE) SELECT printf('%d', 1 + ID % "
                            "{C}), PERIODO, CUENTA, FECHA, \"NUMERO ASIENTO\", SECUENCIA, TIPO_REG, MES_OPERATIVO, "
                            "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS ORDER BY ID LIMIT {L}")
                 .replace(QStringLiteral("{C}"), QString::number(kCentros))
                 .replace(QStringLiteral("{L}"), QString::number(kLineasCentros)));
  });
}

// One size of the benchmark, on the company the frame has opened.
void MedirTamano(int) {
  static bool primero = true;
  ado::Connection& cn = gDB().gCnn;
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString hasta = QStringLiteral("31/12/") + anio;
  const auto vaciar = [&](const QString& tabla) {
    return [&cn, tabla] {
      cn.Execute(QStringLiteral("DELETE FROM ") + tabla);
      cn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
    };
  };
  gContable().gUsuarioLogeado = QStringLiteral("bench");
  const QString escaneo = QStringLiteral(
                              "SELECT MES_OPERATIVO, [DEBE-HABER], COUNT(*), SUM(IMPORTE) FROM MV_ASIENTOS WHERE "
                              "LTRIM(RTRIM(TIPO_REG)) = 'VT' AND FECHA >= '") +
                          anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                          QStringLiteral("1231' GROUP BY MES_OPERATIVO, [DEBE-HABER]");
  const medicion::Comparacion sub = medicion::Comparar(
      QStringLiteral("Subdiario VT"),
      [&] {
        QString d = QStringLiteral("01/01/") + anio, h = hasta;
        gContable().GeneraAuxiliarSubdiarios(d, h, QStringLiteral("VT"));
      },
      QStringLiteral("la suma agrupada de las mismas líneas en la API C, mismo archivo: ") + escaneo,
      [&] { medicion::CorrerC(escaneo); }, 0, 3, vaciar(QStringLiteral("AUX_SUBDIARIOS")));
  Salida() << "    memoria pico " << QString::number(sub.programa.picoMb, 'f', 1) << " MiB (límite 64 MiB): "
           << (sub.programa.picoMb <= 64 ? "cumple" : "NO CUMPLE") << Qt::endl;

  if (primero) {
    const auto mayor = [&] {
      KTDLL& k = gContable();
      k.gCcostos.clear();
      for (int c = 1; c <= kCentros; ++c) k.gCcostos << QString::number(c);
      k.GeneraAuxiliarMayor(anio, QStringLiteral("01/03/") + anio, hasta, true, true, k.gCcostos);
    };
    const QString escaneoCentros = QStringLiteral(
        "SELECT CCOSTO, CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOSCCOSTO GROUP BY CCOSTO, CUENTA, [DEBE-HABER]");
    medicion::Comparar(QStringLiteral("Mayor por centros de costo"), mayor,
                       QStringLiteral("la suma agrupada de las líneas de centros de costo en la API C, mismo archivo: ") +
                           escaneoCentros,
                       [&] { medicion::CorrerC(escaneoCentros); }, 0, 3, vaciar(QStringLiteral("AUX_MAYORES")));
    primero = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("100000,1000000"), QStringLiteral("subdiarios"), Preparar, MedirTamano);
}
