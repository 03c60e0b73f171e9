#pragma once
// Asking the user for a file to open, without widgets: the open-file dialog
// (platform/ui/DialogoArchivo.h) is installed behind it at start-up with the message
// service's dialogs. Without it every request is cancelled.
#include <QString>
#include <functional>

namespace PedirArchivo {

// Shows the request titled `titulo`, listing what the runtime filter `filtro`
// ("Texto (*.txt)|*.txt") lets through; gives the chosen file's full path, or the
// empty text when the user cancelled.
using Servicio = std::function<QString(const QString& titulo, const QString& filtro)>;

// Makes `servicio` the program's; an empty one goes back to cancelling every request.
void Instalar(Servicio servicio);

QString Abrir(const QString& titulo, const QString& filtro);

}  // namespace PedirArchivo
