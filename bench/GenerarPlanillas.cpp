// velmar_bench_generar_planillas [bienes...]
//
// How long the fixed-asset calculation sheets take on a register of the given
// numbers of assets (1 000 and 5 000 unless told): a third of them with an
// improvement, five fiscal years (2021 to 2025, the earlier ones with their
// calculation stored for half the assets), and a monthly index. Three rows, each
// side three times by turns, with the medians of CPU and wall time, the peak memory
// and "ratio: X": the generation alone, against a plain scan of each table the
// sheets come from (the assets sorted once in the sheets' order) plus one write of
// a new file of the sheet file's bytes (target 3 from 1 000 assets; the pieces
// printed); the load of every page once, against one read of each page's records
// (with the system's reads per page, target 1, and the records written against
// those that changed);
// and the posting of the sheets (each run on the file as it was before any posting)
// against the reads it needs and the same writes (target 3; the pieces printed): one
// plain read of the sheet file's bytes, a scan of the stored calculation rows' keys
// (which sheets the table already holds), and a copy of the rows it adds to the real
// tables, committed: its entries, their control rows and every stored calculation row
// whose key the table did not hold, of every fiscal year (a sheet never stored before
// is stored whole).
// The digests of the sheet files and of the rows posted are printed.
#include "ApiC.h"
#include "CarteraBienes.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/NumerosPlanilla.h"
#include "assets/PlanillaCalculo.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/Mensajes.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

using medicion::Salida;

namespace {

using cartera::kAnio;
using cartera::kPrimerAnio;

void Llenar(const QString& archivo, int bienes) {
  const QString nombre = QStringLiteral("bench-bienes");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(archivo);
    if (!db.open()) throw std::runtime_error("no database");
    SqliteDialect::Install(db);
    cartera::Llenar(db, bienes);
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre);
}

// The whole of a file.
QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("file not read");
  return f.readAll();
}

QString Huella(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

// What the process has asked of the system so far: read and write calls, and the
// bytes handed to write calls.
struct Io {
  long long lecturas = 0;
  long long escrituras = 0;
  long long escritos = 0;
};

Io LeerIo() {
  Io io;
  QFile f(QStringLiteral("/proc/self/io"));
  if (!f.open(QIODevice::ReadOnly)) return io;
  for (const QByteArray& linea : f.readAll().split('\n')) {
    const QList<QByteArray> partes = linea.split(':');
    if (partes.size() != 2) continue;
    const long long n = partes[1].trimmed().toLongLong();
    if (partes[0] == "syscr") io.lecturas = n;
    else if (partes[0] == "syscw") io.escrituras = n;
    else if (partes[0] == "wchar") io.escritos = n;
  }
  return io;
}

}  // namespace

