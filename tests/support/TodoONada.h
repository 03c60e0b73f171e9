#pragma once
// Drives a save that writes several rows through the three answers to an error box
// met half way: the database refuses the nth INSERT into a table (a trigger), and
// the box is answered Abort, Ignore and Retry in turn.
//
//   TodoONada::Grabacion g;
//   g.preparar = [&] { ...earlier data, the screen filled in... };
//   g.grabar = [&] { screen.Grabar(); };
//   g.filas = [&] { return rows the save writes, as text; };
//   g.anteriores = {...}; g.completas = {...};
//   TodoONada::Comprobar(gDB().gCnn, "TA_PUBLICACIONES", 2, g, mensajes);
//
// Abort and Ignore must leave the earlier rows as they were, after the error box and
// one box saying nothing was saved; Retry (the refusal lifted meanwhile) must store
// the whole save, after the error box alone. `sentencia` "UPDATE" refuses the nth row
// updated instead (every row an UPDATE touches counts).
#include "platform/util/Mensajes.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ado {
class Connection;
}

namespace TodoONada {

struct Grabacion {
  std::function<void()> preparar;
  std::function<void()> grabar;
  std::function<QStringList()> filas;
  QStringList anteriores;
  QStringList completas;
};

// `cn` is the connection the save runs on: the refusal is lifted through it, inside
// the save's own transaction. `mensajes` is the service the fixture installed; it is
// put back afterwards.
void Comprobar(ado::Connection& cn, const QString& tabla, int enesima, const Grabacion& g,
               ScriptedMessageService& mensajes, const QString& sentencia = QStringLiteral("INSERT"));

}  // namespace TodoONada
