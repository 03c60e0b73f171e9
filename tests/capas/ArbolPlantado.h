/*
 * Writes a miniature CMake source tree under a folder the caller chooses, usually a temporary one.
 * One function writes a single file and the other calls it for every file of a sound tree. A
 * caller plants a fault by writing the sound tree first and then one more file over or beside it;
 * the reverse order would erase the fault. Nothing is configured or built here.
 */
#pragma once
// A small project laid out like the program's, for the checks' planted cases: the
// program's own cmake/VelmarLibrary.cmake, stand-ins for Qt's libraries, and a few
// libraries in the program's build order with one file or two each.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace planta {

inline void Escribir(const QString& raiz, const QString& relativa, const QString& texto) {
  const QString ruta = raiz + "/" + relativa;
  // Makes the parent folders first, since opening a file for writing doesn't create them:
  // "src/app/pantallas/Splash.cpp" needs src/app/pantallas.
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  // ASSERT_TRUE returns from this function alone, so it must stay void, and a caller carries on
  // after a failed open. Truncating leaves nothing of an earlier, longer text.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
  // The QFile closes on return, so the text is on disk before the caller runs CMake.
  f.write(texto.toUtf8());
}

inline void ArbolSano(const QString& raiz) {
  // Order matters: the Qt6 targets exist before any library names them, and each library comes
  // after its DEPS. The tests folder is last so that a target_link_libraries planted there finds
  // its targets already defined.
  Escribir(raiz, "CMakeLists.txt",
           "cmake_minimum_required(VERSION 3.22)\nproject(Planta LANGUAGES CXX)\n"
           "foreach(q Core Widgets)\n  add_library(Qt6::${q} INTERFACE IMPORTED)\nendforeach()\n"
           "include(" VELMAR_SOURCE_DIR "/cmake/VelmarLibrary.cmake)\n"
           "add_subdirectory(src/platform)\nadd_subdirectory(schema)\n"
           "foreach(sub data app app/pantallas interfaces interfaces/asistente)\n"
           "  add_subdirectory(src/${sub})\nendforeach()\n"
           "add_executable(velmar src/main.cpp)\n"
           "target_link_libraries(velmar PRIVATE ${VELMAR_PROGRAM_LIBRARIES})\n"
           "add_subdirectory(tests)\n");
  // Each file of the tree and its text.
  const char* const archivos[][2] = {
      {"tests/CMakeLists.txt", "\n"},
      {"src/platform/CMakeLists.txt", "add_subdirectory(util)\nadd_subdirectory(ui)\n"},
      {"src/platform/util/CMakeLists.txt", "velmar_library(platform_util DEPS Qt6::Core)\n"},
      {"src/platform/ui/CMakeLists.txt", "velmar_library(platform_ui DEPS platform_util Qt6::Widgets)\n"},
      {"schema/CMakeLists.txt", "velmar_library(velmar_schema DEPS platform_util)\n"},
      {"src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util)\n"},
      {"src/app/CMakeLists.txt", "velmar_library(app SIN_PANTALLAS DEPS data velmar_schema platform_util EXCLUDE pantallas)\n"},
      {"src/app/pantallas/CMakeLists.txt", "velmar_library(app_pantallas DEPS app platform_ui)\n"},
      {"src/interfaces/CMakeLists.txt", "velmar_library(interfaces DEPS app_pantallas app EXCLUDE asistente)\n"},
      {"src/interfaces/asistente/CMakeLists.txt", "velmar_library(velmar_interfaces_asistente DEPS interfaces app)\n"},
      {"src/platform/util/Util.h", "#pragma once\n"},
      {"src/platform/util/Util.cpp", "#include \"Util.h\"\n"},
      {"src/platform/ui/Ventana.h", "#pragma once\n#include \"platform/util/Util.h\"\n"},
      {"src/platform/ui/Ventana.cpp", "#include \"Ventana.h\"\n"},
      {"schema/Esquema.h", "#pragma once\n"},
      {"schema/Esquema.cpp", "#include \"Esquema.h\"\n"},
      {"src/data/Datos.h", "#pragma once\n#include \"platform/util/Util.h\"\n"},
      {"src/data/Datos.cpp", "#include \"Datos.h\"\n"},
      {"src/app/Inicio.h", "#pragma once\n"},
      {"src/app/Inicio.cpp", "#include \"Inicio.h\"\n#include \"data/Datos.h\"\n#include \"schema/Esquema.h\"\n#include <QString>\n"},
      {"src/app/pantallas/Splash.cpp", "#include \"app/Inicio.h\"\n#include \"platform/ui/Ventana.h\"\n#include <QWidget>\n"},
      {"src/interfaces/Mascara.h", "#pragma once\n#include \"data/Datos.h\"\n"},
      {"src/interfaces/Mascara.cpp", "#include \"Mascara.h\"\n"},
      {"src/interfaces/asistente/Asistente.h", "#pragma once\n#include \"interfaces/Mascara.h\"\n"},
      {"src/interfaces/asistente/Asistente.cpp", "#include \"Asistente.h\"\n"},
      {"src/main.cpp", "#include \"interfaces/asistente/Asistente.h\"\n"},
  };
  // The order of the table is free, because each write makes its own folders.
  for (const auto& [relativa, texto] : archivos) Escribir(raiz, relativa, texto);
}

}  // namespace planta
