#pragma once
// The company file the benchmarks run on: a new embedded database in a temporary
// folder, gDB() connected to it as the program connects, and a generated journal.
#include "data/DB_Dll.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QDate>
#include <QTemporaryDir>
#include <stdexcept>

namespace medicion {

// Builds `nombre` in the folder (also the program's TEMP), opens gDB() on it and
// writes a journal of `lineas` lines in the year; returns the lines written.
inline int AbrirEmpresaConDiario(const QTemporaryDir& carpeta, const QString& nombre, int lineas, int anio,
                                 unsigned semilla) {
  if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
  qputenv("TEMP", carpeta.path().toUtf8());
  const QString archivo = carpeta.filePath(nombre);
  EsquemaEmbebido::CrearArchivo(archivo, false);
  gDB().OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo, true, false);
  if (!gDB().gOpenFlag) throw std::runtime_error("no connection");
  // A company keeps its fiscal year on record.
  gDB().gCnn.Execute(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha Desde], [fecha hasta]) "
                                    "VALUES (?, ?, ?, ?)"),
                     {Variant(anio), Variant(QStringLiteral("Ejercicio %1").arg(anio)), Variant(QDate(anio, 1, 1)),
                      Variant(QDate(anio, 12, 31))});
  return GeneradorDiario::Generar(gDB().gCnn, lineas, anio, semilla);
}

}  // namespace medicion
