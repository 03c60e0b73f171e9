#pragma once
// The start-up module's part that touches screens: every screen's set-up, the suite's
// skin, and opening a document with the desktop's program.
#include <QString>

class QCloseEvent;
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

// The close box of a screen the program ends with. When `preguntar`, the user is
// asked `pregunta` under `titulo` first (Yes and No, No the default): a No keeps the
// screen and what it holds.
void CerrarConElPrograma(QWidget& pantalla, QCloseEvent* event, bool preguntar, const QString& pregunta,
                         const QString& titulo);

}  // namespace KTStuffContable
