// velmar_bench_generar_planillas [bienes...]
//
// How long the fixed-asset calculation sheets take to build on a register of the
// given numbers of assets (1 000 and 5 000 unless told): a third of them with an
// improvement, five fiscal years (2021 to 2025, the earlier ones with their
// calculation stored for half the assets), and a monthly index. Measures the
// generation with every sheet loaded twice against a plain read of the rows the
// sheets come from, and the posting of those sheets (each run on the file as it was
// before any posting) against a plain copy of the rows it writes; each side three
// times by turns, with the medians of CPU and wall time, the peak memory and
// "ratio: X".
#include "ApiC.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ui/Mensajes.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

using medicion::Salida;

namespace {

constexpr int kPrimerAnio = 2021;
constexpr int kAnio = 2025;

void Ejecutar(QSqlQuery& q, const QVariantList& valores) {
  for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
  if (!q.exec()) throw std::runtime_error((q.lastQuery() + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

void Llenar(const QString& archivo, int bienes) {
  const QString nombre = QStringLiteral("bench-bienes");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(archivo);
    if (!db.open()) throw std::runtime_error("no database");
    SqliteDialect::Install(db);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', ?)"));
    Ejecutar(q, {QString::number(kAnio)});
    q.prepare(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\", CERRADO) "
                             "VALUES (?, ?, ?, ?)"));
    for (int y = kPrimerAnio; y <= kAnio; ++y)
      Ejecutar(q, {y, QStringLiteral("%1-01-01").arg(y), QStringLiteral("%1-12-31").arg(y), y < kAnio ? 1 : 0});
    q.prepare(QStringLiteral("INSERT INTO MA_INDAJUSTE (MES, [AÑO], INDICE1) VALUES (?, ?, ?)"));
    for (int y = kPrimerAnio; y <= kAnio; ++y)
      for (int m = 1; m <= 12; ++m) Ejecutar(q, {m, y, 100 + 3 * (12 * (y - kPrimerAnio) + m - 1)});
    const QStringList cuentas{QStringLiteral("12010101001"), QStringLiteral("12010201001")};
    q.prepare(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, BIENES, AJUSTE, INDICE) VALUES (?, 'Bienes', 1, 1, '1')"));
    for (const QString& c : cuentas) Ejecutar(q, {c});
    q.prepare(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) "
                             "VALUES ('  AS', 'Asiento', 'CONTABLE', 'A', 99)"));
    Ejecutar(q, {});

    QSqlQuery bien(db), novedad(db), guardada(db);
    bien.prepare(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                                "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                                "Valor_Recupero) VALUES (?, 'Bien', ?, '52040101001', '12010101901', ?, ?, ?, ?, ?, 5, ?)"));
    novedad.prepare(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, Porcentaje, COSTO, FECHA, PERIODO) "
                                   "VALUES (?, 1, 20, 5000, ?, ?)"));
    guardada.prepare(QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, FECHA_CIERRE, "
                                    "PERIODO_DE_CALCULO, COSTO, COEFICIENTE, CA_VC, Valor_Recupero, PORCENTAJE_DEP, "
                                    "DEP_EJERCICIO, DEP_ACUMULADA, DEP_AJUSTADA, DIF_DEP_AJUSTADA, IDCONTROL) "
                                    "VALUES (?, 0, ?, ?, ?, '12  ', ?, 1, ?, 0, 20, ?, ?, 0, 0, ?)"));
    for (int codigo = 1; codigo <= bienes; ++codigo) {
      const int anioCompra = kPrimerAnio + codigo % 5;
      const QString cuenta = cuentas[codigo % 2];
      const int costo = 10000 + codigo;
      Ejecutar(bien, {codigo, cuenta, QStringLiteral("%1-%2-15").arg(anioCompra).arg(1 + codigo % 12, 2, 10, QLatin1Char('0')),
                      20, anioCompra, costo, costo, costo / 10});
      if (codigo % 3 == 0) Ejecutar(novedad, {codigo, QStringLiteral("%1-06-01").arg(std::min(anioCompra + 1, kAnio)),
                                              std::min(anioCompra + 1, kAnio)});
      // Half the assets have their earlier years stored.
      if (codigo % 2 == 0)
        for (int y = anioCompra; y < kAnio; ++y) {
          const double acumulada = 0.18 * costo * (y - anioCompra + 1);
          Ejecutar(guardada, {codigo, cuenta, y, QStringLiteral("%1-12-31").arg(y), costo, costo, 0.18 * costo,
                              acumulada, y});
        }
    }
    db.commit();
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre);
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

