#pragma once
// The journal the builder benchmarks run over: a fresh embedded file holding the
// demo company, its journal replaced by a generated year of the given size, then
// shaped by the benchmark, all in one transaction.
#include "platform/ado/SqliteDialect.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

}  // namespace medicion
