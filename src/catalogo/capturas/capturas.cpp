// Pictures of every top-level screen and dialog of the program on a fresh demo company,
// drawn offscreen: velmar_capturas <folder> [<width>x<height>] writes <folder>/<screen>.png
// for each, on a screen of that size (by default 1280 by 800), each resizable window as
// large as the screen.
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
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QTemporaryDir casa;
  QSize tamano(1280, 800);
  if (argc > 2) {
    const QList<QByteArray> lados = QByteArray(argv[2]).toLower().split('x');
    if (lados.size() != 2 || lados[0].toInt() <= 0 || lados[1].toInt() <= 0) {
      std::fprintf(stderr, "Tamaño no válido: %s (ancho x alto, por ejemplo 1366x768)\n", argv[2]);
      return 1;
    }
    tamano = QSize(lados[0].toInt(), lados[1].toInt());
  }
  // The windows are drawn on a screen of that size, so that one that centres itself or
  // fits itself to the screen is pictured as it opens there.
  const QString pantalla = casa.filePath(QStringLiteral("pantalla.json"));
  {
    QFile f(pantalla);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(QStringLiteral(R"({"screens": [{"name": "capturas", "x": 0, "y": 0, "width": %1, "height": %2,
      "logicalDpiX": 96, "logicalDpiY": 96, "logicalBaseDpiX": 96, "logicalBaseDpiY": 96, "dpr": 1}]})")
                .arg(tamano.width())
                .arg(tamano.height())
                .toUtf8());
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + pantalla).toLocal8Bit());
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
  }, tamano);
  SetMessageService(nullptr);
  // The connection goes before Qt's database plugins do.
  ResetGlobalDB();
  return escritas > 0 ? 0 : 1;
}