// The tables a posting writes, and what picks out the rows it wrote (given the
// largest identities before it).
QList<QPair<QString, QString>> Escritas(long long idAsientos, long long idControl) {
  return {{QStringLiteral("MV_ASIENTOS"), QStringLiteral("ID > %1").arg(idAsientos)},
          {QStringLiteral("MV_CALCULO_BIENES"), QStringLiteral("PERIODO = %1").arg(kAnio)},
          {QStringLiteral("CONTROL_MV_CALCULO"), QStringLiteral("ID > %1").arg(idControl)}};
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

      // Generation: the sheets built and every page loaded twice, against a plain
      // read of the rows they come from.
      int planillas = 0;
      medicion::Comparar(
          QStringLiteral("%1 bienes: generación de planillas, topes y segunda carga").arg(bienes),
          [&] {
            PlanillaCalculo planilla;
            Generar(planilla);
            planilla.VerificaDepreciaciones();
            for (int n = 2; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
            planilla.Cargar_Pagina(QStringLiteral("1"));
            planillas = planilla.CantidadPlanillas;
          },
          QStringLiteral("una lectura simple en la API C de las filas de las que salen (bienes, mejoras y cálculos "
                         "guardados, unidos por código), mismo archivo"),
          [&] {
            medicion::CorrerC(QStringLiteral(
                "SELECT b.*, n.*, c.* FROM MA_BIENES b LEFT JOIN MA_BIENES_NOVEDADES n ON n.CODIGO = b.CODIGO "
                "LEFT JOIN MV_CALCULO_BIENES c ON c.CODIGO = b.CODIGO ORDER BY b.CODIGO, c.PERIODO"));
          },
          5.0);
      Salida() << "    " << planillas << " planillas" << Qt::endl;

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
      const QList<QPair<QString, QString>> tablas = Escritas(idAsientos, idControl);
      for (const auto& [tabla, donde] : tablas)
        gDB().gCnn.GetEngine().Run(
            QStringLiteral("CREATE TABLE COPIA_%1 AS SELECT * FROM hecho.%1 WHERE ").arg(tabla) + donde, {});
      gDB().gCnn.GetEngine().Run(QStringLiteral("DETACH DATABASE hecho"), {});
      long escritas = 0;
      for (const auto& [tabla, donde] : tablas) {
        Q_UNUSED(donde);
        ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM COPIA_") + tabla);
        escritas += rs.Fields()[0].Value().ToLong();
      }
      Cerrar();
      QFile::remove(sinContabilizar);
      QFile::copy(archivo, sinContabilizar);
      Abrir(archivo);

      medicion::Comparar(
          QStringLiteral("%1 bienes: contabilización de las planillas (%2 filas escritas)").arg(bienes).arg(escritas),
          [&] { Contabilizar(planilla, mensajes); },
          QStringLiteral("una copia simple (INSERT ... SELECT en la API C) de las mismas filas a tablas de las "
                         "columnas de MV_ASIENTOS, MV_CALCULO_BIENES y CONTROL_MV_CALCULO, mismo archivo"),
          [&] {
            for (const auto& [tabla, donde] : tablas) {
              Q_UNUSED(donde);
              medicion::CorrerC(QStringLiteral("CREATE TEMP TABLE DESTINO_%1 AS SELECT * FROM %1 WHERE 0").arg(tabla));
              medicion::CorrerC(QStringLiteral("INSERT INTO DESTINO_%1 SELECT * FROM COPIA_%1").arg(tabla));
              medicion::CorrerC(QStringLiteral("DROP TABLE DESTINO_%1").arg(tabla));
            }
          },
          5.0, 3, [&] {
            Cerrar();
            Reponer(sinContabilizar, archivo);
            Abrir(archivo);
          });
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
