// velmar_bench_subdiarios [lineas,lineas,...] [carpeta]
//
// The subledger journal of one register type over a year's journal of each size
// (100,000 and 1,000,000 lines unless given), four lines to an entry, and the
// cost-centre ledger over as many cost-centre lines, one for each journal line, in
// twenty cost centres. Each is run three times by turns with its limit through
// SQLite's C API on the same file, the plainest way to make the reads the job needs
// and the same writes, each table scanned (NOT INDEXED, no index walked) and sorted
// once where the job needs an order: for the subledger, its lines in entry order and
// the copy of its rows (target 2); for the cost-centre ledger, its lines inside the
// dates in the ledger's order, the year's journal lines (whose texts its rows take)
// and the copy of its rows (target 2.5). The limits' pieces are printed with their
// times and plans. The cost-centre ledger is also, for information, set against the
// one INSERT ... SELECT that builds its rows. The medians of CPU and wall time, the
// peak memory against the journal file's size as it was before the runs (a target
// on a million lines: the file's size for the subledger, half of it for the
// cost-centre ledger) and the digest of the rows written are printed.
// VELMAR_BENCH_SIN_SENTENCIA_UNICA leaves the single statement out: on a million
// lines its runs take longer than the rest of the benchmark.
#include "ApiC.h"
#include "DiarioBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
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

constexpr int kCentros = 20;

// `lineas` journal lines of the register type "VT", four to an entry (two debit,
// two credit) over the demo chart's accounts, spread over the year's months; and
// a cost-centre line, in one of twenty centres, for each.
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
                            "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS ORDER BY ID")
                 .replace(QStringLiteral("{C}"), QString::number(kCentros)));
  });
}

