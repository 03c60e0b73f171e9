// velmar_bench_generar_planillas [bienes...]
//
// How long the fixed-asset calculation sheets take to build on a register of the
// given numbers of assets (1 000 and 5 000 unless told): a third of them with an
// improvement, five fiscal years (2021 to 2025, the earlier ones with their
// calculation stored for half the assets), and a monthly index. Prints the time of
// the generation with every sheet loaded, then of the limits and the second load,
// then of the first posting of those sheets (rows stored, entries, control rows).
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
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

using medicion::Informar;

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
      EsquemaEmbebido::CrearArchivo(archivo, false);
      Llenar(archivo, bienes);
      gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
      if (!gDB().gOpenFlag) throw std::runtime_error("no connection");
      KTStuffContable::gPeriodo = QString::number(kAnio);

      PlanillaCalculo planilla;
      CajasGeneracion cajas{QString(), QString(), QStringLiteral("12")};
      QElapsedTimer reloj;
      reloj.start();
      GeneracionPlanillas::GeneraPlanillas(planilla, QStringLiteral("1"), QStringLiteral("9"), cajas);
      const qint64 generacion = reloj.elapsed();
      Informar(QStringLiteral("%1 bienes: generación y primera carga").arg(bienes), generacion,
               planilla.CantidadPlanillas);
      reloj.restart();
      planilla.VerificaDepreciaciones();
      for (int n = 2; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
      planilla.Cargar_Pagina(QStringLiteral("1"));
      const qint64 topes = reloj.elapsed();
      Informar(QStringLiteral("%1 bienes: topes y segunda carga").arg(bienes), topes, planilla.CantidadPlanillas);
      reloj.restart();
      Lbc_Asiento asiento;
      CajasAsiento parametros{QStringLiteral("12010301001"), QStringLiteral("AS"), QStringLiteral("0001"),
                              QStringLiteral("00000100"), QStringLiteral("A"), QStringLiteral("31/12/%1").arg(kAnio)};
      if (!ContabilizacionPlanilla::GeneraAsientos(planilla.ArchivoPlanillas, parametros, asiento))
        throw std::runtime_error(("the posting failed: " + mensajes.LastText()).toStdString());
      const qint64 contabilizacion = reloj.elapsed();
      Informar(QStringLiteral("%1 bienes: primera contabilización").arg(bienes), contabilizacion,
               planilla.CantidadPlanillas);
      Informar(QStringLiteral("%1 bienes: total").arg(bienes), generacion + topes + contabilizacion);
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
