#pragma once
// Sweeps a write of several rows over every statement it sends: a clean run counts
// them (through the connection's statement observer; each statement of a batch
// insert is one, so a refusal falls between the rows of a batch), then the write runs
// again on a fresh fixture once per statement k and per answer its error box offers,
// the engine refusing statement k once. After each run the database must hold the
// clean run's result or be exactly as before (or a stage the write keeps by design),
// the user must have been told which, no transaction may be left open, a Retry (the
// refusal then lifted) must end in the clean result with every row exactly once and,
// when the write did not stand, the same write run again must.
//
//   Barrido::Escritura e;
//   e.preparar = [&] { ...a fresh database, the screen filled in... };
//   e.conexion = [&]() -> ado::Connection& { return gDB().gCnn; };
//   e.grabar = [&] { screen->Grabar(); };
//   Barrido::Recorrer(e);
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Mensajes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ado {
class Connection;
}

namespace Barrido {

// The rows of tables as sorted text, table by table.
using Foto = QList<QPair<QString, QStringList>>;

// A state a write may stop in by design (a rebuild that runs after the save is
// committed and fails by itself): reached from a fresh fixture by `llevar`.
struct Etapa {
  QString nombre;
  std::function<void()> llevar;
  bool avisaNadaGrabado = true;  // the user is told the last part was undone
  QString texto;                 // what else the user must have been told, if anything
};

struct Escritura {
  // A fresh fixture: its own database, screens filled in, ready for the write.
  std::function<void()> preparar;
  // The connection the write runs on, once prepared.
  std::function<ado::Connection&()> conexion;
  // The write, as the user starts it.
  std::function<void()> grabar;
  // The tables compared; empty: every table of the database.
  QStringList tablas;
  // Tables left out of "every table": the error log, written on every error by design,
  // and the register of sessions, written when a screen opens.
  QStringList ajenas{QStringLiteral("AUX_ERR"), QStringLiteral("Control_Acceso")};
  // How the write tells the user nothing was saved (a part of the text); empty: the
  // program's common notice.
  QString textoNadaGrabado;
  // Columns, as "TABLE.COLUMN", whose values differ from run to run (the time of a
  // save): compared as present or absent only.
  QStringList variables;
  std::vector<Etapa> etapas;
  // The earlier complete tables the write replaces (a work table built before): the
  // fixture must hold rows in each, and every run that did not stand must leave each
  // exactly as it was, its rows counted and digested.
  QStringList conservadas;
  // Answers the boxes other than the refused statement's error box (confirmations,
  // questions); empty: each box's default button, Abort for an error box.
  std::function<int(const QString& texto, int estilo)> responder;
  // A text that tells the user the write stood, when the write shows one.
  QString textoExito;
  // Which statements count; empty: every statement sent inside a transaction, and
  // every one outside that changes data.
  std::function<bool(const QString& sentencia, const ado::Connection& cn)> cuenta;
  // For a write that is not all-or-nothing by design: its own promise, checked on
  // the picture before, after the clean run and after the refused one; gives what
  // broke it, empty when kept. Replaces the whole-or-nothing check and its notice.
  std::function<QString(const Foto& antes, const Foto& limpia, const Foto& despues)> promesa;
};

struct Resumen {
  int sentencias = 0;  // counted in the clean run
  int corridas = 0;
  QStringList parciales;  // one line per run that broke the promise
};

// Runs the sweep, reporting every broken run as a test failure; gives what it found.
Resumen Recorrer(const Escritura& e);

// A write on the data object's connection (gDB().gCnn), the rest still to fill in.
Escritura EnGDB();

// A fixture that a sweep sets up afresh before each run: torn down, every global
// object of the program back to its start, set up again.
template <class Fixture>
class Reiniciable : public Fixture {
 protected:
  void Fresco() {
    this->TearDown();
    EstadoPrograma::RestablecerTodo();
    this->SetUp();
  }
};

// A fixture kept whole in memory, to put back before each run when building it
// afresh costs more than the write itself (the connection must have no transaction).
class Copia {
 public:
  explicit Copia(ado::Connection& cn);
  ~Copia();
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;
  void Restaurar(ado::Connection& cn) const;

 private:
  void* db_ = nullptr;
};

// The tables as they stand, read on the connection's own handle outside the program.
Foto Fotografiar(ado::Connection& cn, const QStringList& tablas = {}, const QStringList& variables = {},
                 const QStringList& ajenas = {});
// The tables that differ between two pictures, for a failure's message.
QString Diferencias(const Foto& a, const Foto& b);
// A table's rows in a picture as "<count> rows, <digest>"; empty when the picture
// does not hold the table.
QString Huella(const Foto& foto, const QString& tabla);

}  // namespace Barrido
