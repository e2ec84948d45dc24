# pendra_add_test(name [CORE] SOURCES a.cpp b.cpp LIBS lib...)
# Every test binary gets the shared test main (QApplication on the offscreen platform, a private
# HOME and XDG_CONFIG_HOME per run) and runs under ctest. CORE: a QCoreApplication instead, for
# tests of code that links no widget library.
function(pendra_add_test name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_CORE)
    target_link_libraries(${name} PRIVATE pendra_testsupport_core ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE pendra_testsupport ${ARG_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # The sanitizers make the slowest binaries (the creation's fault walk) several times slower.
  set(timeout 300)
  set(sanitizer_env)
  if(PENDRA_SANITIZE)
    set(timeout 1200)
    # The browser engine's own code frees some objects with a mismatched size (it is built without
    # the sanitizers); that one check is off, every other stays.
    set(sanitizer_env ";ASAN_OPTIONS=new_delete_type_mismatch=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  # The browser engine refuses to start its sandbox as root (CI); the tests run it without.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;PENDRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};PENDRA_BINARY_DIR=${CMAKE_BINARY_DIR}${sanitizer_env}"
    TIMEOUT ${timeout})
endfunction()

# Each tests/<folder>/test_<unit>.cpp is one small binary named <folder>_<unit>; EXCEPT names
# units registered by hand, CORE gives them all the main without widgets.
function(pendra_add_tests_in_folder folder)
  cmake_parse_arguments(ARG "CORE" "" "LIBS;EXCEPT" ${ARGN})
  set(core)
  if(ARG_CORE)
    set(core CORE)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(src IN LISTS tests)
    get_filename_component(stem "${src}" NAME_WE)
    string(REGEX REPLACE "^test_" "" unit "${stem}")
    if(unit IN_LIST ARG_EXCEPT)
      continue()
    endif()
    pendra_add_test(${folder}_${unit} ${core} SOURCES "${src}" LIBS ${ARG_LIBS})
  endforeach()
endfunction()
