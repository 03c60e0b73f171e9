// The Velmar program: builds the top-level screen that the command line's "@Menu"
// item names (the Velmar definition editor when it names none), shows it, and ends
// when that screen closes.
#include "app/KTStuffContable.h"
#include "app/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Mensajes.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmar"));
  // Boxes and the error dialog as Qt dialogs.
  InstalarMensajesDialogo();
  // A new embedded database is built with the schema and the demo company.
  EsquemaEmbebido::Registrar();
  // Qt's own boxes speak Spanish; every window fits its captions to the font in use.
  AjusteTexto::InstalarTraduccionesQt();
  AjusteTexto::Instalar();
  Catalogo::InstalarDialogos();
  Catalogo::RegistrarPantallas();

  const QString linea = KTStuffContable::UnirArgumentos(QApplication::arguments().mid(1));
  QWidget* principal = PantallaPrincipal::Crear(linea);
  if (!principal) return 0;
  principal->setAttribute(Qt::WA_DeleteOnClose);
  principal->show();
  return QApplication::exec();
}