namespace {

// Opens gDB() on the file as the program does.
void Abrir(const QString& archivo) {
  gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
  if (!gDB().gOpenFlag) throw std::runtime_error("no connection");
  KTStuffContable::gPeriodo = QString::number(kAnio);
}

void Cerrar() {
  gDB().gCnn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
  ResetGlobalContable();
  ResetGlobalDB();
}

// Puts `desde` in place of the company file (closed), its log files gone.
void Reponer(const QString& desde, const QString& archivo) {
  for (const char* cola : {"", "-wal", "-shm"}) QFile::remove(archivo + QLatin1String(cola));
  if (!QFile::copy(desde, archivo)) throw std::runtime_error("file not copied");
}

void Contabilizar(PlanillaCalculo& planilla, medicion::CuadrosContados& mensajes) {
  Lbc_Asiento asiento;
  CajasAsiento parametros{QStringLiteral("12010301001"), QStringLiteral("AS"), QStringLiteral("0001"),
                          QStringLiteral("00000100"), QStringLiteral("A"), QStringLiteral("31/12/%1").arg(kAnio)};
  if (!ContabilizacionPlanilla::GeneraAsientos(planilla.ArchivoPlanillas, parametros, asiento))
    throw std::runtime_error(("the posting failed: " + mensajes.LastText()).toStdString());
}

void Generar(PlanillaCalculo& planilla) {
  CajasGeneracion cajas{QString(), QString(), QStringLiteral("12")};
  GeneracionPlanillas::GeneraPlanillas(planilla, QStringLiteral("1"), QStringLiteral("9"), cajas);
}

// The tables a posting writes; what picks out the rows whose digest is printed
// (given the largest identities before it); and what picks out, in the posted file
// `h` read beside the unposted one, the rows the posting added, which the limit
// copies. A stored calculation row is added when its key was not in the table: the
// current year's rows, and the earlier years' of a sheet never stored before.
struct Escrita {
  QString tabla, huella, nuevas;
};
QList<Escrita> Escritas(long long idAsientos, long long idControl) {
  const QString asientos = QStringLiteral("ID > %1").arg(idAsientos);
  const QString control = QStringLiteral("ID > %1").arg(idControl);
  return {{QStringLiteral("MV_ASIENTOS"), asientos, asientos},
          {QStringLiteral("MV_CALCULO_BIENES"), QStringLiteral("PERIODO = %1").arg(kAnio),
           QStringLiteral("NOT EXISTS (SELECT 1 FROM main.MV_CALCULO_BIENES m WHERE m.CODIGO = h.CODIGO "
                          "AND m.ID = h.ID AND m.PERIODO = h.PERIODO)")},
          {QStringLiteral("CONTROL_MV_CALCULO"), control, control}};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> tamanos;
  for (int i = 1; i < argc; ++i) tamanos << QString::fromLatin1(argv[i]).toInt();
  if (tamanos.isEmpty()) tamanos = {1000, 5000};
  // Message boxes answered by default, so a run never waits on one.
  medicion::CuadrosContados mensajes;
  try {
    for (int bienes : tamanos) {
      QTemporaryDir carpeta;
      if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
      qputenv("TEMP", carpeta.path().toUtf8());
      const QString archivo = carpeta.filePath(QStringLiteral("bienes.db"));
      const QString sinContabilizar = carpeta.filePath(QStringLiteral("sin-contabilizar.db"));
      const QString contabilizado = carpeta.filePath(QStringLiteral("contabilizado.db"));
      EsquemaEmbebido::CrearArchivo(archivo, false);
      Llenar(archivo, bienes);
      Abrir(archivo);

      // Generation alone: the sheets built into their file, against the plainest way
      // to read what they come from followed by one write of a new file of the same
      // bytes: each of its five source tables scanned once (NOT INDEXED), the assets
      // sorted once in the order of their sheets; none of the generation's own
      // statements (their joins, their sorts, the hidden-accounts check).
      const QStringList fuentes{
          QStringLiteral("SELECT * FROM MA_BIENES NOT INDEXED ORDER BY CUENTA_CONTABLE, CODIGO"),
          QStringLiteral("SELECT * FROM MV_CALCULO_BIENES NOT INDEXED"),
          QStringLiteral("SELECT * FROM MA_BIENES_NOVEDADES NOT INDEXED"),
          QStringLiteral("SELECT * FROM MV_EJERCICIOS NOT INDEXED"),
          QStringLiteral("SELECT * FROM MA_INDAJUSTE NOT INDEXED")};
      QStringList planes;
      for (const QString& sql : fuentes) planes << sql + QStringLiteral(" (plan: ") + medicion::Plan(sql) + QLatin1Char(')');
      const auto lecturas = [&] {
        for (const QString& sql : fuentes) medicion::CorrerC(sql);
      };
      QByteArray hoja;
      int planillas = 0;
      {
        PlanillaCalculo planilla;
        Generar(planilla);
        hoja = Leer(planilla.ArchivoPlanillas);
        planillas = planilla.CantidadPlanillas;
        Salida() << "    " << planillas << " planillas, " << hoja.size() / RegPlanilla::Largo
                 << " registros; huella del archivo generado: " << Huella(hoja) << Qt::endl;
      }
      // The generation creates its file anew each time: so does the limit.
      int copias = 0;
      medicion::LimiteEnPiezas piezas;
      piezas.Agregar(QStringLiteral("las cinco tablas de origen, barridas"), lecturas);
      piezas.Agregar(QStringLiteral("el archivo nuevo de los mismos bytes"), [&] {
        QFile f(carpeta.filePath(QStringLiteral("copia%1.TVM").arg(++copias)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(hoja) != hoja.size())
          throw std::runtime_error("copy not written");
      });
      medicion::Comparar(
          QStringLiteral("%1 bienes: generación de planillas (sola)").arg(bienes),
          [&] {
            PlanillaCalculo planilla;
            Generar(planilla);
            if (planilla.CantidadPlanillas != planillas) throw std::runtime_error("sheets missing");
          },
          QStringLiteral("un barrido en la API C de cada tabla de la que salen las planillas (") +
              planes.join(QStringLiteral("; ")) +
              QStringLiteral(") y la escritura de un archivo nuevo de los mismos bytes que el de las planillas, de una "
                             "vez, mismo disco"),
          // Held to its target from a register of a thousand assets; below that the
          // fixed cost of a run outweighs the reads, and the ratio is only told.
          piezas.Trabajo(), bienes >= 1000 ? 3.0 : 0);
      piezas.Informar();

      // Loading the pages: every sheet shown once, as the screen loads it, on a file
      // just generated and capped (each run on its own new file), against one read of
      // each page's records. The reads and writes the program asks of the system are
      // counted: a page takes one read, and a record is written only when it changed.
      {
        std::unique_ptr<PlanillaCalculo> planilla;
        QList<QPair<qint64, qint64>> paginas;  // each sheet's first byte and length
        const auto preparar = [&] {
          planilla = std::make_unique<PlanillaCalculo>();
          Generar(*planilla);
          planilla->VerificaDepreciaciones();
          if (!paginas.isEmpty()) return;
          const QByteArray bytes = Leer(planilla->ArchivoPlanillas);
          double actual = -1;
          for (qint64 r = 0; r * RegPlanilla::Largo < bytes.size(); ++r) {
            const RegPlanilla reg = RegPlanilla::DesdeBytes(bytes.mid(r * RegPlanilla::Largo, RegPlanilla::Largo));
            const double n = NumerosPlanilla::NumeroInicial(reg.Texto(RegPlanilla::NroPlanilla));
            if (n != actual) paginas.append({r * RegPlanilla::Largo, 0});
            paginas.last().second += RegPlanilla::Largo;
            actual = n;
          }
        };
        const medicion::Comparacion c = medicion::Medir(
            [&] {
              for (int n = 2; n <= planilla->CantidadPlanillas; ++n) planilla->Cargar_Pagina(QString::number(n));
              planilla->Cargar_Pagina(QStringLiteral("1"));
            },
            [&] {
              QFile f(planilla->ArchivoPlanillas);
              if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw std::runtime_error("sheet file not opened");
              long long largo = 0;
              for (const auto& [desde, bytes] : paginas) {
                f.seek(desde);
                largo += f.read(bytes).size();
              }
              if (largo == 0) throw std::runtime_error("nothing read");
            },
            3, preparar);
        const QString trabajo = QStringLiteral("%1 bienes: carga de las %2 páginas, una vez cada una").arg(bienes).arg(planillas);
        medicion::InformarComparacion(trabajo,
                                      QStringLiteral("una lectura de los registros de cada página (posición y largo "
                                                     "sabidos), un archivo abierto una vez"),
                                      c);
        // Once more, untimed: the reads and writes the loads ask of the system, and
        // the records they wrote against those whose bytes changed.
        preparar();
        const QByteArray antesCarga = Leer(planilla->ArchivoPlanillas);
        // Reading the counters is itself a few reads and counts in the next reading:
        // what it costs, taken once with nothing between, comes off the loads' count.
        const Io vacio = LeerIo();
        const long long propias = LeerIo().lecturas - vacio.lecturas;
        const Io antes = LeerIo();
        for (int n = 2; n <= planilla->CantidadPlanillas; ++n) planilla->Cargar_Pagina(QString::number(n));
        planilla->Cargar_Pagina(QStringLiteral("1"));
        const Io despues = LeerIo();
        const QByteArray cargado = Leer(planilla->ArchivoPlanillas);
        long cambiados = 0;
        for (qsizetype r = 0; r * RegPlanilla::Largo < cargado.size(); ++r)
          if (cargado.mid(r * RegPlanilla::Largo, RegPlanilla::Largo) != antesCarga.mid(r * RegPlanilla::Largo, RegPlanilla::Largo))
            ++cambiados;
        const double porPagina = double(despues.lecturas - antes.lecturas - propias) / std::max(1, planillas);
        Salida() << "    lecturas del sistema por página: " << QString::number(porPagina, 'f', 2)
                 << "  (objetivo <= 1: " << (porPagina <= 1.0 ? "cumple" : "NO CUMPLE") << ")  [" << trabajo << "]"
                 << Qt::endl;
        const long escritos = static_cast<long>((despues.escritos - antes.escritos) / RegPlanilla::Largo);
        Salida() << "    registros escritos: " << escritos << " en " << (despues.escrituras - antes.escrituras)
                 << " escrituras del sistema; registros que cambiaron: " << cambiados
                 << "  (objetivo: solo los que cambiaron: " << (escritos <= cambiados ? "cumple" : "NO CUMPLE")
                 << ")  [" << trabajo << "]" << Qt::endl;
        Salida() << "    huella del archivo cargado: " << Huella(cargado) << Qt::endl;
      }

      // Posting: each run starts from the file as it was before any posting. The rows
      // a first, unmeasured posting writes are kept in the file, under other names,
      // for the limit: a plain copy of the same rows into tables of their columns.
      long long idAsientos = 0, idControl = 0;
      {
        ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral(
            "SELECT (SELECT IFNULL(MAX(ID), 0) FROM MV_ASIENTOS), (SELECT IFNULL(MAX(ID), 0) FROM CONTROL_MV_CALCULO)"));
        idAsientos = rs.Fields()[0].Value().ToLong();
        idControl = rs.Fields()[1].Value().ToLong();
      }
      PlanillaCalculo planilla;
      Generar(planilla);
      Cerrar();
      QFile::copy(archivo, sinContabilizar);
      Abrir(archivo);
      Contabilizar(planilla, mensajes);
      Cerrar();
      Reponer(archivo, contabilizado);
      Reponer(sinContabilizar, archivo);
      Abrir(archivo);
      gDB().gCnn.GetEngine().Run(QStringLiteral("ATTACH DATABASE ? AS hecho"), {contabilizado});
      const QList<Escrita> tablas = Escritas(idAsientos, idControl);
      for (const Escrita& e : tablas) {
        Salida() << "    huella de las filas que la contabilización escribe en " << e.tabla << ": "
                 << medicion::HuellaDeTabla(QStringLiteral("hecho.") + e.tabla,
                                            QStringLiteral("WHERE ") + e.huella + QStringLiteral(" ORDER BY rowid"))
                 << Qt::endl;
        gDB().gCnn.GetEngine().Run(
            QStringLiteral("CREATE TABLE COPIA_%1 AS SELECT * FROM hecho.%1 h WHERE ").arg(e.tabla) + e.nuevas, {});
      }
      Salida() << "    huella de MV_CALCULO_BIENES entera tras la contabilización: "
               << medicion::HuellaDeTabla(QStringLiteral("hecho.MV_CALCULO_BIENES")) << Qt::endl;
      gDB().gCnn.GetEngine().Run(QStringLiteral("DETACH DATABASE hecho"), {});
      long nuevas = 0;
      for (const Escrita& e : tablas) {
        ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM COPIA_") + e.tabla);
        nuevas += rs.Fields()[0].Value().ToLong();
      }
      Cerrar();
      QFile::remove(sinContabilizar);
      QFile::copy(archivo, sinContabilizar);
      Abrir(archivo);

      // The posting cannot write before it has read the sheet file, nor know which of
      // its rows are new without the keys the table holds: the limit makes both reads
      // the plainest way, then the same writes.
      const QString guardadas = QStringLiteral("SELECT CODIGO, ID FROM MV_CALCULO_BIENES NOT INDEXED");
      medicion::LimiteEnPiezas piezasContabilizacion;
      piezasContabilizacion.Agregar(QStringLiteral("el archivo de las planillas, leído entero"), [&] {
        if (Leer(planilla.ArchivoPlanillas).isEmpty()) throw std::runtime_error("sheet file not read");
      });
      piezasContabilizacion.Agregar(QStringLiteral("las claves de MV_CALCULO_BIENES, barridas"),
                                    [&] { medicion::CorrerC(guardadas); });
      piezasContabilizacion.Agregar(QStringLiteral("la copia de las filas nuevas, confirmada"), [&] {
        medicion::CorrerC(QStringLiteral("BEGIN"));
        for (const Escrita& e : tablas)
          medicion::CorrerC(QStringLiteral("INSERT INTO %1 SELECT * FROM COPIA_%1 ORDER BY rowid").arg(e.tabla));
        medicion::CorrerC(QStringLiteral("COMMIT"));
      });
      medicion::Comparar(
          QStringLiteral("%1 bienes: contabilización de las planillas (%2 filas nuevas)").arg(bienes).arg(nuevas),
          [&] { Contabilizar(planilla, mensajes); },
          QStringLiteral("una lectura simple de los bytes del archivo de las planillas, un barrido en la API C de las "
                         "claves guardadas (") +
              guardadas + QStringLiteral("; plan: ") + medicion::Plan(guardadas) +
              QStringLiteral(") y una copia simple (INSERT ... SELECT en la API C) de las filas que la contabilización "
                             "agrega a las tablas reales MV_ASIENTOS, MV_CALCULO_BIENES (las de clave nueva, de todos "
                             "los ejercicios) y CONTROL_MV_CALCULO (sus índices y disparadores), en una transacción "
                             "confirmada, mismo archivo"),
          piezasContabilizacion.Trabajo(), 3.0, 3, [&] {
            Cerrar();
            Reponer(sinContabilizar, archivo);
            Abrir(archivo);
          });
      piezasContabilizacion.Informar();
      if (!mensajes.shown.isEmpty())
        medicion::Salida() << "  (" << mensajes.shown.size() << " mensajes; el último: " << mensajes.LastText() << ")"
                           << Qt::endl;
      mensajes.shown.clear();
      ResetGlobalContable();
      ResetGlobalDB();
    }
  } catch (const std::exception& e) {
    medicion::Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
