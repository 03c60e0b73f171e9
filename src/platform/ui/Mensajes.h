#pragma once
// The Qt dialogs behind the program's message service (platform/util/Mensajes.h).
#include "platform/util/Mensajes.h"

class QWidget;

// The real service: Qt dialogs, modal over the active window.
class DialogMessageService : public MessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override;
  QString Pedir(const CajaEntrada& caja) override;

  // The window a box belongs to: the modal dialog in front, else the active window,
  // else the program's visible main window. The box is centred on it.
  static QWidget* VentanaDuena();

  // The least width of a box titled `title`: its whole title fits in the title bar.
  static int AnchoParaTitulo(const QString& title);

};

// Makes the dialogs the program's standard message service, the error dialog the
// report of every procedure that names none of its own, and the open-file dialog
// the program's file request (platform/util/PedirArchivo.h). Called once at start-up.
void InstalarMensajesDialogo();
