// velmar_bench_consulta_grilla [filas] [vueltas]
//
// The grid lookup's full load of a large chart of accounts: a chart of the given
// number of accounts (100 000 unless told), all of them selectable, looked up as
// the account lookup does it (the statement the lookup service builds for
// MA_CUENTAS with the selectable-accounts condition, no row limit), loaded by the
// dialog offscreen and shown once (columns, boxes, rows, widths, first layout and
// paint).
//
// Its limit is SQLite's C API running the same statement, as the engine translates
// it, on the same handle of the same file, stepping every row and reading every
// column as text. Each side runs the given number of times (3 unless told, at
// least 3), alternating; the medians of CPU and wall time are printed, with the
// ratio of the CPU medians and the peak memory each side adds to what the process
// held as its run began. Target: the ratio no more than 2.
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>
#include <stdexcept>
#include <time.h>
#include <vector>

using medicion::Salida;

namespace {

// One timed run: CPU and wall milliseconds, and the peak resident memory over what
// the process held as the run began, in MiB.
struct Corrida {
  double cpu = 0;
  double pared = 0;
  double memoria = 0;
};

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Corrida Medir(const std::function<void()>& trabajo) {
  // What earlier runs freed goes back to the system, so the peak counts this run's own.
  malloc_trim(0);
  const double antes = medicion::MemoriaActual();
  medicion::ReiniciarPico();
  QElapsedTimer reloj;
  const double cpu0 = CpuMs();
  reloj.start();
  trabajo();
  Corrida c;
  c.pared = reloj.nsecsElapsed() / 1e6;
  c.cpu = CpuMs() - cpu0;
  c.memoria = std::max(0.0, medicion::PicoMemoria() - antes);
  return c;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Serie {
  std::vector<double> cpu, pared, memoria;
  void Agregar(const Corrida& c) {
    cpu.push_back(c.cpu);
    pared.push_back(c.pared);
    memoria.push_back(c.memoria);
  }
  void Imprimir(const QString& nombre) const {
    Salida() << nombre.leftJustified(34, QLatin1Char('.')) << " CPU median " << QString::number(Mediana(cpu), 'f', 1)
             << " ms, wall median " << QString::number(Mediana(pared), 'f', 1) << " ms, peak memory "
             << QString::number(*std::max_element(memoria.begin(), memoria.end()), 'f', 1) << " MiB (CPU runs:";
    for (double x : cpu) Salida() << ' ' << QString::number(x, 'f', 0);
    Salida() << ")" << Qt::endl;
  }
};

sqlite3* Manejador() {
  return *static_cast<sqlite3* const*>(gDB().gCnn.Database().driver()->handle().constData());
}

// A chart of `n` selectable accounts, with every column the lookup shows filled as
// a real chart fills it.
void LlenarPlan(int n) {
  std::vector<QList<Variant>> filas;
  filas.reserve(size_t(n));
  const char* vistas[] = {"", "CL", "PR", "BA"};
  for (int i = 0; i < n; ++i) {
    const QString codigo = QStringLiteral("%1.%2.%3")
                               .arg(1 + i / 20000)
                               .arg((i / 100) % 200, 3, 10, QLatin1Char('0'))
                               .arg(i % 100, 4, 10, QLatin1Char('0'));
    filas.push_back({Variant(codigo), Variant(QStringLiteral("Cuenta de prueba número %1 del plan").arg(i)),
                     Variant(QStringLiteral("OP%1").arg(i, 7, 10, QLatin1Char('0'))), Variant(i % 10),
                     Variant(QStringLiteral("IX%1").arg(i % 50)), Variant(QString::fromLatin1(vistas[i % 4])),
                     Variant(i % 3 == 0 ? 1 : 0), Variant(i % 7 == 0 ? 1 : 0)});
  }
  // One transaction: the file is synced once, not once per account.
  gDB().gCnn.BeginTrans();
  gDB().gCnn.ExecuteBatch(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CodigoOpcional, DV, INDICE, "
                                         "TipoVista, AJUSTE, PideVencimiento, FECHAHORA_GRABACION) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2025-03-01 10:00:00')"),
                          filas);
  gDB().gCnn.CommitTrans();
}

// The dialog's whole load, as the lookup service runs it, then its first display.
long CargarDialogo(const QString& sentencia) {
  Lib_FrmCons3 f;
  f.OrdenarPorLwv = !sentencia.contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive);
  f.CampoDevuelto = QStringLiteral("CODIGO");
  f.SQL = sentencia;
  f.Cargar();
  f.show();
  QApplication::processEvents();
  f.ListView1->viewport()->grab();
  const long filas = f.ListView1->topLevelItemCount();
  f.hide();
  return filas;
}

