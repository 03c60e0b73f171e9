// The program's surroundings: its folder and name, its end, the lookups installed by the program.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
int CodigoFin() { return gCodigoFin; }

void TerminarPrograma(int codigo) {
  gProgramaTerminado = true;
  gCodigoFin = codigo;
  if (gManejadorFin) {
    gManejadorFin(codigo);
    return;
  }
  // Never std::exit: the static objects would then be destroyed after Qt's database
  // drivers, with the connection still open. Every event loop returns instead, and
  // main closes the connection before Qt goes.
  QCoreApplication::exit(codigo);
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
