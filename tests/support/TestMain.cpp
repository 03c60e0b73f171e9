// One QApplication for the whole test run; widgets are driven offscreen.
#include "platform/ui/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "platform/util/EstadoPrograma.h"
#include "support/RegistroEscrituras.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every program-wide object, hook and setting goes back to its start after each
// test, whatever the test changed: no case sees what another one left behind.
class RestablecerEstado : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { EstadoPrograma::RestablecerTodo(); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // A private runtime and home folder, so no test touches the user's own files.
  QTemporaryDir home;
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmar"));
  // As the program starts: a case that installs no scripted service of its own still
  // reports its errors through the error dialog.
  InstalarMensajesDialogo();
  InstalarProgresoVentana();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestablecerEstado);
  InstalarRegistroEscrituras();
  return RUN_ALL_TESTS();
}
