// Test kind: process
// A file added to a library of a build tree already built is built by the next build
// with nothing removed by hand: the library's list of files is read again, and moc
// runs again over it, so a new screen's header (a class with Q_OBJECT) gets its moc
// file and its class its vtable.
#include "ArbolPlantado.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs CMake with these arguments; its output when it fails, empty when it does not.
QString Cmake(const QStringList& argumentos) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(VELMAR_CMAKE), argumentos);
  p.waitForFinished(-1);
  const QString salida = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : salida + QStringLiteral("\n(failed)");
}

QString Clase(const char* nombre) {
  return QStringLiteral("#pragma once\n#include <QObject>\nclass %1 : public QObject {\n  Q_OBJECT\n\n public:\n  %1();\n"
                        "\n signals:\n  void Cambio();\n};\n")
      .arg(QLatin1String(nombre));
}

TEST(ArchivoNuevo, UnaPantallaNuevaSeConstruyeEnElArbolYaConstruido) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString raiz = dir.path();
  planta::Escribir(raiz, "CMakeLists.txt",
                   "cmake_minimum_required(VERSION 3.22)\nproject(Planta LANGUAGES CXX)\n"
                   "set(CMAKE_CXX_STANDARD 17)\nset(CMAKE_AUTOMOC ON)\n"
                   "find_package(Qt6 REQUIRED COMPONENTS Core)\n"
                   "include(" VELMAR_SOURCE_DIR "/cmake/VelmarLibrary.cmake)\n"
                   "add_subdirectory(src/pantallas)\n"
                   "add_executable(velmar src/main.cpp)\n"
                   "target_link_libraries(velmar PRIVATE ${VELMAR_PROGRAM_LIBRARIES})\n");
  planta::Escribir(raiz, "src/pantallas/CMakeLists.txt", "velmar_library(pantallas DEPS Qt6::Core)\n");
  planta::Escribir(raiz, "src/pantallas/Primera.h", Clase("Primera"));
  planta::Escribir(raiz, "src/pantallas/Primera.cpp", "#include \"pantallas/Primera.h\"\nPrimera::Primera() {}\n");
  planta::Escribir(raiz, "src/main.cpp", "#include \"pantallas/Primera.h\"\nint main() {\n  Primera p;\n  return 0;\n}\n");
  const QString construccion = raiz + "/construccion";
  ASSERT_EQ(Cmake({"-S", raiz, "-B", construccion, "-G", VELMAR_GENERADOR, "-DCMAKE_MAKE_PROGRAM=" VELMAR_MAKE,
                   "-DCMAKE_CXX_COMPILER=" VELMAR_CXX})
                .toStdString(),
            "");
  ASSERT_EQ(Cmake({"--build", construccion}).toStdString(), "");

  // A new screen: its header and its source, used by the program.
  planta::Escribir(raiz, "src/pantallas/Segunda.h", Clase("Segunda"));
  planta::Escribir(raiz, "src/pantallas/Segunda.cpp", "#include \"pantallas/Segunda.h\"\nSegunda::Segunda() {}\n");
  planta::Escribir(raiz, "src/main.cpp",
                   "#include \"pantallas/Primera.h\"\n#include \"pantallas/Segunda.h\"\n"
                   "int main() {\n  Primera p;\n  Segunda s;\n  return 0;\n}\n");
  EXPECT_EQ(Cmake({"--build", construccion}).toStdString(), "");
  // And once built, nothing is left to do.
  EXPECT_EQ(Cmake({"--build", construccion}).toStdString(), "");
}

}  // namespace
