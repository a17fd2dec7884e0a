# Runs the Windows test programs of a cross build under wine64 (scripts/wine/).
# Included by tests/CMakeLists.txt when cross-compiling for Windows. Provides:
#   - CMAKE_CROSSCOMPILING_EMULATOR: scripts/wine/run.sh on this build's private prefix,
#     so add_test(COMMAND <target>) runs the .exe under wine;
#   - the ctest fixture "wine": the prefix is set up and its server started once before
#     the tests that require it, and stopped once after them, so nothing is left running;
#   - quentessal_wine_test(<test>): makes a test require that fixture.
set(QUENTESSAL_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix"
    CACHE PATH "Private wine prefix of this build's test runs")
set(QUENTESSAL_WINE_SCRIPTS "${CMAKE_SOURCE_DIR}/scripts/wine")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUENTESSAL_WINE_SCRIPTS}/run.sh;${QUENTESSAL_WINEPREFIX}"
      CACHE STRING "Runs this build's Windows programs" FORCE)
endif()

add_test(NAME wine_prefix_start
         COMMAND ${QUENTESSAL_WINE_SCRIPTS}/prefix.sh start ${QUENTESSAL_WINEPREFIX})
add_test(NAME wine_prefix_stop
         COMMAND ${QUENTESSAL_WINE_SCRIPTS}/prefix.sh stop ${QUENTESSAL_WINEPREFIX})
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 120)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine TIMEOUT 60)

function(quentessal_wine_test name)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine)
endfunction()
