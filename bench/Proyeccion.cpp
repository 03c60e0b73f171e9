// velmar_bench_proyeccion [lineas...] [--cuentas n...]
//
// Two screens measured in one run on the demo company (offscreen):
//  - the projection build of the demo definition over a journal grown to each number
//    of lines (100 000 and 1 000 000 unless told). The build works out its reader's
//    real balances from the journal, as the balance update reads it, and stores
//    nothing: its limit is 2.5 times a plain scan, through SQLite's C API on the same
//    file, of the columns the update reads of the definition's year, read NOT
//    INDEXED (no index walk, no sort) through the reader's synonyms. It runs as the
//    administrator and as a user with the confidentiality on, each side three times
//    by turns, printing the medians of CPU and wall time, "ratio: X" and the peak
//    memory (on a million lines, set against the file's size: target a tenth), and
//    for reference the build's own read of the journal stepped through the C API;
//    then the journal is given as many lines again in each of the fiscal years before
//    and after the definition's, and the build (as the administrator) is set against
//    a plain read of the definition's year's lines alone, ratio 2.5 too;
//  - the tree lookup dialog (its load, first showing and closing) over a chart grown
//    to each number of accounts (10 000 and 20 000 unless told), beside the plain
//    SELECT it shows, and last how its processor time per account grows. Each figure
//    is the median of five runs, printed beside its limit.
// "FUERA DE LIMITE" marks a figure over its limit.
#include "ApiC.h"
#include "EmpresaBench.h"
#include "Medicion.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/ArchivosIni.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>

using medicion::Salida;

namespace {

// The build against the plain scan of the lines it reads.
constexpr double kRatioProyeccion = 2.5;
constexpr double kLimiteArbolMs = 500.0;
constexpr int kRepeticiones = 5;

long Contar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn);
  return static_cast<long>(rs.Fields()[0].Value().ToLong());
}

double Ms(const QElapsedTimer& reloj) { return static_cast<double>(reloj.nsecsElapsed()) / 1e6; }

// The processor time of this thread, in milliseconds: on a busy machine it shows
// how a step grows better than the wall clock does.
double MsProcesador() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MedianaDe(QList<double> tiempos) {
  std::sort(tiempos.begin(), tiempos.end());
  return tiempos[tiempos.size() / 2];
}

// The median wall time of a few runs of the step, in milliseconds; apart, the first
// run and the least processor time of a run (the run other work disturbed least).
double Mediana(const std::function<void()>& paso, double* primera = nullptr, double* procesador = nullptr) {
  QList<double> tiempos, cpu;
  for (int i = 0; i < kRepeticiones; ++i) {
    QElapsedTimer reloj;
    const double antes = MsProcesador();
    reloj.start();
    paso();
    tiempos << Ms(reloj);
    cpu << MsProcesador() - antes;
  }
  if (primera) *primera = tiempos.first();
  if (procesador) *procesador = *std::min_element(cpu.cbegin(), cpu.cend());
  return MedianaDe(tiempos);
}

void Figura(const QString& paso, double ms, double limite, const QString& nota = QString()) {
  Salida() << paso.leftJustified(52, QLatin1Char('.')) << QString::number(ms, 'f', 1).rightJustified(9) << " ms"
           << "  (límite " << QString::number(limite, 'f', 0) << " ms)";
  if (!nota.isEmpty()) Salida() << "  " << nota;
  if (ms > limite) Salida() << "  FUERA DE LIMITE";
  Salida() << Qt::endl;
}

void Dato(const QString& paso, double ms, const QString& nota = QString()) {
  Salida() << paso.leftJustified(52, QLatin1Char('.')) << QString::number(ms, 'f', 1).rightJustified(9) << " ms";
  if (!nota.isEmpty()) Salida() << "  " << nota;
  Salida() << Qt::endl;
}

