// The Velmar program: builds the top-level screen that the command line's "@Menu"
// item names (the Velmar definition editor when it names none), shows it, and ends
// when that screen closes.
#include "app/ConsolaSql.h"
#include "app/KTStuffContable.h"
#include "app/MascarasDemo.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "schema/DemoMascaras.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QCloseEvent>
#include <QList>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Set in the environment, the shown screen is closed as a window manager closes it,
// once the event loop runs, and says so on the standard output: a process test checks
// how the program then ends.
void CerrarAlMostrarSiSePide(QWidget* pantalla) {
  if (!qEnvironmentVariableIsSet("VELMAR_CERRAR_AL_MOSTRAR")) return;
  QTimer::singleShot(0, pantalla, [pantalla] {
    QWindow* ventana = pantalla->windowHandle();
    if (!ventana) return;
    std::printf("Cerrando %s\n", qPrintable(pantalla->objectName()));
    std::fflush(stdout);
    QCoreApplication::postEvent(ventana, new QCloseEvent);
  });
}

// What the run left open goes while Qt is alive: the windows first (they hold
// recordsets), then the connection and every program-wide object.
void Liberar() {
  QList<QPointer<QWidget>> ventanas;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parentWidget()) ventanas << w;
  // Each is hidden before it goes: hiding calls back into the screen (its grids scroll,
  // its boxes lose the focus), which must find the screen whole.
  for (const QPointer<QWidget>& w : ventanas)
    if (w) w->hide();
  for (const QPointer<QWidget>& w : ventanas) delete w.data();
  EstadoPrograma::RestablecerTodo();
}

}  // namespace

// "--sql" or "--plan" before the suite's command line: the program's commands without a
// window (app/ConsolaSql.h); the statements of "--sql" come on the standard input.
static int EjecutarConsola(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Velmar"));
  EsquemaEmbebido::Registrar(KTStuffContable::ProveerMascarasDemo);
  QTextStream salida(stdout), errores(stderr);
  const QString linea = KTStuffContable::UnirArgumentos(QCoreApplication::arguments().mid(2));
  int codigo = 0;
  if (qstrcmp(argv[1], "--sql") == 0) {
    QTextStream entrada(stdin);
    codigo = KTStuffContable::ConsolaSql(linea, entrada.readAll(), salida, errores);
  } else {
    codigo = KTStuffContable::PlanDeCuentas(linea, salida, errores);
  }
  EstadoPrograma::RestablecerTodo();
  return codigo;
}

int main(int argc, char** argv) {
  if (argc > 1 && (qstrcmp(argv[1], "--sql") == 0 || qstrcmp(argv[1], "--plan") == 0))
    return EjecutarConsola(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmar"));
  // Boxes, the error dialog, the file request and the progress window as Qt dialogs.
  InstalarMensajesDialogo();
  InstalarProgresoVentana();
  // A new embedded database is built with the schema and the demo company, and the
  // company's lookup masks.
  EsquemaEmbebido::Registrar(KTStuffContable::ProveerMascarasDemo);
  // Qt's own boxes speak Spanish; every window fits its captions to the font in use.
  AjusteTexto::InstalarTraduccionesQt();
  AjusteTexto::Instalar();
  Catalogo::InstalarDialogos();
  Catalogo::RegistrarPantallas();

  const QString linea = KTStuffContable::UnirArgumentos(QApplication::arguments().mid(1));
  int codigo = 0;
  // A start-up that ends the program (no connection, the user declined to reconnect,
  // no access) does so before the event loop runs: the screen is then not shown.
  QWidget* principal = PantallaPrincipal::Crear(linea);
  if (principal && !KTStuffContable::ProgramaTerminado()) {
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->show();
    CerrarAlMostrarSiSePide(principal);
    codigo = QApplication::exec();
  }
  if (KTStuffContable::ProgramaTerminado()) codigo = KTStuffContable::CodigoFin();
  Liberar();
  return codigo;
}
