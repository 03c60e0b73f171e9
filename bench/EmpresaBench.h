#pragma once
// The company file the benchmarks run on: a new embedded database in a temporary
// folder, gDB() connected to it as the program connects, and a generated journal.
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/util/ArchivosIni.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <memory>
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

// The demo company made in the folder (also the program's TEMP and its settings'
// folder) as the program makes it on first run, and the command line its screens open
// their session with: the demo user on that file. Nothing is connected yet.
inline void PrepararEmpresaDemo(const QTemporaryDir& carpeta) {
  if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
  qputenv("TEMP", carpeta.path().toUtf8());
  ado::SetEmbeddedFolder(carpeta.path());
  EsquemaEmbebido::Registrar();
  KTStuffContable::SetCarpetaPrograma(carpeta.path() + QLatin1Char('/'));
  KTStuffContable::SetNombrePrograma(QStringLiteral("velmar"));
  KTStuffContable::SetManejadorFin([](int) {});
  ArchivosIni::SetCarpetas({carpeta.path() + QLatin1Char('/')});
  EsquemaEmbebido::CrearArchivo(carpeta.filePath(QStringLiteral("VELMAR.db")), true);
  KTStuffContable::SetLineaDeComandos(QStringLiteral("@DbName=VELMAR;@Usuario=") +
                                      QString::fromLatin1(DemoEmpresa::kUsuario) + QLatin1Char(';'));
}

// The demo company made in the folder and the projection screen opened on it, shown,
// as a user opens it: its load opens the session.
inline std::unique_ptr<frm_VelmarP> PantallaProyeccionDemo(const QTemporaryDir& carpeta) {
  PrepararEmpresaDemo(carpeta);
  auto pantalla = std::make_unique<frm_VelmarP>();
  if (!gDB().gOpenFlag) throw std::runtime_error("no connection");
  pantalla->show();
  QCoreApplication::processEvents();
  return pantalla;
}

}  // namespace medicion
