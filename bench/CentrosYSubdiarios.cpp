// velmar_bench_subdiarios [lineas,lineas,...] [carpeta]
//
// The subledger journal of one register type over a year's journal of each size
// (100,000 and 1,000,000 lines unless given), four lines to an entry, and, on the
// first size, the cost-centre ledger over 100,000 cost-centre lines in twenty cost
// centres. For each run it prints the time, the rows written per second and the
// peak memory, against a plain aggregate scan of the same lines.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "BaseBench.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "schema/DemoEmpresa.h"

using medicion::Informar;
using medicion::PicoMemoria;
using medicion::ReiniciarPico;
using medicion::Salida;

namespace {

constexpr int kLineasCentros = 100000;
constexpr int kCentros = 20;

using basebench::Escalar;

// `lineas` journal lines of the register type "VT", four to an entry (two debit,
// two credit) over the demo chart's accounts, spread over the year's months; and
// a cost-centre line, in one of twenty centres, for each of the first 100,000.
void Preparar(const QString& archivo, int lineas) {
  basebench::Preparacion p(archivo);
  const auto ejecutar = [&](const QString& sql) { p.Ejecutar(sql); };
  ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS"));
  ejecutar(
      QStringLiteral("CREATE TEMP TABLE CTAS AS SELECT ROW_NUMBER() OVER (ORDER BY CODIGO) - 1 AS K, CODIGO "
                     "FROM MA_CUENTAS WHERE TITULO = 0"));
  const QString anio = QString::number(DemoEmpresa::kAnio);
  ejecutar(QStringLiteral(
               "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < %1) "
               "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, CUENTA, "
               "FECHA, FechaSubdiario, \"DEBE-HABER\", IMPORTE, Cabimporte, Detalle, TC, SUCURSAL, NUMERO, LETRA) "
               "SELECT '%2', 1 + (I / 4) % 12, 1 + (I / 4) / 12, 'VT', 1 + I % 4, "
               "(SELECT CODIGO FROM CTAS WHERE K = (I * 7) % (SELECT COUNT(*) FROM CTAS)), "
               "printf('%2-%02d-%02d 00:00:00', 1 + (I / 4) % 12, 1 + ((I / 4) / 12) % 28), "
               "printf('%2-%02d-%02d 00:00:00', 1 + (I / 4) % 12, 1 + ((I / 4) / 12) % 28), "
               "CASE WHEN I % 4 < 2 THEN 'D' ELSE 'H' END, 100 + (I / 4) % 97, 2 * (100 + (I / 4) % 97), "
               "'Venta de mercaderías', 'FA', '0001', printf('%08d', I / 4), 'A' FROM N")
               // printf's own "%02d" would be taken for a place marker by arg().
               .replace(QStringLiteral("%1"), QString::number(lineas))
               .replace(QStringLiteral("%2"), anio));
  ejecutar(
      QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, \"NUMERO ASIENTO\", "
                     "Secuencia, Tipo_Reg, Mes_Operativo, \"DEBE-HABER\", IMPORTE) SELECT printf('%d', 1 + ID % %1), "
                     "PERIODO, CUENTA, FECHA, \"NUMERO ASIENTO\", SECUENCIA, TIPO_REG, MES_OPERATIVO, "
                     "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS ORDER BY ID LIMIT %2")
          .replace(QStringLiteral("%1"), QString::number(kCentros))
          .replace(QStringLiteral("%2"), QString::number(kLineasCentros)));
  p.Terminar();
  ejecutar(QStringLiteral("ANALYZE"));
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
  ReiniciarPico();
  QElapsedTimer reloj;
  reloj.start();
  correr();
  Medida m;
  m.ms = std::max<qint64>(1, reloj.elapsed());
  m.memoria = PicoMemoria();
  m.filas = Escalar(cn, QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE Usuario = 'bench'"));
  return m;
}

qint64 Escanear(const QString& sql, long* grupos) {
  QElapsedTimer reloj;
  reloj.start();
  ado::Recordset rs = gDB().gCnn.Execute(sql);
  const qint64 ms = std::max<qint64>(1, reloj.elapsed());
  *grupos = rs.RecordCount();
  rs.Close();
  return ms;
}

void InformarContra(const QString& paso, const Medida& m, qint64 escaneo) {
  Informar(paso, m.ms, m.filas);
  Salida() << "    " << static_cast<long long>(m.filas * 1000.0 / m.ms) << " filas/s, "
           << QString::number(double(m.ms) / escaneo, 'f', 2) << " x el escaneo, memoria pico "
           << QString::number(m.memoria, 'f', 1) << " MiB" << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  basebench::Argumentos argumentos(app.arguments());
  const QString anio = QString::number(DemoEmpresa::kAnio);
  const QString desde = QStringLiteral("01/01/") + anio;
  const QString hasta = QStringLiteral("31/12/") + anio;
  bool primero = true;
  return basebench::PorTamanio(argumentos, QStringLiteral("bench-subdiarios"), Preparar, [&](int) {
    long grupos = 0;
    const qint64 escaneo =
        Escanear(QStringLiteral("SELECT MES_OPERATIVO, [DEBE-HABER], COUNT(*), SUM(IMPORTE) FROM MV_ASIENTOS WHERE "
                                "LTRIM(RTRIM(TIPO_REG)) = 'VT' AND FECHA >= '") +
                     anio + QStringLiteral("0101' AND FECHA <= '") + anio +
                     QStringLiteral("1231' GROUP BY MES_OPERATIVO, [DEBE-HABER]"),
                 &grupos);
    Informar(QStringLiteral("Suma agrupada simple del diario"), escaneo, grupos);
    const Medida subdiarios = Medir(QStringLiteral("AUX_SUBDIARIOS"), [&] {
      QString d = desde, h = hasta;
      gContable().GeneraAuxiliarSubdiarios(d, h, QStringLiteral("VT"));
    });
    InformarContra(QStringLiteral("Subdiario VT"), subdiarios, escaneo);

    if (primero) {
      const qint64 escaneoCentros = Escanear(
          QStringLiteral("SELECT CCOSTO, CUENTA, [DEBE-HABER], SUM(IMPORTE) FROM MV_ASIENTOSCCOSTO GROUP BY CCOSTO, "
                         "CUENTA, [DEBE-HABER]"),
          &grupos);
      Informar(QStringLiteral("Suma agrupada simple de centros de costo"), escaneoCentros, grupos);
      const Medida centros = Medir(QStringLiteral("AUX_MAYORES"), [&] {
        KTDLL& k = gContable();
        k.gCcostos.clear();
        for (int c = 1; c <= kCentros; ++c) k.gCcostos << QString::number(c);
        k.GeneraAuxiliarMayor(anio, QStringLiteral("01/03/") + anio, hasta, true, true, k.gCcostos);
      });
      InformarContra(QStringLiteral("Mayor por centros de costo"), centros, escaneoCentros);
      primero = false;
    }
    return true;
  });
}
