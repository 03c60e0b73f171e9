# velmar_warnings(<target>)
# The program, its tests and its benchmarks build with the compiler's common warnings
# on, and none left; with VELMAR_WERROR (CI) a warning stops the build.
function(velmar_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(VELMAR_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# velmar_library(<target> [SIN_PANTALLAS] DEPS <libs...>)
# One static library per source folder: every .cpp/.h under the calling folder
# (sub-folders included) belongs to it, so adding a file needs no CMake edit.
# SIN_PANTALLAS marks a library that shows nothing (data, services, ledgers): the
# configuration stops when the widget library reaches it through its DEPS, and
# tests/capas fails on a widget header included in its files.
set(VELMAR_PROGRAM_LIBRARIES "" CACHE INTERNAL "")

# The library among `libs` (or theirs) that links Qt's widgets, or empty.
function(velmar_con_pantallas resultado)
  set(pendientes ${ARGN})
  set(vistos "")
  while(pendientes)
    list(POP_FRONT pendientes lib)
    if(lib IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${lib})
    if(NOT lib IN_LIST VELMAR_PROGRAM_LIBRARIES)
      continue()
    endif()
    get_target_property(suyas ${lib} INTERFACE_LINK_LIBRARIES)
    if(suyas)
      if("Qt6::Widgets" IN_LIST suyas OR "Qt::Widgets" IN_LIST suyas)
        set(${resultado} ${lib} PARENT_SCOPE)
        return()
      endif()
      list(APPEND pendientes ${suyas})
    endif()
  endwhile()
  set(${resultado} "" PARENT_SCOPE)
endfunction()

function(velmar_library target)
  cmake_parse_arguments(ARG "SIN_PANTALLAS" "" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_SIN_PANTALLAS)
    if("Qt6::Widgets" IN_LIST ARG_DEPS OR "Qt::Widgets" IN_LIST ARG_DEPS)
      message(FATAL_ERROR "${target} shows nothing but links Qt6::Widgets")
    endif()
    velmar_con_pantallas(con ${ARG_DEPS})
    if(con)
      message(FATAL_ERROR "${target} shows nothing but reaches the widget library through ${con}")
    endif()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  add_library(${target} STATIC ${srcs})
  velmar_warnings(${target})
  # The glob above is read again when a file is added, but moc's step (its stamp and
  # the files it read last time) does not see a new file: a new header with Q_OBJECT
  # would stay without its moc file, and its class without a vtable, until the stamp
  # were removed by hand. When the library's list of files changes, the stamp goes,
  # so the step runs again over the new list.
  set(lista ${CMAKE_CURRENT_BINARY_DIR}/${target}_archivos.txt)
  string(REPLACE ";" "\n" archivos "${srcs}")
  set(anteriores "")
  if(EXISTS ${lista})
    file(READ ${lista} anteriores)
  endif()
  if(NOT anteriores STREQUAL "${archivos}\n")
    file(WRITE ${lista} "${archivos}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  # The library's headers keep the names its includes give them ("data/DB_Dll.h",
  # "schema/EsquemaEmbebido.h") but are found through links in an include tree of the
  # library's own: a library sees its folder and, through its DEPS, theirs, so an
  # include past the build order does not compile. A sub-folder that is a library of
  # its own (EXCLUDE) is left out of the tree.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/src/" bajoSrc)
  if(bajoSrc EQUAL 0)
    file(RELATIVE_PATH nombre ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    file(RELATIVE_PATH nombre ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(raiz ${PROJECT_BINARY_DIR}/include/${target})
  # A build tree made before the per-file links held one link to the whole folder:
  # writing a link through it would overwrite the source file with a link to itself.
  if(IS_SYMLINK ${raiz}/${nombre})
    file(REMOVE ${raiz}/${nombre})
  endif()
  file(MAKE_DIRECTORY ${raiz}/${nombre})
  file(GLOB entradas RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entrada ${entradas})
    if(entrada IN_LIST ARG_EXCLUDE OR entrada STREQUAL "CMakeLists.txt")
      continue()
    endif()
    if(NOT IS_SYMLINK ${raiz}/${nombre}/${entrada})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${entrada} ${raiz}/${nombre}/${entrada} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${raiz})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES VELMAR_SIN_PANTALLAS "${ARG_SIN_PANTALLAS}")
  set(VELMAR_PROGRAM_LIBRARIES ${VELMAR_PROGRAM_LIBRARIES} ${target} CACHE INTERNAL "")
endfunction()

include(GoogleTest)

# velmar_test(<target> DIR <folder under tests/> DEPS <libs...>)
# One GoogleTest executable per subsystem, run by CTest offscreen. Every case records
# what the program writes in VELMAR_REGISTRO_ESCRITURAS, checked after the last of
# them (tests/CMakeLists.txt). EXCLUDE names
# sub-folders of DIR that have an executable of their own.
function(velmar_test target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  velmar_warnings(${target})
  target_link_libraries(${target} PRIVATE velmar_test_main velmar_test_support ${ARG_DEPS})
  # Each case is a test of its own, so one failing case is named by CTest, cases run in
  # parallel, and a kind of test can be run alone by its label (cmake/EtiquetasPruebas.cmake).
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES
      FIXTURES_REQUIRED registro_escrituras
      TIMEOUT 1200)
  set(etiquetas ${CMAKE_CURRENT_BINARY_DIR}/${target}_etiquetas.cmake)
  file(WRITE ${etiquetas}
       "set(velmar_lista ${target}_TESTS)\n"
       "set(velmar_programa ${target})\n"
       "set(velmar_fuentes \"${srcs}\")\n"
       "include(\"${PROJECT_SOURCE_DIR}/cmake/EtiquetasPruebas.cmake\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${etiquetas})
  # A list given to gtest_discover_tests' PROPERTIES is taken apart into pairs (the
  # properties after it were lost): the cases' environment is set whole once they are
  # discovered.
  set(entorno ${CMAKE_CURRENT_BINARY_DIR}/${target}_entorno.cmake)
  file(WRITE ${entorno}
       "foreach(_prueba IN LISTS ${target}_TESTS)\n"
       "  set_tests_properties(\"\${_prueba}\" PROPERTIES ENVIRONMENT\n"
       "    \"QT_QPA_PLATFORM=offscreen;VELMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR};"
       "VELMAR_REGISTRO_ESCRITURAS=${VELMAR_REGISTRO_ESCRITURAS}\"\n"
       "    FIXTURES_REQUIRED registro_escrituras TIMEOUT 1200)\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${entorno})
endfunction()

# The project's target graph as CMake holds it once every folder has been read, in
# ${PROJECT_BINARY_DIR}/velmar_grafo.txt, for tests/capas: every target with its folder,
# its sources (headers included) and what it links, whoever added the edge (a DEPS,
# or a target_link_libraries anywhere else); the program's libraries in the order
# they are built, and which of them show nothing. One block a target:
#   objetivo <name>
#   tipo <TYPE>
#   carpeta <source folder>
#   orden <place in the build order, program libraries only>
#   sin_pantallas <TRUE or empty>
#   enlaces <LINK_LIBRARIES;INTERFACE_LINK_LIBRARIES, as written>
#   fuentes <SOURCES>
function(velmar_objetivos_en carpeta resultado)
  get_property(propios DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subcarpetas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subcarpetas})
    velmar_objetivos_en(${sub} suyos)
    list(APPEND propios ${suyos})
  endforeach()
  set(${resultado} ${propios} PARENT_SCOPE)
endfunction()

function(velmar_escribir_grafo)
  velmar_objetivos_en(${CMAKE_SOURCE_DIR} objetivos)
  set(texto "")
  foreach(t ${objetivos})
    get_target_property(tipo ${t} TYPE)
    if(tipo STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(carpeta ${t} SOURCE_DIR)
    list(FIND VELMAR_PROGRAM_LIBRARIES ${t} orden)
    if(orden LESS 0)
      set(orden "")
    endif()
    get_target_property(sin ${t} VELMAR_SIN_PANTALLAS)
    if(NOT sin)
      set(sin "")
    endif()
    set(enlaces "")
    foreach(propiedad LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(suyos ${t} ${propiedad})
      if(suyos)
        list(APPEND enlaces ${suyos})
      endif()
    endforeach()
    get_target_property(fuentes ${t} SOURCES)
    if(NOT fuentes)
      set(fuentes "")
    endif()
    string(APPEND texto "objetivo ${t}\ntipo ${tipo}\ncarpeta ${carpeta}\norden ${orden}\n"
                        "sin_pantallas ${sin}\nenlaces ${enlaces}\nfuentes ${fuentes}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velmar_grafo.txt CONTENT "${texto}" @ONLY)
endfunction()

# Written once the top-level folder and everything it adds have been read, so an edge
# added after a library's velmar_library (or in another folder) is in it.
get_property(velmar_grafo_pedido GLOBAL PROPERTY VELMAR_GRAFO_PEDIDO)
if(NOT velmar_grafo_pedido)
  set_property(GLOBAL PROPERTY VELMAR_GRAFO_PEDIDO TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmar_escribir_grafo)
endif()