// Codes of a four-level chart under a first digit of their own ("8"), so the demo's
// accounts keep their place: 8, then 8ss, 8sscc and 8ssccnnn, in that order.
QStringList CodigosDePrueba(int cantidad) {
  QStringList codigos{QStringLiteral("8")};
  for (int s = 0; s < 100 && codigos.size() < cantidad; ++s) {
    const QString sub = QStringLiteral("8%1").arg(s, 2, 10, QLatin1Char('0'));
    codigos << sub;
    for (int c = 0; c < 100 && codigos.size() < cantidad; ++c) {
      const QString cuenta = sub + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
      codigos << cuenta;
      for (int n = 0; n < 20 && codigos.size() < cantidad; ++n) codigos << cuenta + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
  }
  return codigos.mid(0, cantidad);
}

void AgregarCuentas(int desde, int hasta) {
  const QStringList codigos = CodigosDePrueba(hasta);
  std::vector<QList<Variant>> filas;
  for (int i = desde; i < hasta; ++i) filas.push_back({Variant(codigos[i]), Variant(QStringLiteral("Cuenta de prueba %1").arg(i))});
  ado::Connection& cn = gDB().gCnn;
  cn.BeginTrans();
  cn.ExecuteBatch(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA) VALUES (?, ?, 0, 0)"),
                  filas);
  cn.CommitTrans();
}

// The build's ratio against a plain statement stepped through SQLite's C API.
void InformarRatio(const QString& trabajo, const QString& limite, const QString& sql, const medicion::Comparacion& c) {
  medicion::InformarRatio(trabajo,
                          limite + QStringLiteral(", en la API C de SQLite: ") + sql + QStringLiteral(" (plan: ") +
                              medicion::Plan(sql) + QStringLiteral("), mismo archivo"),
                          c.programa.cpuMs, c.limite.cpuMs, kRatioProyeccion);
}

// The projection of the definition built on the screen, as its user builds it.
void Construir(frm_VelmarP& pantalla, const QString& codigo) {
  GrillaProyeccion::MsFlex_Inicializa(pantalla.MSFlexGrid1);
  pantalla.CajaPeriodoFin()->setText(QStringLiteral("12/2027"));
  Asignar_Datos(pantalla, codigo);
}

