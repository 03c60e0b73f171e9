#pragma once
// Which top-level screen becomes the main window. The command-line item "@Menu"
// names it; with none (or a name nobody registered) the start-up screen, the Velmar
// definition editor, opens. Closing the main window ends the program.
//
// The list is a plain table of names and factories. Screens of the later subsystems
// join it from the program's main() as they are built (a static library cannot
// register itself reliably). A factory hands back a screen whose load has already run
// the start-up routine (KTStuffContable::IniciarSesion), so it has its connection.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace PantallaPrincipal {

using Fabrica = std::function<QWidget*()>;

// Name of the start-up screen, opened when "@Menu" names none.
QString NombreInicio();

// Adds a screen, or replaces the factory of a name already there (names ignore
// letter case). The start-up name comes with a provisional editor until the real one
// is registered under it.
void Registrar(const QString& nombre, Fabrica fabrica);
QStringList Nombres();
bool Registrada(const QString& nombre);

// The registered name that the "@Menu" value asks for (letter case ignored, blanks
// around it dropped), else the start-up screen's name.
QString Elegir(const QString& menu);

// Builds the main window for a command line: hands the line to the start-up routine,
// installs the connection dialog, reads "@Menu" with the start-up routine's own
// reader and calls the chosen factory. The screen is not shown.
QWidget* Crear(const QString& lineaComandos);

}  // namespace PantallaPrincipal
