#pragma once
// The start-up module's part that touches screens: every screen's set-up, the suite's
// skin, and opening a document with the desktop's program.
#include <QString>

class QWidget;

namespace KTStuffContable {

void PrepararFormulario(QWidget* formulario);
void AplicarSkin(QWidget* formulario);
// Skin file (under the program folder) and settings file of a style number.
struct ArchivoSkin {
  QString Archivo;      // "Styles/Vista.cjstyles" ...
  QString Ajustes;      // "" or "Normalitunes.ini"
};
ArchivoSkin SkinDeEstilo(int estilo);

void AbrirDocumento(const QString& ruta, bool minimizado);

}  // namespace KTStuffContable
