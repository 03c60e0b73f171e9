// Test kind: process
// The program ends cleanly when its screen is closed as a window manager closes it:
// the built program runs as a process on a copy of the demo company, once for every
// screen "@Menu" can name, and must end with exit status 0 (no crash on the way out).
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(FinPrograma, CerrarCadaPantallaTerminaElProgramaConCodigoCero) {
  QTemporaryDir plantillas;
  ASSERT_TRUE(plantillas.isValid());
  const QString demo = plantillas.path() + "/demo.db";
  EsquemaEmbebido::CrearArchivo(demo, true);
  Catalogo::RegistrarPantallas();
  const QStringList pantallas = PantallaPrincipal::Nombres();
  ASSERT_GE(pantallas.size(), 14);

  for (const QString& pantalla : pantallas) {
    SCOPED_TRACE(pantalla.toStdString());
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    ASSERT_TRUE(QFile::copy(demo, casa.path() + "/VELMAR.db"));
    QFile(casa.path() + "/VELMAR.db").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("VELMAR_DATA_DIR", casa.path());
    entorno.insert("HOME", casa.path());
    entorno.insert("XDG_RUNTIME_DIR", casa.path());
    entorno.insert("XDG_CONFIG_HOME", casa.path() + "/config");
    entorno.insert("TEMP", casa.path());
    entorno.insert("VELMAR_CERRAR_AL_MOSTRAR", "1");
    QProcess programa;
    programa.setProcessEnvironment(entorno);
    programa.setWorkingDirectory(casa.path());
    programa.start(QStringLiteral(VELMAR_PROGRAMA), {QStringLiteral("@Menu=%1;").arg(pantalla)});
    ASSERT_TRUE(programa.waitForStarted());
    // Only a bound against a program that never ends (it would hang the run): a
    // program still running when it passes fails the case.
    const bool termino = programa.waitForFinished(300000);
    if (!termino) {
      programa.kill();
      programa.waitForFinished();
    }
    const std::string salida = programa.readAllStandardError().toStdString();
    // The screen was shown and closed: the program did not end before its event loop.
    EXPECT_TRUE(programa.readAllStandardOutput().startsWith("Cerrando ")) << salida;
    EXPECT_TRUE(termino) << salida;
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << salida;
    EXPECT_EQ(programa.exitCode(), 0) << salida;
  }
}

}  // namespace
