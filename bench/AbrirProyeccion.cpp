// velmar_bench_abrir_proyeccion [lineas...]
//
// Opening a saved projection of the demo definition on the demo company (offscreen),
// over a journal grown to each number of lines (100 000 and 1 000 000 unless told),
// by a user without rights: his chart hides two accounts and his journal synonym
// leaves out a third of the lines (those of every third entry). Two openings:
//  - as its owner: he saved it himself, and opening it checks that he still reads, of
//    every account of the definition, what he read when he saved it;
//  - as a reader of the administrator's: his figures are rebuilt from what he reads.
// Each is set against a plain scan, through SQLite's C API on the same file, of the
// lines he reads: the columns the balance update reads of the definition's year,
// through his synonym, with no index walk. Three runs each by turns; the medians of
// CPU, "ratio: X" (target 2.5) and the peak memory against the file's size (target a
// tenth, at a million lines). "NO CUMPLE" marks a figure over its target.
#include "ApiC.h"
#include "EmpresaBench.h"
#include "Medicion.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Mensajes.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/DerechosProyeccion.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/VelmProyectado.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <stdexcept>

using medicion::Salida;

namespace {

constexpr double kRatio = 2.5;
constexpr double kMemoria = 0.1;
const QString kFin = QStringLiteral("12/2027");

long Contar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn);
  return static_cast<long>(rs.Fields()[0].Value().ToLong());
}

void Ejecutar(const QString& sql) { gDB().gCnn.Execute(sql); }

// The user without rights: his chart leaves out two accounts of the definition, his
// journal every third entry's lines.
void Sinonimos() {
  namespace cu = DemoEmpresa::cuentas;
  Ejecutar(QStringLiteral("DROP VIEW SS_MA_CUENTAS"));
  Ejecutar(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) NOT IN ('%1', '%2')")
               .arg(QString::fromLatin1(cu::Ventas), QString::fromLatin1(cu::IvaDebito)));
  Ejecutar(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
  Ejecutar(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] % 3 <> 0"));
}

struct Usuario {
  const char* nombre;
  bool admin;
};
const Usuario kAdministrador{"ADMIN", true};
const Usuario kSinDerechos{"LECTOR", false};

void Como(const Usuario& u) {
  gDB().gUsuario = QString::fromLatin1(u.nombre);
  gDB().gEsAdmin = u.admin;
  DB_Dll::Confidencialidad = [admin = u.admin] { return !admin; };
}

