#pragma once
// What the program writes, seen by the data object's route while the tests run.
//
// CTest gives every test the folder VELMAR_REGISTRO_ESCRITURAS; a test program
// started with it records, through the route's hook, each table a statement or an
// editable recordset of the program writes and each value a statement's text carries
// that the program's sources do not hold (a value pasted in), with the functions on
// the stack when it was sent. Each process writes what it saw to a file of its own
// in that folder as it ends; a last test reads them all (VELMAR_COMPROBAR_ESCRITURAS)
// and holds them against the writers' and pasted values' lists.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Installs the recorder when VELMAR_REGISTRO_ESCRITURAS names a folder; nothing
// otherwise. Called once by the test main, after GoogleTest is set up.
void InstalarRegistroEscrituras();

// A function on the stack: its file under the source tree ("src/...", "tests/...")
// and its name with its classes, without its namespaces' anonymity or its arguments
// (a lambda stands as the function it is written in).
struct MarcoEscritura {
  QString archivo;
  QString funcion;
};

struct EscrituraRegistrada {
  enum Tipo { Tabla, Pegado } tipo = Tabla;
  QString que;    // the table written (upper case, no brackets, owner or marker), or the value pasted
  QString forma;  // "sentencia" or "recordset"
  QString sentencia;  // the statement as its caller wrote it (empty for a recordset's row)
  QList<MarcoEscritura> marcos;  // innermost first, only those of the source tree

  // The program's function that sent it: the innermost frame outside the data layer
  // and the engine; null when that frame is a test's own (a fixture writing its rows).
  const MarcoEscritura* Escritor() const;
};

// Everything recorded in the folder, by every process. `conMarcos` tells whether the
// processes could name the functions of their stacks (a build without debugging
// information cannot).
QList<EscrituraRegistrada> LeerRegistroEscrituras(const QString& carpeta, bool* conMarcos = nullptr);
// What the whole run recorded, for a check run after every case (the folder given by
// VELMAR_COMPROBAR_ESCRITURAS); nothing, and `motivo` says why, when the check runs
// among the cases, when every process of the run saw no write (a run narrowed to cases
// that write nothing: nothing to check), or, failing the calling test, when no process
// left its record (the recorder never ran) or the build cannot name a stack's
// functions: its records would all pass unchecked.
std::optional<QList<EscrituraRegistrada>> RegistroParaComprobar(QString& motivo);
// What the route saw while `accion` ran, recorded, written and read back as the run's
// records are, with the frames this build names: the planted cases' real stacks.
QList<EscrituraRegistrada> RegistrarDurante(const std::function<void()>& accion);
// What the run records when a writer planted under the program's tree as `archivo`
// ("src/velmar/Plantado.cpp"), named EscritorPlantado, hands the route `sentencia`:
// a real stack of this build. A build that cannot name that writer's frame fails the
// calling test.
QList<EscrituraRegistrada> EscrituraPlantada(const QString& sentencia, const QString& archivo);

// A table's name as the records give it: "[MA_VELM-DETALLE]", "dbo.ma_cuentas" and
// "@Admin_MA_CUENTAS" are "MA_VELM-DETALLE" and "MA_CUENTAS".
QString NombreDeTabla(const QString& nombre);
// The values a statement's text carries: its string literals (without quotes) and
// its numbers.
QStringList ValoresDeSentencia(const QString& sentencia);
// Whether the program's sources (every file under src/) write `valor` themselves:
// a number as a whole word, a text anywhere. What they do not write came from outside
// the statement's code.
bool FuentesEscriben(const QString& valor);
