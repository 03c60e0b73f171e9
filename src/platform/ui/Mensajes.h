#pragma once
// The Qt dialogs behind the program's message service (platform/util/Mensajes.h).
#include "platform/util/Mensajes.h"

class QWidget;

// The real service: Qt dialogs, modal over the active window.
class DialogMessageService : public MessageService {
 public:
  int MsgBox(const QString& prompt, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString InputBoxLimitado(const QString& prompt, const QString& title, const QString& defaultText,
                           int maxLength) override;
  int MsgBoxCampo(const QString& prompt, int style, const QString& title, const QString& campo) override;
  int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title) override;

  // The window a box belongs to: the modal dialog in front, else the active window,
  // else the program's visible main window. The box is centred on it.
  static QWidget* VentanaDuena();

  // The least width of a box titled `title`: its whole title fits in the title bar.
  static int AnchoParaTitulo(const QString& title);

 private:
  int Mostrar(const QString& prompt, const QString& detalle, int style, const QString& title,
              const QString& detalles = QString());
};

// Makes the dialogs the program's standard message service, the error dialog the
// report of every procedure that names none of its own, and the open-file dialog
// the program's file request (platform/util/PedirArchivo.h). Called once at start-up.
void InstalarMensajesDialogo();
