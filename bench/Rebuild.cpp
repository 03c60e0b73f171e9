// velmar_bench_rebuild [lineas,lineas,...]
//
// The balance rebuild of a Velmar definition over a generated journal of each
// given number of lines (100 000, 300 000 and 1 000 000 unless told) in one fiscal
// year, side by side with its limit, run straight through SQLite's C API on the
// same file: a plain scan of the columns the rebuild reads, the year's lines picked
// from the table read NOT INDEXED (no index, no sort), followed by the definition's
// control rows deleted and written back ("ratio: X", target 2.5; the limit's two
// pieces are printed with their times); the same read through the date index is
// told beside it for information. The definition holds a few hundred accounts in
// several groups and subgroups; its principal account is one of the banks. The rebuild runs as a user, as the administrator and as a user with
// confidentiality on (the scan then reads through the same synonyms); each side
// three times by turns, with the medians of CPU and wall time and the peak memory
// of the run (on a million lines, set against the file's size: target a tenth).
// The digest of the control rows the rebuild wrote is printed, to tell a change
// that alters them.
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
        // The limit reads the columns the rebuild reads, the year's lines picked from a
        // plain scan of the table (no index walked, no sort, which the rebuild needs no
        // more than the grouping of an entry's lines): NOT INDEXED on the table, and
        // the unary plus on the dates for the confidentiality synonym, a view, which
        // NOT INDEXED does not reach. For information, the same lines read through
        // the date index.
        const QString lectura = QStringLiteral(
            "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
            "FECHA, ESRESUMEN, ES_SALDO_APERTURA FROM MV_ASIENTOS%1 WHERE %2FECHA >= ? AND %2FECHA < ?");
        const QString barrido = gDB().SS_TSinonimos(lectura.arg(QStringLiteral(" NOT INDEXED"), QStringLiteral("+")));
        const QString barridoIndice = gDB().SS_TSinonimos(lectura.arg(QString(), QString()));
        const QList<QVariant> anio{QDate(kAnio, 1, 1), QDate(kAnio + 1, 1, 1)};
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
        // same rows written back in one transaction.
        medicion::LimiteEnPiezas piezas;
        piezas.Agregar(QStringLiteral("el barrido de las columnas que lee"), [&] { medicion::CorrerC(barrido, anio); });
        piezas.Agregar(QStringLiteral("las filas de control borradas y escritas de nuevo"), [&] {
          medicion::CorrerC(QStringLiteral("BEGIN"));
          medicion::CorrerC(QStringLiteral("DELETE FROM MA_VELM_CONTROL"));
          medicion::CorrerC(QStringLiteral("INSERT INTO MA_VELM_CONTROL (") + columnas + QStringLiteral(") SELECT ") +
                            columnas + QStringLiteral(" FROM COPIA_CONTROL ORDER BY rowid"));
          medicion::CorrerC(QStringLiteral("COMMIT"));
        });
        const QString trabajo =
            QStringLiteral("Reconstrucción de saldos, %1, %2 líneas").arg(QLatin1String(modo.nombre)).arg(escritas);
        const medicion::Comparacion c = medicion::Medir(
            [&] {
              if (!KtVelmRp::ArmarSaldosVelm(kCodigo))
                throw std::runtime_error(("rebuild failed: " + mensajes.LastText()).toStdString());
            },
            piezas.Trabajo(), 3, preparar);
        Salida() << trabajo << Qt::endl;
        medicion::InformarMedianas(QStringLiteral("programa"), c.programa);
        medicion::InformarMedianas(QStringLiteral("límite"), c.limite);
        piezas.Informar();
        medicion::InformarRatio(trabajo + QStringLiteral(", contra el barrido y la escritura de las filas de control"),
                                QStringLiteral("el barrido de las columnas que lee la reconstrucción, las líneas del "
                                               "año, sin índice, en la API C de SQLite: ") +
                                    barrido + QStringLiteral(" (plan: ") + medicion::Plan(barrido) +
                                    QStringLiteral("), más las filas de control borradas y escritas de nuevo (DELETE "
                                                   "e INSERT ... SELECT de una copia, una transacción), mismo archivo"),
                                c.programa.cpuMs, c.limite.cpuMs, 2.5);
        {
          std::vector<double> cpu;
          for (int v = 0; v < 3; ++v)
            cpu.push_back(medicion::Cronometrar([&] { medicion::CorrerC(barridoIndice, anio); }).cpuMs);
          medicion::InformarRatio(trabajo + QStringLiteral(", contra la lectura por el índice de fechas (informativo)"),
                                  QStringLiteral("las mismas columnas leyendo el año por el índice de fechas: ") +
                                      barridoIndice,
                                  c.programa.cpuMs, medicion::Mediana(cpu), 0);
        }
        medicion::InformarMemoriaContraArchivo(trabajo, c.programa.picoMb, enDisco, escritas >= 1000000, 0.1);
        medicion::CorrerC(QStringLiteral("DROP TABLE IF EXISTS temp.COPIA_CONTROL"));
        if (!modo.admin && !modo.confidencialidad) {
          // For reference, what the database alone needs to hand the rebuild its lines:
          // the read the rebuild sends, stepped through the C API.
          const QString diario = gDB().SS_TSinonimos(KtVelmRp::LineasDelDiario());
          std::vector<double> cpu;
          for (int v = 0; v < 3; ++v)
            cpu.push_back(medicion::Cronometrar([&] { medicion::CorrerC(diario); }).cpuMs);
          Salida() << "    (referencia) la lectura del diario que envía la reconstrucción, en la API C: CPU "
                   << medicion::Ms(medicion::Mediana(cpu)) << " ms (mediana de 3)" << Qt::endl;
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
