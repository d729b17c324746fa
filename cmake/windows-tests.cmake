# The tests of a Windows build made on this machine: GoogleTest compiled from
# Debian's sources (package googletest) with the cross compiler, and every
# test program run under wine, in a wine prefix of the build's own.
set(DORVA_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH
    "GoogleTest sources to build with the cross compiler")
find_program(DORVA_WINE wine)
find_program(DORVA_WINESERVER wineserver)

if(NOT EXISTS ${DORVA_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(WARNING "GoogleTest sources not found in ${DORVA_GOOGLETEST_SOURCE}: the tests are not built")
  return()
endif()
if(NOT DORVA_WINE OR NOT DORVA_WINESERVER)
  message(WARNING "wine not found: the tests are not built")
  return()
endif()

enable_language(C)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${DORVA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# It names its targets GTest::gtest and GTest::gtest_main, as find_package does.
set(GTest_FOUND TRUE)

# Every test program runs under wine in the build's prefix, with the
# variables of tests/wine/lib.bash.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/wine/run ${CMAKE_BINARY_DIR})