// The cost-centre ledger's limit: the one INSERT ... SELECT that makes the same rows
// the program writes for the twenty centres (same file, same engine): the lines in
// the run's order (P), the groups, where centre or account (trimmed, case ignored)
// change from one line to the next (Q), each group's balances read once at its
// first line (B) and carried with the running balance over the group (R), then the
// written columns and the first journal line of each.
QString SentenciaLimiteCentros(const QString& anio) {
  QString centros;
  for (int c = 1; c <= kCentros; ++c)
    centros += (c > 1 ? QStringLiteral(" UNION ALL ") : QString()) + QStringLiteral("SELECT %1 AS I, '%1' AS C").arg(c);
  const QString neto =
      QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE 0 END");
  const QString orden =
      QStringLiteral("ORDER BY E.I, c.CCOSTO, c.CUENTA, c.FECHA, c.[NUMERO ASIENTO], c.Secuencia, c.ID");
  const QString d1 = QStringLiteral("'") + anio + QStringLiteral("0301'");
  const QString d2 = QStringLiteral("'") + anio + QStringLiteral("1231'");
  const QString anterior = QString::number(anio.toInt() - 1);
  const QString debe = QStringLiteral("LENGTH(c.[DEBE-HABER]) = 1 AND c.[DEBE-HABER] = 'D'");
  const QString centro = QStringLiteral("COALESCE(TRIM(c.CCOSTO), '')");
  const QString p =
      QStringLiteral(
          "SELECT E.I AS I, c.ID AS CID, ROW_NUMBER() OVER (%1) AS N, "
          "CASE WHEN LAG(UPPER(COALESCE(LTRIM(RTRIM(c.CCOSTO)), ''))) OVER (%1) IS "
          "UPPER(COALESCE(LTRIM(RTRIM(c.CCOSTO)), '')) AND LAG(UPPER(COALESCE(LTRIM(RTRIM(c.CUENTA)), ''))) "
          "OVER (%1) IS UPPER(COALESCE(LTRIM(RTRIM(c.CUENTA)), '')) THEN 0 ELSE 1 END AS INICIA, "
          "CASE WHEN %2 THEN COALESCE(c.IMPORTE, 0) ELSE -COALESCE(c.IMPORTE, 0) END AS NETO, "
          "UPPER(COALESCE(LTRIM(RTRIM(c.CUENTA)), '')) AS KA FROM (%3) E INNER JOIN MV_ASIENTOSCCOSTO c "
          "ON LTRIM(RTRIM(c.CCOSTO)) = E.C WHERE LTRIM(RTRIM(c.PERIODO)) = '%4' AND c.FECHA >= %5 AND c.FECHA <= %6")
          .arg(orden, debe, centros, anio, d1, d2);
  const QString b =
      QStringLiteral(
          "SELECT E.I AS I, UPPER(COALESCE(LTRIM(RTRIM(CUENTA)), '')) AS K, "
          "ROUND(COALESCE(SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = '%6' THEN %1 ELSE 0 END), 0) + "
          "COALESCE(SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = '%5' AND FECHA < %2 THEN %1 ELSE 0 END), 0), 4) AS ANTERIOR, "
          "ROUND(COALESCE(SUM(CASE WHEN LTRIM(RTRIM(PERIODO)) = '%5' AND FECHA >= %2 AND FECHA <= %3 THEN %1 ELSE 0 END), "
          "0), 4) AS PERIODO FROM (%4) E INNER JOIN MV_ASIENTOSCCOSTO ON LTRIM(RTRIM(CCOSTO)) = E.C "
          "WHERE LTRIM(RTRIM(PERIODO)) IN ('%5', '%6') GROUP BY E.I, UPPER(COALESCE(LTRIM(RTRIM(CUENTA)), ''))")
          .arg(neto, d1, d2, centros, anio, anterior);
  const QString q = QStringLiteral("SELECT P.*, SUM(P.INICIA) OVER (ORDER BY P.N ROWS UNBOUNDED PRECEDING) AS GRUPO "
                                   "FROM (%1) P")
                        .arg(p);
  const QString r = QStringLiteral(
                        "SELECT Q2.CID, Q2.N, SUM(Q2.NETO) OVER G AS PARCIAL, MAX(Q2.BA) OVER G AS ANTERIOR, "
                        "MAX(Q2.BP) OVER G AS PERIODO FROM (SELECT Q.*, B.ANTERIOR AS BA, B.PERIODO AS BP FROM (%1) Q "
                        "LEFT JOIN (%2) B ON Q.INICIA = 1 AND B.I = Q.I AND B.K = Q.KA) Q2 "
                        "WINDOW G AS (PARTITION BY Q2.GRUPO ORDER BY Q2.N ROWS UNBOUNDED PRECEDING)")
                        .arg(q, b);
  return QStringLiteral(
             "INSERT INTO AUX_MAYORES (Cuenta, Usuario, CCosto, [numero asiento], Secuencia, fecha, Tipo_Reg, "
             "Detalle, TC, Sucursal, Numero, letra, [Importe-debe], [Importe-Haber], SALDO_PARCIAL, SALDO_ANTERIOR, "
             "Saldo_periodo, Saldo_Actual) "
             "SELECT COALESCE(LTRIM(RTRIM(c.CUENTA)), ''), 'limite', "
             "CASE WHEN LENGTH(%1) < 4 THEN SUBSTR('    ' || %1, -4) ELSE %1 END, c.[NUMERO ASIENTO], c.Secuencia, "
             "CASE WHEN c.FECHA GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
             "THEN SUBSTR(c.FECHA, 1, 10) || ' 00:00:00' ELSE c.FECHA END, c.Tipo_Reg, "
             "COALESCE(a.DETALLE, ''), COALESCE(a.TC, ''), COALESCE(a.SUCURSAL, ''), COALESCE(a.NUMERO, ''), "
             "COALESCE(a.LETRA, ''), CASE WHEN %2 THEN COALESCE(c.IMPORTE, 0) ELSE 0 END, "
             "CASE WHEN %2 THEN 0 ELSE COALESCE(c.IMPORTE, 0) END, ROUND(R.ANTERIOR + R.PARCIAL, 4), R.ANTERIOR, "
             "R.PERIODO, ROUND(R.ANTERIOR + R.PERIODO, 4) FROM (%3) R INNER JOIN MV_ASIENTOSCCOSTO c ON c.ID = R.CID "
             // The journal line a cost-centre line belongs to: the first of the entry's
             // lines on the account, in sequence order.
             "LEFT JOIN MV_ASIENTOS a ON a.ID = (SELECT x.ID FROM MV_ASIENTOS x WHERE "
             "x.PERIODO = LTRIM(RTRIM(COALESCE(c.PERIODO, ''))) AND x.TIPO_REG = LTRIM(RTRIM(COALESCE(c.Tipo_Reg, ''))) "
             "AND x.MES_OPERATIVO = c.Mes_Operativo AND x.[NUMERO ASIENTO] = c.[NUMERO ASIENTO] AND "
             "x.CUENTA = COALESCE(LTRIM(RTRIM(c.CUENTA)), '') ORDER BY x.SECUENCIA, x.ID LIMIT 1) ORDER BY R.N")
      .arg(centro, debe, r);
}

