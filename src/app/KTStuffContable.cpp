/*
 * Holds the program-wide values and the module's internal settings and hooks, and puts them back
 * to their start values on two levels. ReiniciarEstado clears what a session fills in, plus the
 * end-of-program mark. The function registered with EstadoPrograma calls it and then also drops
 * the command line, the program folder and name, and the installed hooks. A value added here needs
 * its reset in one of the two.
 */
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"


namespace KTStuffContable {

// --- Program-wide values ----------------------------------------------------------------
QString gSeccionIni;
bool gBarrasPlanas = false;
QString gParametroAdicional;
QString gMenu;
QString gCaja;
QString gUsuarioSesion;
QString gCadenaDSN;
QString gPeriodo;
QString gUNegocio;
bool gConfidencialidad = false;
bool gSoloMayusculas = false;
// Each level's gDigitos value is its own width and its gLongitud value the code length down to
// that level: widths 1, 1, 2 give lengths 1, 2, 4.
std::int16_t gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0,
             gDigitosCuenta = 0, gDigitosSubCuenta = 0, gDigitosTotal = 0;
std::int16_t gLongitudCapitulo = 0, gLongitudSubCapitulo = 0, gLongitudRubro = 0,
             gLongitudSubRubro = 0, gLongitudCuenta = 0, gLongitudSubCuenta = 0, gLongitudTotal = 0;
QString gTablaConfiguracion;
QString gCuentaConsultada;
QList<CampoValor> gCamposInsert;
bool gCancelarProceso = false;
QString gVersion;
QString gCadenaConexion;
QString gFechaElegida;
std::int16_t gEstiloSkin = 0;
QString gSeccionUsuario;
std::int16_t gTalonario = 0;

namespace interno {
QString gLineaComandos;
bool gLineaFijada = false;
QString gCarpetaPrograma;
QString gNombrePrograma;
std::function<void(int)> gManejadorFin;
bool gProgramaTerminado = false;
int gCodigoFin = 0;
BuscadorConsultas gBuscador;
PreparadorConsultas gPreparador;

// A text ending in either slash comes back as it is; an empty one becomes "/".
QString ConBarraFinal(QString carpeta) {
  if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
    carpeta += QLatin1Char('/');
  return carpeta;
}

bool EsLetraODigito(QChar c) { return c.isLetterOrNumber(); }

// An exception of any type from paso stops here and is passed to ErrorIgnorado under the name
// donde, so the caller goes on with its next step.
void Callado(const char* donde, const std::function<void()>& paso) {
  try {
    paso();
  } catch (...) {
    ErrorIgnorado(donde);
  }
}
}  // namespace interno

using namespace interno;

void ReiniciarEstado() {
  gSeccionIni.clear();
  gBarrasPlanas = false;
  gParametroAdicional.clear();
  gMenu.clear();
  gCaja.clear();
  gUsuarioSesion.clear();
  gCadenaDSN.clear();
  gPeriodo.clear();
  gUNegocio.clear();
  gConfidencialidad = false;
  gSoloMayusculas = false;
  gDigitosCapitulo = gDigitosSubCapitulo = gDigitosRubro = gDigitosSubRubro = gDigitosCuenta =
      gDigitosSubCuenta = gDigitosTotal = 0;
  gLongitudCapitulo = gLongitudSubCapitulo = gLongitudRubro = gLongitudSubRubro = gLongitudCuenta =
      gLongitudSubCuenta = gLongitudTotal = 0;
  // Blank makes the next Cfg call fall back to TA_CONFIGURACION.
  gTablaConfiguracion.clear();
  gCuentaConsultada.clear();
  gCamposInsert.clear();
  gCancelarProceso = false;
  gVersion.clear();
  gCadenaConexion.clear();
  gFechaElegida.clear();
  gEstiloSkin = 0;
  gSeccionUsuario.clear();
  gTalonario = 0;
  // Left true, it would make EnSesion answer ConsolaSinSesion even after a session had opened.
  gProgramaTerminado = false;
  gCodigoFin = 0;
}

namespace {
// The hooks and settings a program sets once at start go back with the state.
const bool gEstadoUnido = EstadoPrograma::Unir([] {
  ReiniciarEstado();
  gLineaComandos.clear();
  gLineaFijada = false;
  gCarpetaPrograma.clear();
  gNombrePrograma.clear();
  gManejadorFin = nullptr;
  gBuscador = nullptr;
  gPreparador = nullptr;
});
}  // namespace

}  // namespace KTStuffContable
