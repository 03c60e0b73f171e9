// The program's surroundings: its folder and name, its end, the lookups installed by the program.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace KTStuffContable {

using namespace interno;

// --- Surroundings -------------------------------------------------------------------------------
QString UnirArgumentos(const QStringList& argumentos) { return argumentos.join(QLatin1Char(' ')); }

QString LineaDeComandos() {
  if (gLineaFijada) return gLineaComandos;
  if (!QCoreApplication::instance()) return QString();
  return UnirArgumentos(QCoreApplication::arguments().mid(1));
}

void SetLineaDeComandos(const QString& linea) {
  gLineaComandos = linea;
  gLineaFijada = true;
}

QString CarpetaPrograma() {
  if (!gCarpetaPrograma.isEmpty()) return gCarpetaPrograma;
  if (!QCoreApplication::instance()) return ConBarraFinal(QDir::currentPath());
  return ConBarraFinal(QCoreApplication::applicationDirPath());
}

void SetCarpetaPrograma(const QString& carpeta) {
  gCarpetaPrograma = carpeta.isEmpty() ? QString() : ConBarraFinal(carpeta);
}

QString NombrePrograma() {
  if (!gNombrePrograma.isEmpty()) return gNombrePrograma;
  if (!QCoreApplication::instance()) return QString();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetNombrePrograma(const QString& nombre) { gNombrePrograma = nombre; }

void SetManejadorFin(std::function<void(int)> manejador) { gManejadorFin = std::move(manejador); }

bool ProgramaTerminado() { return gProgramaTerminado; }

void TerminarPrograma(int codigo) {
  gProgramaTerminado = true;
  if (gManejadorFin) {
    gManejadorFin(codigo);
    return;
  }
  std::exit(codigo);
}

void SetBuscadorConsultas(BuscadorConsultas buscador) { gBuscador = std::move(buscador); }
void SetPreparadorConsultas(PreparadorConsultas preparador) { gPreparador = std::move(preparador); }

QString OcultarClaves(const QString& texto) {
  return RegistroErrores::OcultarClaves(texto, gDB().gUserPassWord);
}

void EnlazarCapaDatos() {
  DB_Dll::CarpetaPrograma = [] { return CarpetaPrograma(); };
  DB_Dll::NombrePrograma = [] { return NombrePrograma(); };
  DB_Dll::TerminarPrograma = [] { TerminarPrograma(0); };
  DB_Dll::Confidencialidad = [] { return gConfidencialidad; };
}

}  // namespace KTStuffContable