// One size of the benchmark, on the company the frame has opened.
void MedirTamano(int lineas) {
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
  // The job writes an entry's rows from the entry's lines together: it must read
  // them in entry order, with the columns its rows carry, as this read does.
  const QString escaneo = QStringLiteral(
                              "SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, TC, SUCURSAL, NUMERO, LETRA, "
                              "Cabimporte, CUENTA, IMPORTE, Detalle, [DEBE-HABER] FROM MV_ASIENTOS NOT INDEXED WHERE "
                              "LTRIM(RTRIM(TIPO_REG)) = 'VT' AND FECHA >= '") +
                          anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                          QStringLiteral("1231' ORDER BY MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA");
  const double archivoMb = medicion::TamanoMb(medicion::ArchivoDe());
  // Against what the job must do: read its lines (in the order above) and write its
  // output rows (the same rows copied into the work table).
  medicion::SalidaGuardada subdiario(QStringLiteral("AUX_SUBDIARIOS"));
  medicion::LimiteEnPiezas piezasSub;
  piezasSub.Agregar(QStringLiteral("las líneas, barridas y ordenadas una vez"), [&] { medicion::CorrerC(escaneo); });
  piezasSub.Agregar(QStringLiteral("la copia de las filas a AUX_SUBDIARIOS"), [&] { subdiario.Escribir(); });
  const medicion::Comparacion sub = medicion::Comparar(
      QStringLiteral("Subdiario VT"),
      [&] {
        QString d = QStringLiteral("01/01/") + anio, h = hasta;
        MayoresAuxiliares(gContable()).GeneraAuxiliarSubdiarios(d, h, QStringLiteral("VT"));
      },
      QStringLiteral("un barrido de las mismas líneas, ordenadas una vez en el orden de los asientos (API C: ") +
          escaneo + QStringLiteral("; plan: ") + medicion::Plan(escaneo) +
          QStringLiteral(") y la copia de las filas que escribe a AUX_SUBDIARIOS (un INSERT ... SELECT en la API C), "
                         "mismo archivo"),
      piezasSub.Trabajo(), 2.0, 3, [&] {
        subdiario.Guardar();
        vaciar(QStringLiteral("AUX_SUBDIARIOS"))();
      });
  piezasSub.Informar();
  Salida() << "    huella de las filas del subdiario: " << subdiario.huella << Qt::endl;
  medicion::InformarMemoriaContraArchivo(QStringLiteral("Subdiario VT"), sub.programa.picoMb, archivoMb,
                                        lineas >= 1000000);
  if (lineas < 1000000)
    Salida() << "    memoria pico " << QString::number(sub.programa.picoMb, 'f', 1) << " MiB (límite 64 MiB): "
             << (sub.programa.picoMb <= 64 ? "cumple" : "NO CUMPLE") << Qt::endl;

  {
    const auto mayor = [&] {
      KTDLL& k = gContable();
      k.gCcostos.clear();
      for (int c = 1; c <= kCentros; ++c) k.gCcostos << QString::number(c);
      MayoresAuxiliares(k).GeneraAuxiliarMayor({anio, QStringLiteral("01/03/") + anio, hasta, true, true}, k.gCcostos);
    };
    // Its rows come in its own order (centre, account, then the order of the lines)
    // and carry the columns of their lines and of the journal line each names. The
    // plainest way to have them: one scan of the cost-centre lines inside the dates,
    // sorted once in that order; one scan of the year's journal lines with the
    // columns the rows take from them; and the copy of the rows. No index is walked
    // (each table is read NOT INDEXED, and the plans are printed to show it).
    const QString ordenadaCentros =
        QStringLiteral("SELECT CCOSTO, CUENTA, FECHA, [NUMERO ASIENTO], Secuencia, Tipo_Reg, Mes_Operativo, "
                       "[DEBE-HABER], IMPORTE FROM MV_ASIENTOSCCOSTO NOT INDEXED WHERE PERIODO = '") +
        anio + QStringLiteral("' AND FECHA >= '") + anio + QStringLiteral("0301' AND FECHA <= '") + anio +
        QStringLiteral("1231' ORDER BY CCOSTO, CUENTA, FECHA, [NUMERO ASIENTO], Secuencia, Mes_Operativo, Tipo_Reg");
    const QString escaneoDiario = QStringLiteral(
        "SELECT TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, Detalle, TC, SUCURSAL, NUMERO, LETRA "
        "FROM MV_ASIENTOS NOT INDEXED WHERE PERIODO = '") + anio + QStringLiteral("'");
    medicion::SalidaGuardada centros(QStringLiteral("AUX_MAYORES"));
    medicion::LimiteEnPiezas piezas;
    piezas.Agregar(QStringLiteral("las líneas de centros de costo, barridas y ordenadas una vez"),
                   [&] { medicion::CorrerC(ordenadaCentros); });
    piezas.Agregar(QStringLiteral("las líneas del diario del año, barridas"), [&] { medicion::CorrerC(escaneoDiario); });
    piezas.Agregar(QStringLiteral("la copia de las filas a AUX_MAYORES"), [&] { centros.Escribir(); });
    const medicion::Comparacion cc = medicion::Comparar(
        QStringLiteral("Mayor por centros de costo"), mayor,
        QStringLiteral("un barrido de las líneas de centros de costo dentro de las fechas, ordenadas una vez en el orden "
                       "del mayor (API C: ") +
            ordenadaCentros + QStringLiteral("; plan: ") + medicion::Plan(ordenadaCentros) +
            QStringLiteral("), un barrido de las líneas del diario del año (") + escaneoDiario +
            QStringLiteral("; plan: ") + medicion::Plan(escaneoDiario) +
            QStringLiteral(") y la copia de las filas que escribe a AUX_MAYORES (un INSERT ... SELECT en la API C), "
                           "mismo archivo"),
        piezas.Trabajo(), 2.5, 3, [&] {
          centros.Guardar();
          vaciar(QStringLiteral("AUX_MAYORES"))();
        });
    piezas.Informar();
    Salida() << "    huella de las filas del mayor por centros: " << centros.huella << Qt::endl;
    // The ledger holds the lines it writes and the year's journal: at most half the
    // file at a million lines.
    medicion::InformarMemoriaContraArchivo(QStringLiteral("Mayor por centros de costo"), cc.programa.picoMb, archivoMb,
                                          lineas >= 1000000, 0.5);
    if (!qEnvironmentVariableIsSet("VELMAR_BENCH_SIN_SENTENCIA_UNICA")) {
      const QString limite = SentenciaLimiteCentros(anio);
      medicion::Comparar(QStringLiteral("Mayor por centros de costo (contra la sentencia única, informativo)"), mayor,
                         QStringLiteral("el único INSERT ... SELECT que escribe las mismas filas, en la API C, mismo "
                                        "archivo"),
                         [&] { medicion::CorrerC(limite); }, 0, 3, vaciar(QStringLiteral("AUX_MAYORES")));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return medicion::CorrerPorTamanos(argc, argv, QStringLiteral("100000,1000000"), QStringLiteral("subdiarios"), Preparar, MedirTamano);
}
