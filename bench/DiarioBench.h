#pragma once
// The journal the builder benchmarks run over: a fresh embedded file holding the
// demo company, its journal replaced by a generated year of the given size, then
// shaped by the benchmark, all in one transaction.
#include "ApiC.h"
#include "Medicion.h"
#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/Mensajes.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

namespace medicion {

// Runs a statement or throws with its text.
using Ejecutar = std::function<void(const QString& sql)>;

inline void PrepararDiario(const QString& archivo, int lineas,
                           const std::function<void(QSqlQuery& q, const Ejecutar& ejecutar)>& ajustar) {
  QFile::remove(archivo);
  EsquemaEmbebido::CrearArchivo(archivo, true);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparar"));
    db.setDatabaseName(archivo);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    SqliteDialect::Install(db);
    db.transaction();
    QSqlQuery q(db);
    const Ejecutar ejecutar = [&](const QString& sql) {
      if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + QStringLiteral(": ") + sql).toStdString());
    };
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    GeneradorDiario::Generar(db, lineas, DemoEmpresa::kAnio, 12345u);
    ajustar(q, ejecutar);
    db.commit();
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("preparar"));
}

// The rows a builder writes to its work table, kept (untimed) after its first run,
// for the limit that writes the same rows: `Guardar` in the step before every run
// keeps them once the table holds them, `Escribir` copies them back in one
// INSERT ... SELECT (the table's columns, indexes and checks), and `huella` is their
// digest, to tell a change that alters them. The table is emptied when this is made:
// on a kept file (VELMAR_BENCH_REUSAR) it still holds what the last limit of an
// earlier run copied or wrote there (another user's rows), which the first `Guardar`
// would otherwise keep and digest as the program's.
struct SalidaGuardada {
  QString tabla;
  bool guardada = false;
  QString huella;
  explicit SalidaGuardada(QString t) : tabla(std::move(t)) { CorrerC(QStringLiteral("DELETE FROM %1").arg(tabla)); }
  void Guardar() {
    if (guardada || CorrerC(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tabla)) == 0) return;
    CorrerC(QStringLiteral("DROP TABLE IF EXISTS temp.SALIDA_GUARDADA"));
    CorrerC(QStringLiteral("CREATE TEMP TABLE SALIDA_GUARDADA AS SELECT * FROM %1 ORDER BY rowid").arg(tabla));
    huella = HuellaDeTabla(QStringLiteral("temp.SALIDA_GUARDADA"));
    guardada = true;
  }
  long Escribir() const {
    return CorrerC(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.SALIDA_GUARDADA ORDER BY rowid").arg(tabla));
  }
};

// The frame of a builder benchmark: the sizes come as the first argument (a list
// separated by commas, `porDefecto` without one) and the folder as the second.
// Error boxes are counted rather than shown, since one would stop the run. For each
// size the journal is prepared (a kept file, VELMAR_BENCH_REUSAR, skips that), the
// company opened, `medir` run, and the program's state reset after it.
inline int CorrerPorTamanos(int argc, char** argv, const QString& porDefecto, const QString& nombre,
                            const std::function<void(const QString& archivo, int lineas)>& preparar,
                            const std::function<void(int lineas)>& medir) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QList<int> tamanos;
  for (const QString& t : (args.size() > 1 ? args[1] : porDefecto).split(QLatin1Char(','))) tamanos << t.toInt();
  QTemporaryDir temporal;
  const QString carpeta = args.size() > 2 ? args[2] : temporal.path();
  medicion::CuadrosContados mensajes;
  DB_Dll::TerminarPrograma = [] {};
  try {
    for (int lineas : tamanos) {
      const QString archivo = QDir(carpeta).filePath(QStringLiteral("bench-%1-%2.db").arg(nombre).arg(lineas));
      Salida() << "--- " << lineas << " líneas" << Qt::endl;
      QElapsedTimer reloj;
      reloj.start();
      if (!qEnvironmentVariableIsSet("VELMAR_BENCH_REUSAR") || !QFile::exists(archivo)) preparar(archivo, lineas);
      Informar(QStringLiteral("Diario preparado"), reloj.elapsed());
      gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
      if (!gDB().gOpenFlag) throw std::runtime_error("no se pudo abrir la base");
      medir(lineas);
      Salida() << "    cuadros de error: " << mensajes.shown.size() << Qt::endl;
      ResetGlobalContable();
      ResetGlobalDB();
      if (!qEnvironmentVariableIsSet("VELMAR_BENCH_REUSAR")) QFile::remove(archivo);
    }
  } catch (const std::exception& e) {
    Salida() << "Error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace medicion