// The projection built and saved under the name by the user in course.
void Guardar(frm_VelmarP& pantalla, const QString& nombre) {
  GrillaProyeccion::MsFlex_Inicializa(pantalla.MSFlexGrid1);
  pantalla.CajaPeriodoFin()->setText(kFin);
  Asignar_Datos(pantalla, QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  pantalla.CajaNombre()->setText(nombre);
  pantalla.CajaCodigo()->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  pantalla.Modo = ModoEdicion::Alta;
  pantalla.HayError = false;
  Actualizar_Datos(pantalla);
  if (pantalla.HayError) throw std::runtime_error("the projection was not saved");
}

void Abrir(frm_VelmarP& pantalla, const QString& nombre) {
  GrillaProyeccion::MsFlex_Inicializa(pantalla.MSFlexGrid1);
  AsignaVelmProyectado(pantalla, nombre);
}

void Medir(frm_VelmarP& pantalla, int lineas, medicion::CuadrosContados& mensajes) {
  const long actuales = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  if (lineas > actuales)
    GeneradorDiario::Generar(gDB().gCnn, static_cast<int>(lineas - actuales), DemoEmpresa::kAnio, 777u + lineas);
  const long total = Contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
  const long suyas = Contar(QStringLiteral("SELECT COUNT(*) FROM @Admin_MV_ASIENTOS WHERE [NUMERO ASIENTO] % 3 <> 0"));
  gDB().gCnn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
  const double enDisco = medicion::TamanoMb(medicion::ArchivoDe());

  Como(kAdministrador);
  Guardar(pantalla, QStringLiteral("Del administrador"));
  Como(kSinDerechos);
  Guardar(pantalla, QStringLiteral("Suya"));
  mensajes.shown.clear();

  // The lines he reads of the definition's year, through his synonym, picked from a
  // plain scan: the unary plus keeps the date index out, which NOT INDEXED does not
  // reach through a view.
  const QString barrido = gDB().SS_TSinonimos(QStringLiteral(
      "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
      "FECHA, ESRESUMEN, ES_SALDO_APERTURA FROM MV_ASIENTOS WHERE +FECHA >= ? AND +FECHA < ?"));
  const QList<QVariant> anio{QDate(DemoEmpresa::kAnio, 1, 1), QDate(DemoEmpresa::kAnio + 1, 1, 1)};
  struct Apertura {
    const char* quien;
    QString nombre;
  };
  for (const Apertura& a : {Apertura{"como su dueño, sin derechos", QStringLiteral("Suya")},
                            Apertura{"la del administrador, por un lector sin derechos",
                                     QStringLiteral("Del administrador")}}) {
    const medicion::Comparacion c =
        medicion::Medir([&] { Abrir(pantalla, a.nombre); }, [&] { medicion::CorrerC(barrido, anio); }, 3);
    const QString trabajo = QStringLiteral("Proyección guardada abierta %1, %2 líneas (%3 suyas)")
                                .arg(QString::fromUtf8(a.quien))
                                .arg(total)
                                .arg(suyas);
    Salida() << trabajo << Qt::endl;
    medicion::InformarMedianas(QStringLiteral("programa"), c.programa);
    medicion::InformarMedianas(QStringLiteral("límite"), c.limite);
    medicion::InformarRatio(trabajo,
                            QStringLiteral("el barrido de las columnas que lee del año, por su sinónimo, sin índice, en "
                                           "la API C de SQLite: ") +
                                barrido + QStringLiteral(" (plan: ") + medicion::Plan(barrido) +
                                QStringLiteral("), mismo archivo"),
                            c.programa.cpuMs, c.limite.cpuMs, kRatio);
    medicion::InformarMemoriaContraArchivo(trabajo, c.programa.picoMb, enDisco, total >= 1000000, kMemoria);
    // What opening told him: nothing of his own, the notice on the administrator's.
    Salida() << "    cuadros: " << mensajes.shown.size();
    if (!mensajes.shown.isEmpty()) Salida() << " (el último: " << mensajes.LastText() << ")";
    Salida() << "; filas de la grilla " << pantalla.MSFlexGrid1->rowCount() << Qt::endl;
    mensajes.shown.clear();
  }
  // For reference, the two reads opening may make, each alone: what he reads of the
  // definition's accounts (his chart, and what his journal leaves out of their lines
  // in its months, counted by account, as a save reads it too), and his own balances,
  // worked out as the update works them out.
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  for (const auto& [nombre, paso] :
       {std::pair<const char*, std::function<void()>>{"lo que lee de las cuentas de la definición",
                                                      [&] { DerechosProyeccion::AlGrabar(codigo, nullptr, nullptr); }},
        std::pair<const char*, std::function<void()>>{"sus saldos calculados",
                                                      [&] { KtVelmRp::CalcularSaldos(codigo, QStringLiteral("Bench")); }}}) {
    std::vector<double> cpu;
    for (int v = 0; v < 3; ++v) cpu.push_back(medicion::Cronometrar(paso).cpuMs);
    Salida() << "    (referencia) " << nombre << ", sin derechos: CPU " << medicion::Ms(medicion::Mediana(cpu))
             << " ms (mediana de 3)" << Qt::endl;
  }
  Como(kAdministrador);
  Ejecutar(QStringLiteral("DELETE FROM MA_VELM_PROYECTADO"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> lineas;
  for (int i = 1; i < argc; ++i) lineas << QString::fromLatin1(argv[i]).toInt();
  if (lineas.isEmpty()) lineas = {100000, 1000000};
  std::sort(lineas.begin(), lineas.end());

  medicion::CuadrosContados mensajes;
  int resultado = 0;
  try {
    QTemporaryDir carpeta;
    {
      const std::unique_ptr<frm_VelmarP> pantalla = medicion::PantallaProyeccionDemo(carpeta);
      Sinonimos();
      const bool admin = gDB().gEsAdmin;
      const QString usuario = gDB().gUsuario;
      const auto confidencialidad = DB_Dll::Confidencialidad;
      for (int n : lineas) Medir(*pantalla, n, mensajes);
      gDB().gEsAdmin = admin;
      gDB().gUsuario = usuario;
      DB_Dll::Confidencialidad = confidencialidad;
    }
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    resultado = 1;
  }
  return resultado;
}
