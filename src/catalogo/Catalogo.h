#pragma once
// Every top-level screen and every dialog of the program, in one list.
//
// The program registers the screens that "@Menu" can name from here (a static library
// cannot register itself reliably); the screenshots tool and the screen tests walk the
// same lists, so a screen added here is pictured and checked without more code.
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace Catalogo {

// Adds every screen "@Menu" can name to the main-screen table.
void RegistrarPantallas();

// Hooks the dialogs the screens open into the services that launch them.
void InstalarDialogos();

// A dialog the program opens. `Abrir` opens it (loaded, shown, over `padre`), hands it
// to `mirar` while open and closes it again.
using Mirar = std::function<void(QWidget* dialogo)>;
struct Dialogo {
  QString nombre;
  std::function<void(QWidget* padre, const Mirar& mirar)> Abrir;
};
QList<Dialogo> Dialogos();

// Opens every registered screen in turn (started as "@Menu" starts it, with the rest of
// the command line as given, at `tamano` where it can be resized), then every dialog
// over the first screen, and hands each to `mirar` while it is shown. Whoever calls it
// has already pointed the program at its company and its message service.
void Recorrer(const QString& lineaComandos, const std::function<void(const QString& nombre, QWidget* ventana)>& mirar,
              QSize tamano = QSize(1280, 800));

}  // namespace Catalogo