void MedirProyeccion(frm_VelmarP& pantalla, int lineas) {
  const long actuales = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  if (lineas > actuales) {
    QElapsedTimer reloj;
    reloj.start();
    GeneradorDiario::Generar(gDB().gCnn, static_cast<int>(lineas - actuales), DemoEmpresa::kAnio, 777u + lineas);
    Dato(QStringLiteral("Diario llevado a %1 líneas").arg(lineas), Ms(reloj));
  }
  const long total = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  gDB().gCnn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
  const double enDisco = medicion::TamanoMb(medicion::ArchivoDe());
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  QTableWidget* grilla = pantalla.MSFlexGrid1;
  const auto construir = [&] { Construir(pantalla, codigo); };
  const QList<QVariant> anio{QDate(DemoEmpresa::kAnio, 1, 1), QDate(DemoEmpresa::kAnio + 1, 1, 1)};
  struct Modo {
    const char* nombre;
    bool admin;
    bool confidencialidad;
  };
  const bool admin = gDB().gEsAdmin;
  const auto confidencialidad = DB_Dll::Confidencialidad;
  for (const Modo& modo : {Modo{"administrador", true, false}, Modo{"confidencialidad", false, true}}) {
    gDB().gEsAdmin = modo.admin;
    DB_Dll::Confidencialidad = [c = modo.confidencialidad] { return c; };
    // The columns the balance update reads of the year's lines, picked from a plain
    // scan of the table: NOT INDEXED on the table, and the unary plus on the dates for
    // the confidentiality synonym, a view, which NOT INDEXED does not reach.
    const QString barrido = gDB().SS_TSinonimos(QStringLiteral(
        "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
        "FECHA, ESRESUMEN, ES_SALDO_APERTURA FROM MV_ASIENTOS NOT INDEXED WHERE +FECHA >= ? AND +FECHA < ?"));
    medicion::LimiteEnPiezas piezas;
    piezas.Agregar(QStringLiteral("el barrido de las columnas que lee"), [&] { medicion::CorrerC(barrido, anio); });
    const medicion::Comparacion c = medicion::Medir(construir, piezas.Trabajo(), 3);
    const QString trabajo =
        QStringLiteral("Proyección armada, %1 líneas, %2").arg(total).arg(QLatin1String(modo.nombre));
    Figura(trabajo, c.programa.cpuMs, kRatioProyeccion * c.limite.cpuMs,
           QStringLiteral("(CPU, mediana de 3; %1 filas, saldo inicial %2)")
               .arg(grilla->rowCount())
               .arg(GrillaProyeccion::TextMatrix(grilla, GrillaProyeccion::kFilaSaldoInicial, 1)));
    medicion::InformarMedianas(QStringLiteral("programa"), c.programa);
    medicion::InformarMedianas(QStringLiteral("límite"), c.limite);
    piezas.Informar();
    InformarRatio(trabajo,
                  QStringLiteral("el barrido de las columnas que lee la actualización de saldos, las líneas del año, "
                                 "sin índice"),
                  barrido, c);
    medicion::InformarMemoriaContraArchivo(trabajo, c.programa.picoMb, enDisco, total >= 1000000, 0.1);
    {
      // For reference, what the database alone needs to hand the build its lines: the
      // read of the whole journal the build sends (here its year is the whole journal),
      // stepped through the C API.
      const QString diario = gDB().SS_TSinonimos(KtVelmRp::LineasDelDiario());
      std::vector<double> cpu;
      for (int v = 0; v < 3; ++v) cpu.push_back(medicion::Cronometrar([&] { medicion::CorrerC(diario); }).cpuMs);
      Salida() << "    (referencia) la lectura del diario que envía la construcción, en la API C: CPU "
               << medicion::Ms(medicion::Mediana(cpu)) << " ms (mediana de 3; plan: " << medicion::Plan(diario) << ")"
               << Qt::endl;
    }
  }
  gDB().gEsAdmin = admin;
  DB_Dll::Confidencialidad = confidencialidad;
  const double inicial = Mediana([&] { ObtieneSaldoInicial(codigo, QStringLiteral("01/%1").arg(DemoEmpresa::kAnio)); });
  Dato(QStringLiteral("  de ella, el saldo inicial"), inicial);
}

// The same build once the journal also holds the fiscal years before and after the
// definition's, `lineas` lines each: its cost follows the definition's year, so it is
// set against a plain read of that year's lines alone (the fiscal year's part of the
// entry index, no sort) rather than against the whole table. As the administrator.
void MedirVariosEjercicios(frm_VelmarP& pantalla, int lineas) {
  QElapsedTimer reloj;
  reloj.start();
  const long antes = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  GeneradorDiario::Generar(gDB().gCnn, lineas, DemoEmpresa::kAnio - 1, 991u);
  GeneradorDiario::Generar(gDB().gCnn, lineas, DemoEmpresa::kAnio + 1, 992u);
  const long total = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  Dato(QStringLiteral("Diario llevado a %1 líneas en tres ejercicios").arg(total), Ms(reloj));
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  QTableWidget* grilla = pantalla.MSFlexGrid1;
  const auto construir = [&] { Construir(pantalla, codigo); };
  const bool admin = gDB().gEsAdmin;
  gDB().gEsAdmin = true;
  const QString delAnio = gDB().SS_TSinonimos(QStringLiteral(
      "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
      "FECHA, ESRESUMEN, ES_SALDO_APERTURA FROM MV_ASIENTOS WHERE PERIODO = ?"));
  const QList<QVariant> anio{QString::number(DemoEmpresa::kAnio)};
  const medicion::Comparacion c = medicion::Medir(construir, [&] { medicion::CorrerC(delAnio, anio); }, 3);
  const QString trabajo = QStringLiteral("Proyección armada, %1 líneas (%2 de otros ejercicios), administrador")
                              .arg(total)
                              .arg(total - antes);
  Figura(trabajo, c.programa.cpuMs, kRatioProyeccion * c.limite.cpuMs,
         QStringLiteral("(CPU, mediana de 3; saldo inicial %1)")
             .arg(GrillaProyeccion::TextMatrix(grilla, GrillaProyeccion::kFilaSaldoInicial, 1)));
  medicion::InformarMedianas(QStringLiteral("programa"), c.programa);
  medicion::InformarMedianas(QStringLiteral("límite"), c.limite);
  InformarRatio(trabajo, QStringLiteral("la lectura de las líneas del ejercicio de la definición"), delAnio, c);
  gDB().gEsAdmin = admin;
}

