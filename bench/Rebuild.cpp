// velmar_bench_rebuild [lineas,lineas,...]
//
// The balance rebuild of a Velmar definition over a generated journal of each
// given number of lines (100 000, 300 000 and 1 000 000 unless told) in one fiscal
// year, side by side with its limits, run straight through SQLite's C API on the
// same file: a plain aggregate scan of the file's lines, the year picked from each
// (no index), followed by the definition's control rows deleted and written back
// ("ratio: X" against both, target 2.5); the scan alone and the scan of the year
// through the date index, which costs several plain scans, are told beside it for
// information. The definition holds a few
// hundred accounts in several groups and subgroups; its principal account is one of
// the banks. The rebuild runs as a user, as the administrator and as a user with
// confidentiality on (the scan then reads through the same synonyms); each side
// three times by turns, with the medians of CPU and wall time and the peak memory
// of the run (on a million lines, set against the file's size). The digest of the
// control rows the rebuild wrote is printed, to tell a change that alters them.
#include "ApiC.h"
#include "EmpresaBench.h"
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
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

using medicion::Informar;
using medicion::Salida;

namespace {

constexpr int kAnio = 2025;

const QString kCodigo = QStringLiteral("BENCH");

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

// What the control rows hold, every column but their identity, in one digest: the
// same figure before and after a change to the rebuild says it writes the same rows.
QString Huella() {
  return medicion::Huella(QStringLiteral(
      "SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, \"NUMERO ASIENTO\", FECHA, "
      "TIPO_REG, quote(IMPORTE), quote(Importe_Dif), \"DEBE-HABER\" FROM MA_VELM_CONTROL ORDER BY ID"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> tamanos;
  for (const QString& t : QString::fromLatin1(argc > 1 ? argv[1] : "100000,300000,1000000").split(QLatin1Char(',')))
    tamanos << t.toInt();
  medicion::CuadrosContados mensajes;
  try {
    for (int lineas : tamanos) {
      QTemporaryDir carpeta;
      QElapsedTimer reloj;
      reloj.start();
      const int escritas = medicion::AbrirEmpresaConDiario(carpeta, QStringLiteral("rebuild.db"), lineas, kAnio, 20250101u);
      Procedimiento p(QStringLiteral("bench"));
      if (!AlmacenVelmar::Grabar(Definicion(), false, p)) throw std::runtime_error("definition not saved");
      gDB().gCnn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
      const double enDisco = medicion::TamanoMb(medicion::ArchivoDe());
      Salida() << "--- " << escritas << " líneas, el archivo ocupa " << QString::number(enDisco, 'f', 1) << " MiB"
               << Qt::endl;
      Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);
      const long asientos = Contar(QStringLiteral(
          "SELECT COUNT(*) FROM (SELECT DISTINCT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS) x"));
      const long principales = Contar(QStringLiteral(
          "SELECT COUNT(*) FROM (SELECT DISTINCT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
          "WHERE CUENTA IN (SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES)) x"));
      Salida() << "entries: " << asientos << ", lines per entry: " << QString::number(double(escritas) / asientos, 'f', 2)
               << ", entries through a principal account: " << principales << Qt::endl;

      struct Modo {
        const char* nombre;
        bool admin;
        bool confidencialidad;
      };
      for (const Modo& modo : {Modo{"usuario", false, false}, Modo{"administrador", true, false},
                               Modo{"confidencialidad", false, true}}) {
        gDB().gEsAdmin = modo.admin;
        DB_Dll::Confidencialidad = [c = modo.confidencialidad] { return c; };
        DB_Dll::NombrePrograma = [] { return QStringLiteral("VELMAR"); };
        // The year's lines picked from a plain scan (the unary plus keeps the engine
        // off the date index), and, for information, read through that index.
        const QString barrido = gDB().SS_TSinonimos(QStringLiteral(
            "SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) AS TOTAL FROM MV_ASIENTOS "
            "WHERE +FECHA >= ? AND +FECHA < ? GROUP BY CUENTA, [DEBE-HABER]"));
        const QString barridoIndice = gDB().SS_TSinonimos(QStringLiteral(
            "SELECT CUENTA, [DEBE-HABER], SUM(IMPORTE) AS TOTAL FROM MV_ASIENTOS "
            "WHERE FECHA >= ? AND FECHA < ? GROUP BY CUENTA, [DEBE-HABER]"));
        // The control rows the rebuild writes, kept (untimed, once the first rebuild
        // has run) for the limit that writes them back.
        const QString columnas = QStringLiteral(
            "CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, "
            "TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER]");
        // Emptied first, so that the rows kept are this mode's rebuild's.
        medicion::CorrerC(QStringLiteral("DELETE FROM MA_VELM_CONTROL"));
        bool copiada = false;
        QString huella;
        const auto preparar = [&] {
          if (copiada || Contar(QStringLiteral("SELECT COUNT(*) FROM MA_VELM_CONTROL")) == 0) return;
          medicion::CorrerC(QStringLiteral("DROP TABLE IF EXISTS temp.COPIA_CONTROL"));
          medicion::CorrerC(QStringLiteral("CREATE TEMP TABLE COPIA_CONTROL AS SELECT ") + columnas +
                            QStringLiteral(" FROM MA_VELM_CONTROL ORDER BY ID"));
          copiada = true;
          huella = Huella();
        };
        // The limit: the year's lines scanned, then the control rows deleted and the
        // same rows written back in one transaction; the scan's own
        // time is kept apart for the ratio against the scan alone.
        std::vector<double> barridos;
        const auto limite = [&] {
          const double t0 = medicion::CpuMs();
          medicion::CorrerC(barrido, {QDate(kAnio, 1, 1), QDate(kAnio + 1, 1, 1)});
          barridos.push_back(medicion::CpuMs() - t0);
          medicion::CorrerC(QStringLiteral("BEGIN"));
          medicion::CorrerC(QStringLiteral("DELETE FROM MA_VELM_CONTROL"));
          medicion::CorrerC(QStringLiteral("INSERT INTO MA_VELM_CONTROL (") + columnas + QStringLiteral(") SELECT ") +
                            columnas + QStringLiteral(" FROM COPIA_CONTROL ORDER BY rowid"));
          medicion::CorrerC(QStringLiteral("COMMIT"));
        };
        const QString trabajo =
            QStringLiteral("Reconstrucción de saldos, %1, %2 líneas").arg(QLatin1String(modo.nombre)).arg(escritas);
        const medicion::Comparacion c = medicion::Medir(
            [&] {
              if (!KtVelmRp::ArmarSaldosVelm(kCodigo))
                throw std::runtime_error(("rebuild failed: " + mensajes.LastText()).toStdString());
            },
            limite, 3, preparar);
        Salida() << trabajo << Qt::endl;
        medicion::InformarMedianas(QStringLiteral("programa"), c.programa);
        medicion::InformarMedianas(QStringLiteral("límite"), c.limite);
        medicion::InformarRatio(trabajo + QStringLiteral(", contra el barrido y la escritura de las filas de control"),
                                QStringLiteral("el barrido agregado del archivo que toma las líneas del año (SUM por "
                                               "cuenta y lado, sin índice) en la API C de SQLite: ") +
                                    barrido +
                                    QStringLiteral(", más las filas de control borradas y escritas de nuevo (DELETE "
                                                   "e INSERT ... SELECT de una copia, una transacción), mismo archivo"),
                                c.programa.cpuMs, c.limite.cpuMs, 2.5);
        medicion::InformarRatio(trabajo + QStringLiteral(", contra el barrido solo (informativo)"),
                                QStringLiteral("el mismo barrido sin índice"), c.programa.cpuMs,
                                medicion::Mediana(barridos), 0);
        {
          std::vector<double> cpu;
          for (int v = 0; v < 3; ++v)
            cpu.push_back(medicion::Cronometrar([&] {
                            medicion::CorrerC(barridoIndice, {QDate(kAnio, 1, 1), QDate(kAnio + 1, 1, 1)});
                          }).cpuMs);
          medicion::InformarRatio(trabajo + QStringLiteral(", contra el barrido por el índice de fechas (informativo)"),
                                  QStringLiteral("la misma suma leyendo el año por el índice de fechas: ") + barridoIndice,
                                  c.programa.cpuMs, medicion::Mediana(cpu), 0);
        }
        medicion::InformarMemoriaContraArchivo(trabajo, c.programa.picoMb, enDisco, escritas >= 1000000);
        medicion::CorrerC(QStringLiteral("DROP TABLE IF EXISTS temp.COPIA_CONTROL"));
        if (!modo.admin && !modo.confidencialidad) {
          // For reference, what the database alone needs to hand the rebuild its lines:
          // the month's read the rebuild sends, once per month, stepped through the C API.
          const QString mes = gDB().SS_TSinonimos(KtVelmRp::LineasDelMes(1));
          std::vector<double> cpu;
          for (int v = 0; v < 3; ++v)
            cpu.push_back(medicion::Cronometrar([&] {
                            for (int m = 1; m <= 12; ++m)
                              medicion::CorrerC(mes, {QDate(kAnio, m, 1), QDate(kAnio, m, 1).addMonths(1),
                                                      QString::fromLatin1(DemoEmpresa::cuentas::BancoNacion).toUpper()});
                          }).cpuMs);
          Salida() << "    (referencia) las doce lecturas del mes que envía la reconstrucción, en la API C: CPU "
                   << medicion::Ms(medicion::Mediana(cpu)) << " ms (mediana de 3), "
                   << QString::number(medicion::Mediana(cpu) / std::max(0.001, medicion::Mediana(barridos)), 'f', 2)
                   << " x el barrido" << Qt::endl;
        }
        Salida() << "    huella de las filas de control que escribe la reconstrucción: " << huella << Qt::endl;
        const long control = Contar(QStringLiteral("SELECT COUNT(*) FROM MA_VELM_CONTROL"));
        Salida() << "    " << control << " filas de control" << Qt::endl;
      }
      gDB().gEsAdmin = false;
      DB_Dll::Confidencialidad = [] { return false; };
      ResetGlobalDB();
    }
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
