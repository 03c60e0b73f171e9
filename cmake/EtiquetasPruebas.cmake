# Included by CTest after the cases of one test executable have been discovered: gives
# every case a label for its kind, read from what the file holding its suite uses, so
# that `ctest -L unit` (or database, screen, sweep, process) runs one kind alone and a
# new test is labelled without anyone keeping a list. Read at every CTest run, so an
# edited test file is labelled afresh without configuring again.
#   velmar_lista    name of the variable that holds the executable's discovered cases
#   velmar_fuentes  the executable's source files
#   velmar_programa the executable's name, a label of its own too

foreach(_fuente IN LISTS velmar_fuentes)
  if(NOT _fuente MATCHES "\\.cpp$" OR NOT EXISTS "${_fuente}")
    continue()
  endif()
  file(READ "${_fuente}" _texto)
  # A suite's fixture often lives in a header beside it (which may include another):
  # what those use counts too.
  set(_leidas "")
  set(_pendiente "${_texto}")
  while(NOT _pendiente STREQUAL "")
    string(REGEX MATCHALL "#include \"[^\"]+\\.h\"" _cabeceras "${_pendiente}")
    set(_pendiente "")
    foreach(_cabecera IN LISTS _cabeceras)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" _cabecera "${_cabecera}")
      get_filename_component(_nombre "${_cabecera}" NAME)
      list(FIND _leidas "${_nombre}" _ya)
      if(NOT _ya EQUAL -1)
        continue()
      endif()
      list(APPEND _leidas "${_nombre}")
      foreach(_otra IN LISTS velmar_fuentes)
        get_filename_component(_nombre_otra "${_otra}" NAME)
        if(_nombre_otra STREQUAL _nombre)
          file(READ "${_otra}" _texto_cabecera)
          string(APPEND _texto "${_texto_cabecera}")
          string(APPEND _pendiente "${_texto_cabecera}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  # The heaviest thing a file uses names its kind: another process, then widgets,
  # then a database; a file that uses none of them holds unit tests.
  if(_texto MATCHES "QProcess")
    set(_tipo process)
  elseif(_texto MATCHES "QTest::|findChild|QWidget|QDialog|FormularioDemoFixture")
    set(_tipo screen)
  elseif(_texto MATCHES "TempDatabase|BaseConectada|AppFixture|BaseDatosPrueba|support/Fixtures|QSqlDatabase|ado::Connection|Connection cn|gDB\\(|DB_Dll|Recordset|EsquemaEmbebido|[Ss]qlite")
    set(_tipo database)
  else()
    set(_tipo unit)
  endif()
  string(REGEX MATCHALL "TEST(_F|_P)?\\([ \t\r\n]*[A-Za-z0-9_]+" _casos "${_texto}")
  foreach(_caso IN LISTS _casos)
    string(REGEX REPLACE "^TEST(_F|_P)?\\([ \t\r\n]*" "" _suite "${_caso}")
    set(_tipo_de_${_suite} ${_tipo})
  endforeach()
endforeach()

foreach(_prueba IN LISTS ${velmar_lista})
  # "Prefijo/Suite.Caso/parametro" or "Suite.Caso": the suite is what stands before the dot.
  string(REGEX REPLACE "^([^./]*/)?([A-Za-z0-9_]+)\\..*$" "\\2" _suite "${_prueba}")
  if(_suite MATCHES "^Barrido")
    set(_tipo sweep)
  elseif(DEFINED _tipo_de_${_suite})
    set(_tipo ${_tipo_de_${_suite}})
  else()
    set(_tipo database)
  endif()
  set_tests_properties("${_prueba}" PROPERTIES LABELS "${_tipo};${velmar_programa}")
endforeach()
