# Included by CTest after the cases of one test executable have been discovered: gives
# every case a label for its kind, so that `ctest -L unit` (or database, screen, sweep,
# process) runs one kind alone. Each test file declares its kind in a line of its own,
# "// Test kind: <unit|database|screen|process>"; a file without one is labelled
# "sin_tipo", and tests/capas fails on it and on a kind the file's fixtures contradict.
# The refusal sweeps (suites named Barrido...) are labelled sweep whatever their file's
# kind. Read at every CTest run, so an edited test file is labelled afresh without
# configuring again.
#   velmar_lista    name of the variable that holds the executable's discovered cases
#   velmar_fuentes  the executable's source files
#   velmar_programa the executable's name, a label of its own too
#   velmar_mostrar  set (cmake -P, tests/capas): print "<case>=<labels>" instead

foreach(_fuente IN LISTS velmar_fuentes)
  if(NOT _fuente MATCHES "\\.cpp$" OR NOT EXISTS "${_fuente}")
    continue()
  endif()
  file(READ "${_fuente}" _texto)
  if(_texto MATCHES "// Test kind: ([a-z]+)")
    set(_tipo "${CMAKE_MATCH_1}")
  else()
    set(_tipo sin_tipo)
  endif()
  # Every macro that names a suite: TEST, TEST_F, TEST_P, TYPED_TEST, TYPED_TEST_P.
  string(REGEX MATCHALL "(TYPED_)?TEST(_F|_P)?\\([ \t\r\n]*[A-Za-z0-9_]+" _casos "${_texto}")
  foreach(_caso IN LISTS _casos)
    string(REGEX REPLACE "^(TYPED_)?TEST(_F|_P)?\\([ \t\r\n]*" "" _suite "${_caso}")
    set(_tipo_de_${_suite} ${_tipo})
  endforeach()
endforeach()

foreach(_prueba IN LISTS ${velmar_lista})
  # What stands before the dot names the suite, with an instantiation's prefix and a
  # typed suite's type index around it: "Suite.Caso", "Prefijo/Suite.Caso/parametro",
  # "Suite/0.Caso", "Prefijo/Suite/0.Caso". The suite is the part a file declares.
  string(REGEX REPLACE "\\..*$" "" _antes "${_prueba}")
  string(REPLACE "/" ";" _partes "${_antes}")
  set(_tipo sin_tipo)
  foreach(_suite IN LISTS _partes)
    if(_suite MATCHES "^Barrido")
      set(_tipo sweep)
      break()
    elseif(DEFINED _tipo_de_${_suite})
      set(_tipo ${_tipo_de_${_suite}})
    endif()
  endforeach()
  if(DEFINED velmar_mostrar)
    message("${_prueba}=${_tipo};${velmar_programa}")
  else()
    set_tests_properties("${_prueba}" PROPERTIES LABELS "${_tipo};${velmar_programa}")
  endif()
endforeach()