// The limit: the same statement stepped through the C API, every column read as text.
long Api(const QByteArray& sql, long& largo) {
  sqlite3* h = Manejador();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(h));
  const int columnas = sqlite3_column_count(st);
  long filas = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < columnas; ++c) {
      if (sqlite3_column_text(st, c)) largo += sqlite3_column_bytes(st, c);
    }
    ++filas;
  }
  sqlite3_finalize(st);
  return filas;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int cuentas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
  const int vueltas = std::max(3, argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3);
  medicion::CuadrosContados mensajes;
  try {
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) throw std::runtime_error("no hay carpeta temporal");
    qputenv("TEMP", carpeta.path().toUtf8());
    const QString archivo = carpeta.filePath(QStringLiteral("consulta.db"));
    QElapsedTimer preparar;
    preparar.start();
    EsquemaEmbebido::CrearArchivo(archivo, false);
    gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
    if (!gDB().gOpenFlag) throw std::runtime_error("no hay conexión");
    LlenarPlan(cuentas);
    Salida() << "plan de " << cuentas << " cuentas escrito en " << preparar.elapsed() << " ms" << Qt::endl;
    // The lookup's row limit raised above the chart, so the whole chart is loaded.
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TopConsArt', '%1')")
                           .arg(cuentas * 2));

    QString campo;
    QString condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0) ");
    bool falta = false;
    const QString sentencia = gConsulta().ArmarSentencia(QStringLiteral("MA_CUENTAS"), campo, condicion, QString(), falta);
    const QByteArray traducida = gDB().gCnn.GetEngine().Translate(gDB().SS_TSinonimos(sentencia)).toUtf8();
    Salida() << "consulta en grilla, " << cuentas << " cuentas: " << sentencia.simplified() << Qt::endl;
    Salida() << "límite: la API C de SQLite sobre el mismo manejador del mismo archivo, con la misma sentencia tal "
                "como el motor la traduce, cada fila recorrida y cada columna leída como texto"
             << Qt::endl;

    Serie programa, limite;
    long largo = 0;
    for (int v = 0; v < vueltas; ++v) {
      long filasDialogo = 0, filasApi = 0;
      programa.Agregar(Medir([&] { filasDialogo = CargarDialogo(sentencia); }));
      limite.Agregar(Medir([&] { filasApi = Api(traducida, largo); }));
      if (filasDialogo != cuentas || filasApi != cuentas)
        throw std::runtime_error(QStringLiteral("filas: diálogo %1, API C %2, esperadas %3")
                                     .arg(filasDialogo)
                                     .arg(filasApi)
                                     .arg(cuentas)
                                     .toStdString());
    }
    programa.Imprimir(QStringLiteral("consulta en grilla, carga completa"));
    limite.Imprimir(QStringLiteral("SELECT en la API C"));
    const double ratio = Mediana(programa.cpu) / Mediana(limite.cpu);
    Salida() << "ratio: " << QString::number(ratio, 'f', 2) << "  (objetivo <= 2.0: "
             << (ratio <= 2.0 ? "cumple" : "NO CUMPLE") << ")  [consulta en grilla, carga completa]" << Qt::endl;
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
