#pragma once
// What the work-table benchmarks share: the sizes asked for, a company file made
// afresh for a size, and the connection the program runs on.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <stdexcept>

#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ui/Mensajes.h"
#include "schema/EsquemaEmbebido.h"

namespace basebench {

// What a benchmark's arguments ask for ([lineas,lineas,...] [carpeta]: 100,000 and
// 1,000,000 lines in a temporary folder unless given), with the message boxes
// scripted for the whole run: an error box would stop it, so they are counted.
struct Argumentos {
  QList<int> tamanos;
  QString carpeta;
  QTemporaryDir temporal;
  ScriptedMessageService mensajes;

  explicit Argumentos(const QStringList& args) {
    for (const QString& t : (args.size() > 1 ? args[1] : QStringLiteral("100000,1000000")).split(QLatin1Char(',')))
      tamanos << t.toInt();
    carpeta = args.size() > 2 ? args[2] : temporal.path();
    SetMessageService(&mensajes);
    DB_Dll::TerminarPrograma = [] {};
  }
  ~Argumentos() { SetMessageService(nullptr); }
  Argumentos(const Argumentos&) = delete;
  Argumentos& operator=(const Argumentos&) = delete;
};

inline long Escalar(ado::Connection& cn, const QString& sql) {
  ado::Recordset rs = cn.Execute(sql);
  return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
}

// A new company file (schema and demo company) open on a connection of its own,
// with the embedded dialect, inside one transaction that Terminar commits.
class Preparacion {
 public:
  explicit Preparacion(const QString& archivo) {
    QFile::remove(archivo);
    EsquemaEmbebido::CrearArchivo(archivo, true);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparar"));
    db_.setDatabaseName(archivo);
    if (!db_.open()) throw std::runtime_error(db_.lastError().text().toStdString());
    SqliteDialect::Install(db_);
    db_.transaction();
  }
  ~Preparacion() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("preparar"));
  }
  Preparacion(const Preparacion&) = delete;
  Preparacion& operator=(const Preparacion&) = delete;

  QSqlDatabase& Db() { return db_; }
  void Ejecutar(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + QStringLiteral(": ") + sql).toStdString());
  }
  void Terminar() { db_.commit(); }

 private:
  QSqlDatabase db_;
};

// The program's connection on the file, through the embedded engine.
inline void Abrir(const QString& archivo) {
  gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
  if (!gDB().gOpenFlag) throw std::runtime_error("no se pudo abrir la base");
}

// For each size: the file `prefijo`-<size>.db made by `preparar` (a kept file,
// VELMAR_BENCH_REUSAR, skips it), the program's connection opened on it, `medir`
// (false stops the sizes), the count of error boxes, and the file removed unless
// kept. 1 after an error, else 0.
inline int PorTamanio(const Argumentos& a, const QString& prefijo,
                      const std::function<void(const QString& archivo, int lineas)>& preparar,
                      const std::function<bool(int lineas)>& medir) {
  QTextStream salida(stdout);
  try {
    for (int lineas : a.tamanos) {
      const QString archivo = QDir(a.carpeta).filePath(QStringLiteral("%1-%2.db").arg(prefijo).arg(lineas));
      salida << "--- " << lineas << " líneas" << Qt::endl;
      QElapsedTimer reloj;
      reloj.start();
      if (!qEnvironmentVariableIsSet("VELMAR_BENCH_REUSAR") || !QFile::exists(archivo)) preparar(archivo, lineas);
      salida << QStringLiteral("Diario preparado").leftJustified(44, QLatin1Char('.'))
             << QString::number(reloj.elapsed()).rightJustified(8) << " ms" << Qt::endl;
      Abrir(archivo);
      const bool seguir = medir(lineas);
      salida << "    cuadros de error: " << a.mensajes.shown.size() << Qt::endl;
      ResetGlobalContable();
      ResetGlobalDB();
      if (!qEnvironmentVariableIsSet("VELMAR_BENCH_REUSAR")) QFile::remove(archivo);
      if (!seguir) break;
    }
  } catch (const std::exception& e) {
    salida << "Error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace basebench
