// velmar_bench_subdiarios [lineas,lineas,...] [carpeta]
//
// The subledger journal of one register type over a year's journal of each size
// (100,000 and 1,000,000 lines unless given), four lines to an entry, and, on the
// first size, the cost-centre ledger over 100,000 cost-centre lines in twenty cost
// centres. For each run it prints the time, the rows written per second and the
// peak memory, against a plain aggregate scan of the same lines.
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

using medicion::Informar;
using medicion::InformarCorrida;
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

struct Medida {
  qint64 ms = 0;
  long filas = 0;
  double memoria = 0;
};

Medida Medir(const QString& tabla, const std::function<void()>& correr) {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("DELETE FROM ") + tabla);
  gContable().gUsuarioLogeado = QStringLiteral("bench");
  medicion::ReiniciarPico();
  QElapsedTimer reloj;
  reloj.start();
  correr();
  Medida m;
  m.ms = std::max<qint64>(1, reloj.elapsed());
  m.memoria = medicion::PicoMemoria();
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE Usuario = 'bench'"));
  m.filas = static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  return m;
}

// A plain aggregate query, every group read; its time.
qint64 Escanear(const QString& paso, const QString& sql) {
  QElapsedTimer reloj;
  reloj.start();
  ado::Recordset rs = gDB().gCnn.Execute(sql);
  const qint64 ms = std::max<qint64>(1, reloj.elapsed());
  Informar(paso, ms, rs.RecordCount());
  rs.Close();
  return ms;
}

// One size of the benchmark, on the company the frame has opened.
void MedirTamano(int /*lineas*/) {
  static bool primero = true;
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString hasta = QStringLiteral("31/12/") + anio;
  const qint64 escaneo =
      Escanear(QStringLiteral("Suma agrupada simple del diario"),
               QStringLiteral("SELECT MES_OPERATIVO, [DEBE-HABER], COUNT(*), SUM(IMPORTE) FROM MV_ASIENTOS WHERE "
                              "LTRIM(RTRIM(TIPO_REG)) = 'VT' AND FECHA >= '") +
                   anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                   QStringLiteral("1231' GROUP BY MES_OPERATIVO, [DEBE-HABER]"));
  const Medida subdiarios = Medir(QStringLiteral("AUX_SUBDIARIOS"), [&] {
    QString d = QStringLiteral("01/01/") + anio, h = hasta;
    gContable().GeneraAuxiliarSubdiarios(d, h, QStringLiteral("VT"));
  });
  InformarCorrida(QStringLiteral("Subdiario VT"), subdiarios.ms, subdiarios.filas, subdiarios.memoria, escaneo,
                  QStringLiteral("el escaneo"));

  if (primero) {
    const qint64 escaneoCentros =
        Escanear(QStringLiteral("Suma agrupada simple de centros de costo"),
                 QStringLiteral("SELECT CCOSTO, CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOSCCOSTO GROUP BY "
                                "CCOSTO, CUENTA, [DEBE-HABER]"));
    const Medida centros = Medir(QStringLiteral("AUX_MAYORES"), [&] {
      KTDLL& k = gContable();
      k.gCcostos.clear();
      for (int c = 1; c <= kCentros; ++c) k.gCcostos << QString::number(c);
      k.GeneraAuxiliarMayor(anio, QStringLiteral("01/03/") + anio, hasta, true, true, k.gCcostos);
    });
    InformarCorrida(QStringLiteral("Mayor por centros de costo"), centros.ms, centros.filas, centros.memoria,
                    escaneoCentros, QStringLiteral("el escaneo"));
    primero = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("100000,1000000"), QStringLiteral("subdiarios"), Preparar, MedirTamano);
}