void MedirArbol(int cuentas, int* agregadas, QList<double>* porCuenta) {
  if (cuentas > *agregadas) {
    AgregarCuentas(*agregadas, cuentas);
    *agregadas = cuentas;
  }
  const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO");
  const long filas = Contar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"));
  const double select = Mediana([&] {
    ado::Recordset rs;
    rs.Open(sql, &gDB().gCnn);
    long n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
  });
  long nodos = 0;
  double cpu = 0;
  const double carga = Mediana([&] {
    Lib_FrmCons3Tree arbol;
    arbol.SQL = sql;
    arbol.CampoDevuelto = QStringLiteral("CODIGO");
    arbol.Cargar();
    arbol.show();
    QCoreApplication::processEvents();
    nodos = static_cast<long>(arbol.Nodos().size());
  }, nullptr, &cpu);
  Figura(QStringLiteral("Árbol de consulta, %1 cuentas").arg(filas), carga, kLimiteArbolMs,
         QStringLiteral("(%1 nodos; procesador, mínimo %2 ms; el SELECT solo %3 ms)")
             .arg(nodos)
             .arg(QString::number(cpu, 'f', 1), QString::number(select, 'f', 1)));
  *porCuenta << cpu / static_cast<double>(filas);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> lineas, cuentas;
  bool enCuentas = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLatin1(argv[i]);
    if (a == QLatin1String("--cuentas"))
      enCuentas = true;
    else
      (enCuentas ? cuentas : lineas) << a.toInt();
  }
  if (lineas.isEmpty()) lineas = {100000, 1000000};
  if (cuentas.isEmpty()) cuentas = {10000, 20000};
  std::sort(lineas.begin(), lineas.end());
  std::sort(cuentas.begin(), cuentas.end());

  medicion::CuadrosContados mensajes;
  int resultado = 0;
  try {
    QTemporaryDir carpeta;
    {
      const std::unique_ptr<frm_VelmarP> pantalla = medicion::PantallaProyeccionDemo(carpeta);
      for (int n : lineas) MedirProyeccion(*pantalla, n);
      MedirVariosEjercicios(*pantalla, lineas.last());
      if (!mensajes.shown.isEmpty()) throw std::runtime_error(("message: " + mensajes.LastText()).toStdString());

      int agregadas = 0;
      QList<double> porCuenta;
      for (int n : cuentas) MedirArbol(n, &agregadas, &porCuenta);
      if (porCuenta.size() > 1)
        Salida() << "Árbol, tiempo de procesador por cuenta de " << cuentas.first() << " a " << cuentas.last() << ": x"
                 << QString::number(porCuenta.last() / porCuenta.first(), 'f', 2) << " (lineal: x1.00)" << Qt::endl;
      if (!mensajes.shown.isEmpty()) throw std::runtime_error(("message: " + mensajes.LastText()).toStdString());
    }
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    resultado = 1;
  }
  return resultado;
}
