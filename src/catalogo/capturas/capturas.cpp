// Pictures of every top-level screen and dialog of the program on a fresh demo company,
// drawn offscreen: velmar_capturas <folder> writes <folder>/<screen>.png for each.
// Message boxes a screen raises while it loads are answered with their default button
// and listed on the standard output.
#include "app/KTStuffContable.h"
#include "app/MascarasDemo.h"
#include "catalogo/Catalogo.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "platform/util/ArchivosIni.h"
#include "schema/DemoMascaras.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir casa;
  qputenv("XDG_RUNTIME_DIR", casa.path().toLocal8Bit());
  // The file dialog's places name the user's folder: a folder named as a user's, not
  // the private folder's generated name, so the picture shows what a user sees.
  const QString personal = casa.path() + QStringLiteral("/usuario");
  QDir().mkpath(personal);
  qputenv("HOME", personal.toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmar"));
  InstalarMensajesDialogo();  // as the program starts
  InstalarProgresoVentana();
  const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("capturas");
  if (!QDir().mkpath(destino)) {
    std::fprintf(stderr, "No se pudo crear la carpeta %s\n", qPrintable(destino));
    return 1;
  }
  // The demo company, built afresh in a private folder.
  const QString carpeta = casa.path() + QLatin1Char('/');
  ado::SetEmbeddedFolder(casa.path());
  // Built as the program builds a new embedded company, lookup masks included, so that
  // each lookup is pictured with the columns the program shows.
  EsquemaEmbebido::Registrar(KTStuffContable::ProveerMascarasDemo);
  KTStuffContable::SetCarpetaPrograma(carpeta);
  KTStuffContable::SetNombrePrograma(QStringLiteral("velmar"));
  KTStuffContable::SetManejadorFin([](int) {});
  ArchivosIni::SetCarpetas({carpeta});
  qputenv("TEMP", casa.path().toLocal8Bit());
  ScriptedMessageService mensajes;
  SetMessageService(&mensajes);

  AjusteTexto::InstalarTraduccionesQt();
  AjusteTexto::Instalar();
  Catalogo::InstalarDialogos();
  Catalogo::RegistrarPantallas();

  int escritas = 0;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    for (const auto& m : mensajes.shown) std::printf("%s: [%s] %s\n", qPrintable(nombre), qPrintable(m.title), qPrintable(m.text));
    mensajes.shown.clear();
    const QString archivo = QDir(destino).filePath(nombre + QStringLiteral(".png"));
    // A form that only holds a pop-up menu (never shown itself) is pictured by its menu,
    // as the user sees it.
    QWidget* cuadro = ventana;
    const QList<QMenu*> menus = ventana->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    const bool soloMenus =
        !menus.isEmpty() && ventana->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == menus.size();
    if (soloMenus) {
      menus.first()->popup(QPoint(0, 0));
      QApplication::processEvents();
      cuadro = menus.first();
    }
    const bool escrita = cuadro->grab().save(archivo);
    if (soloMenus) menus.first()->hide();
    if (escrita) {
      ++escritas;
      std::printf("%s\n", qPrintable(archivo));
    }
  });
  SetMessageService(nullptr);
  // The connection goes before Qt's database plugins do.
  ResetGlobalDB();
  return escritas > 0 ? 0 : 1;
}
