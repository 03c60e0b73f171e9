// velmar_bench_rebuild [lineas]
//
// The balance rebuild of a Velmar definition over a generated journal of the given
// number of lines (1 000 000 unless told) in one fiscal year, side by side with a
// plain aggregate scan of the same lines on the same file. The definition holds a few
// hundred accounts in several groups and subgroups; its principal account is one of
// the banks. Prints the rebuild's time and lines per second, the scan's time, the
// peak memory and, last, "ratio: X.XX" (rebuild time over scan time). The peak memory
// is taken when the rebuild ends: the scan's own sort of a year of lines comes after
// it and is shown apart.
#include "EmpresaBench.h"
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "schema/DemoEmpresa.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <sys/resource.h>

using medicion::Informar;
using medicion::Salida;

namespace {

constexpr int kAnio = 2025;
const QString kCodigo = QStringLiteral("BENCH");

double MemoriaPicoMb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Six groups of five subgroups of ten accounts: the journal's counterparts where
// their flow puts them, the rest accounts the journal never moves.
DefinicionVelmar Definicion() {
  namespace c = DemoEmpresa::cuentas;
  DefinicionVelmar d;
  d.Codigo = kCodigo;
  d.Nombre = QStringLiteral("Flujo de fondos de prueba");
  for (int m = 1; m <= 12; ++m) d.Periodos << QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(kAnio);
  const char* const nombres[] = {"Cobranzas (+)", "Ventas (+)", "Otros ingresos (+)", "Proveedores (-)", "Gastos (-)",
                                 "Impuestos (-)"};
  const QList<QList<const char*>> reales = {
      {c::Deudores}, {c::Ventas, c::IvaDebito}, {c::Intereses, c::CajaCentral},
      {c::Proveedores, c::Compras, c::IvaCredito}, {c::Sueldos, c::Alquileres, c::Servicios, c::Publicidad, c::GastosBancarios},
      {c::IngresosBrutos, c::ImpuestoDebitos}};
  for (int g = 0; g < 6; ++g) {
    GrupoVelmar grupo{QStringLiteral("%1 - %2").arg(g + 1, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(nombres[g])), {}};
    for (int s = 0; s < 5; ++s) {
      SubgrupoVelmar sub{QStringLiteral("%1 - Subgrupo %2").arg(s + 1, 2, 10, QLatin1Char('0')).arg(s + 1), {}, {}};
      if (s == 0)
        for (const char* cuenta : reales[g]) sub.Cuentas.append({QString::fromLatin1(cuenta), {}});
      while (sub.Cuentas.size() < 10)
        sub.Cuentas.append({QStringLiteral("9%1%2%3").arg(g).arg(s).arg(sub.Cuentas.size(), 3, 10, QLatin1Char('0')), {}});
      grupo.Subgrupos.append(sub);
    }
    d.Grupos.append(grupo);
  }
  d.Principales << QString::fromLatin1(c::BancoNacion);
  return d;
}

long Contar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn);
  return static_cast<long>(rs.Fields()[0].Value().ToLong());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int lineas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
  medicion::CuadrosContados mensajes;
  try {
    QTemporaryDir carpeta;
    QElapsedTimer reloj;
    reloj.start();
    const int escritas = medicion::AbrirEmpresaConDiario(carpeta, QStringLiteral("rebuild.db"), lineas, kAnio, 20250101u);
    Procedimiento p(QStringLiteral("bench"));
    if (!AlmacenVelmar::Grabar(Definicion(), false, p)) throw std::runtime_error("definition not saved");
    Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);
    const long asientos = Contar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS) x"));
    const long principales = Contar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
        "WHERE CUENTA IN (SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES)) x"));
    Salida() << "entries: " << asientos << ", lines per entry: " << QString::number(double(escritas) / asientos, 'f', 2)
             << ", entries through a principal account: " << principales << Qt::endl;
    Salida() << "peak memory before the rebuild: " << QString::number(MemoriaPicoMb(), 'f', 1) << " MB" << Qt::endl;

    reloj.restart();
    const bool hecho = KtVelmRp::ArmarSaldosVelm(kCodigo);
    const qint64 rebuild = std::max<qint64>(1, reloj.elapsed());
    if (!hecho) throw std::runtime_error(("rebuild failed: " + mensajes.LastText()).toStdString());
    Informar(QStringLiteral("Reconstrucción de saldos"), rebuild, escritas);
    const double pico = MemoriaPicoMb();
    Salida() << "rebuild: " << rebuild << " ms, " << qRound64(escritas * 1000.0 / rebuild) << " lines/s, "
             << Contar(QStringLiteral("SELECT COUNT(*) FROM MA_VELM_CONTROL")) << " control rows" << Qt::endl;

    reloj.restart();
    ado::Recordset scan;
    scan.Open(QStringLiteral("SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) AS TOTAL FROM MV_ASIENTOS "
                             "WHERE FECHA >= ? AND FECHA < ? GROUP BY CUENTA, [DEBE-HABER]"),
              &gDB().gCnn, {Variant(QDate(kAnio, 1, 1)), Variant(QDate(kAnio + 1, 1, 1))});
    const qint64 barrido = std::max<qint64>(1, reloj.elapsed());
    Informar(QStringLiteral("Barrido agregado del año"), barrido, scan.RecordCount());
    Salida() << "plain aggregate scan: " << barrido << " ms (peak memory with the scan: "
             << QString::number(MemoriaPicoMb(), 'f', 1) << " MB)" << Qt::endl;
    Salida() << "peak memory: " << QString::number(pico, 'f', 1) << " MB" << Qt::endl;
    Salida() << "ratio: " << QString::number(double(rebuild) / double(barrido), 'f', 2) << Qt::endl;
    scan.Close();
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
