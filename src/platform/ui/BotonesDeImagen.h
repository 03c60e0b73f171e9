#pragma once
// A button that is only a picture has no caption to grey when it is disabled, and the
// style's greyed picture hardly differs from a picture drawn in greys: disabled, such a
// button also loses its raised face and frame, and its picture fades, so that it sinks
// into the window. Every window gets this at its first show (AjusteTexto::Instalar).
class QAbstractButton;
class QWidget;

namespace BotonesDeImagen {

// Shows a picture and no caption.
bool EsDeImagen(const QAbstractButton* boton);
// Gives the button its disabled look; a second call changes nothing.
void Preparar(QAbstractButton* boton);
// Every picture button of the window, its own dialogs' aside.
void PrepararEn(QWidget* ventana);

}  // namespace BotonesDeImagen
