#pragma once
// The program's start-up module: the start-up routine that every top-level screen
// runs first, the program-wide values it and the configuration load set (read by
// every other subsystem), the configuration reader, the access log, the statement
// batches, the launchers, the account lookups and the date patterns. The per-screen
// set-up and skin are the screens' side (app/pantallas/KTStuffContablePantallas.h).
//
// The shared data-access objects gDB and gDBConsulta live with the data layer
// (data/DB_Dll.h); gContable and gConsulta with their own subsystems.
#include "app/LBM_Common.h"
#include "platform/util/Variant.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace ado {
class Recordset;
}

namespace KTStuffContable {

// --- Program-wide values (text starts empty, flags false, numbers 0) --------------
extern QString gSeccionIni;          // "COMPUTER|USER" section of KT000p.INI
extern bool gBarrasPlanas;           // toolbars drawn flat
extern QString gParametroAdicional;  // "@ParametroAdicional" of the command line
extern QString gMenu;                // "@Menu"
extern QString gCaja;                // "@Caja"
extern QString gUsuarioSesion;       // the logged-in user
extern QString gCadenaDSN;           // ODBC-style connection text for the report runner
extern QString gPeriodo;             // active fiscal year, as the configuration holds it
extern QString gUNegocio;            // business unit, 4 characters right-aligned
extern bool gConfidencialidad;       // row confidentiality on
extern bool gSoloMayusculas;         // typed letters turned to upper case
extern std::int16_t gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro,
    gDigitosCuenta, gDigitosSubCuenta, gDigitosTotal;
extern std::int16_t gLongitudCapitulo, gLongitudSubCapitulo, gLongitudRubro, gLongitudSubRubro,
    gLongitudCuenta, gLongitudSubCuenta, gLongitudTotal;
extern QString gTablaConfiguracion;  // table Cfg reads; blank means TA_CONFIGURACION
extern QString gCuentaConsultada;    // receives the account of the last account lookup
// One pending column of an INSERT: its name and the value that will be bound to it.
struct CampoValor {
  QString Campo;
  Variant Valor;
};
extern QList<CampoValor> gCamposInsert;  // the pairs AgregarCampoValor fills
extern bool gCancelarProceso;        // stop request for a long tree build
extern QString gVersion;
extern QString gCadenaConexion;
extern QString gFechaElegida;
extern std::int16_t gEstiloSkin;
extern QString gSeccionUsuario;      // never assigned: always empty
extern std::int16_t gTalonario;      // receipt book of the voucher data last fetched

// Back to the values above at program start (tests run the start-up many times).
void ReiniciarEstado();

// --- Program surroundings ------------------------------------------------------------
// The command line that IniciarSesion() reads: the program's arguments joined by
// blanks unless set (a screen, a test or main may set it).
QString LineaDeComandos();
void SetLineaDeComandos(const QString& linea);
// Joins arguments (without the program itself) into one command-line text.
QString UnirArgumentos(const QStringList& argumentos);

// The program folder, with a trailing "/": the executable's folder unless set.
QString CarpetaPrograma();
void SetCarpetaPrograma(const QString& carpeta);  // empty: back to the executable's
// The program's executable name without folder and extension.
QString NombrePrograma();
void SetNombrePrograma(const QString& nombre);    // empty: back to the executable's

// Ends the program: every running event loop returns, and the program's main closes
// the connection while Qt is still alive and returns the code. Asked before the event
// loop runs (a start-up that cannot connect), main sees ProgramaTerminado() and ends
// without entering it. The routines that call it return right after it. Tests
// install a handler that only records the request.
void TerminarPrograma(int codigo = 0);
void SetManejadorFin(std::function<void(int)> manejador);  // nullptr: the event loops end
// True once TerminarPrograma was called (until ReiniciarEstado), and its code.
bool ProgramaTerminado();
int CodigoFin();

// Points the data-access object's hooks (program folder and name, end of the
// program, the confidentiality flag) at this module. IniciarSesion does it first.
void EnlazarCapaDatos();

// --- Start-up (command line, connection, configuration, access log) -----------------
// The value of one command-line item: the key found as a whole word (letter case
// ignored), then the text up to the ";" that ends the item, without the "=" that
// follows the key and the blanks around the value. Empty when the key is missing or
// no ";" follows it.
QString ValorParametro(const QString& lineaComandos, const QString& clave);

// The start-up routine. Returns true when the program can go on (connection open);
// false when it ended the program (TerminarPrograma was called) or could not start.
bool IniciarSesion();
bool IniciarSesion(const QString& lineaComandos);

// --- Configuration ---------------------------------------------------------------------
// VALOR of the key in the configuration table (" " when missing); valorAux gets VALORAUX.
QString Cfg(const QString& clave, QString* valorAux = nullptr);
void IniContable();
void LeeDigitosNiveles();
void LeeLongitudesNiveles();

// --- Access log ------------------------------------------------------------------------
// Appends the Control_Acceso row. With `negar` set, a user without a task for this
// program is refused: message, end of the program, no row.
void RegistrarAcceso(const QString& formulario, bool negar);

// --- Statement batches -------------------------------------------------------------------
// One statement of a batch and the values bound to its "?" placeholders, in order.
struct SentenciaLote {
  QString Texto;
  QList<Variant> Valores;
};
// Adds a pair to gCamposInsert (emptied first when `nuevo`). The value is bound, never
// written into the text: "@" takes it as an amount (the text read as TextoAImporte
// reads it), any other kind as it is; "NULL" in any letter case is a null.
void AgregarCampoValor(const QString& campo, const Variant& valor, const QString& tipo, bool nuevo);
// Appends "(" + the columns + ") VALUES (" + one "?" a pair + ")" to the statement's
// beginning, and the pairs' values to its values. Raises error 9 on an empty pair list.
void ArmarInsert(SentenciaLote& sentencia, QList<CampoValor>& campos, bool limpiar);
// Runs the statements (blank ones skipped) as one transaction on the shared
// connection: all of them, or none. A refused statement rolls the batch back, gives
// its native error, leaves the batch in AUX_ERR and shows the failure, unless it is
// a duplicate key and `ignorarDuplicados` says the caller expects those.
void EjecutarTransaccion(const QList<SentenciaLote>& sentencias, bool& fallo, long& errorNativo,
                         bool ignorarDuplicados = false);
// The batch as AUX_ERR keeps it: "BEGIN TRANSACTION ", then each statement on a line
// of its own with the values it was sent with.
QString TextoLote(const QList<SentenciaLote>& sentencias);

// --- Launchers ---------------------------------------------------------------------------
void EjecutarReporte(const QString& menu);
// opcion: a six-character prefix and the program's file name ("SHELL:V_TA_TABLAS").
void EjecutarModulo(const QString& opcion, const QString& parametroAdicional, long& tarea);
// The argument list handed to a sibling program (one item per argument).
QStringList ArgumentosModulo(const QString& parametroAdicional);
bool ExisteArchivo(const QString& ruta);

// --- Account lookups and server date -----------------------------------------------------
void ConsultarCuentas(QString& resultado, bool excluirClientesProveedores, bool titulos);
QDateTime FechaServidor();
// How ConsultarCuentas reaches the lookup service (installed by the lookup subsystem):
// (table or SQL, condition, returned column) -> chosen value, empty when none.
using BuscadorConsultas =
    std::function<QString(const QString& sql, const QString& where, const QString& campoDevuelto)>;
void SetBuscadorConsultas(BuscadorConsultas buscador);
// Step of the start-up that hands the connection string and the mask path to the
// lookup service (installed by the lookup subsystem).
using PreparadorConsultas = std::function<void(const QString& connString, const QString& rutaMascaras)>;
void SetPreparadorConsultas(PreparadorConsultas preparador);

// --- Date patterns and text ------------------------------------------------------------------
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"
QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
bool TextoABooleano(const QString& texto);

// Hides passwords in a text that goes to a log, a table or the screen.
QString OcultarClaves(const QString& texto);

// The common helpers are reached through this module too, as the screens call them.
using LBM_Common::MayusculaTecla;
using LBM_Common::RegistrarErrorSQL;
using LBM_Common::ReportarError;

}  // namespace KTStuffContable
