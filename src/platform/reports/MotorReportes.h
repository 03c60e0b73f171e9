#pragma once
// The report runner (MotorReportes). The suite's report engine is another program:
// ImprimirReporte starts it, without waiting, with the report and its parameters.
//
// Which program: the one given to SetPrograma, else the environment variable
// VELMAR_REPORT_RUNNER. With neither, ImprimirReporte shows kMensajeSinPrograma and
// runs nothing.
//
// What it receives (arguments, never through a shell), in this order:
//   --reporte=<name>            always
//   --ruta=<program folder>     when RutaAplicacion is set
//   --orden=<field>             one per non-empty entry of the sort list
//   --seleccion=<formula>       always (may be empty)
//   --conexion=<text>           always: the connection text WITHOUT its password
//                               items (PWD=, Password=)
//   --formula1=<text> ... --formula5=<text>   each formula that is not empty
//   --texto1=<text> ... --texto3=<text>       each text that is not empty
//   --opcion=<n>                the output option (1 screen, 2 printer)
//   --accion-posterior=<n>      when an action after printing was set
// and in its environment:
//   VELMAR_REPORT_CONNECTION    the whole connection text, password included
//   VELMAR_REPORT_PWD           the password alone (only when the text had one)
// A command line is readable by every user of the machine (ps, /proc/*/cmdline), the
// environment only by its owner; so the password travels in the environment. A runner
// that can only take it on its command line is allowed to with
// SetClaveEnLineaDeComandos(true) or VELMAR_REPORT_PWD_ON_COMMAND_LINE=1, and then
// --conexion= carries the whole text.
#include <QString>
#include <QStringList>

namespace MotorReportes {

// Shown when no report program is configured.
inline const QString kMensajeSinPrograma = QStringLiteral(
    "No hay un programa de reportes configurado. Indique su ruta en la variable de "
    "entorno VELMAR_REPORT_RUNNER.");
// Title of the runner's message boxes.
inline const QString kTituloAviso = QStringLiteral("Aviso al Operador");
// Raised (VbError 53) when the configured program cannot be started; %1 is its path.
inline const QString kMensajeNoInicia =
    QStringLiteral("No se pudo iniciar el programa de reportes: %1");

// Output options of Opcion / ElegirOpcion.
constexpr int kOpcionNinguna = 0;    // the user declined: ImprimirReporte does nothing
constexpr int kOpcionPantalla = 1;   // preview on screen (the default)
constexpr int kOpcionImpresora = 2;

void SetRutaAplicacion(const QString& ruta);
QString RutaAplicacion();

// The report program; empty: VELMAR_REPORT_RUNNER decides.
void SetPrograma(const QString& ruta);
// The program in use (SetPrograma, else VELMAR_REPORT_RUNNER), or empty.
QString Programa();
void SetClaveEnLineaDeComandos(bool permitir);

void SetOpcion(int opcion);
int Opcion();
// Asks the user where the report goes: Yes screen (1), No printer (2), Cancel none (0).
int ElegirOpcion();

void SetAccionPosterior(int accion);
int AccionPosterior();

// Starts the report program for the report. A Opcion of 0 runs nothing. Raises
// VbError 53 (kMensajeNoInicia) when the configured program does not start.
void ImprimirReporte(const QString& reporte, const QStringList& orden, const QString& seleccion,
                     const QString& conexion, const QString& formula1 = QString(),
                     const QString& formula2 = QString(), const QString& formula3 = QString(),
                     const QString& formula4 = QString(), const QString& formula5 = QString(),
                     const QString& texto1 = QString(), const QString& texto2 = QString(),
                     const QString& texto3 = QString());

// The connection text without its password items, and the password alone ("" when
// none). Items are "key=value" joined by ";"; a value may be wrapped in {} or "".
QString SinClave(const QString& conexion);
QString Clave(const QString& conexion);

// The argument list ImprimirReporte hands the program (for tests and logs).
QStringList Argumentos(const QString& reporte, const QStringList& orden, const QString& seleccion,
                       const QString& conexion, const QStringList& formulas,
                       const QStringList& textos);

}  // namespace MotorReportes
