# The parts of a Windows build made on Linux with mingw-w64 that the
# toolchain file cannot know: where the cross-built Qt is, GoogleTest built
# with the same compiler, the mingw runtime DLLs, and wine to run the tests.

# Qt for Windows, as scripts/build-qt-windows installs it into its cache.
if(NOT SKYLOOM_QT_WINDOWS_PREFIX)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows --print-prefix
    OUTPUT_VARIABLE SKYLOOM_QT_WINDOWS_PREFIX
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS ${SKYLOOM_QT_WINDOWS_PREFIX}/.complete)
  message(FATAL_ERROR "There is no Qt for Windows at ${SKYLOOM_QT_WINDOWS_PREFIX}: "
                      "build it first with scripts/build-qt-windows (it is kept for later builds).")
endif()
message(STATUS "Qt for Windows: ${SKYLOOM_QT_WINDOWS_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH ${SKYLOOM_QT_WINDOWS_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${SKYLOOM_QT_WINDOWS_PREFIX})
# moc, rcc and uic come from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
file(GLOB _skyloom_host_qt_config /usr/lib/*/cmake/Qt6/Qt6Config.cmake)
list(GET _skyloom_host_qt_config 0 _skyloom_host_qt_config)
get_filename_component(QT_HOST_PATH_CMAKE_DIR ${_skyloom_host_qt_config} DIRECTORY)
get_filename_component(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH_CMAKE_DIR} DIRECTORY)

# The folders of the DLLs that every program here needs: Qt's, and the
# mingw runtime's (the C++ library and the unwinder in the posix compiler's
# folder, the threads library in the sysroot).
set(SKYLOOM_DLL_DIRS ${SKYLOOM_QT_WINDOWS_PREFIX}/bin)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}")
  endif()
  get_filename_component(dir ${path} DIRECTORY)
  list(APPEND SKYLOOM_DLL_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES SKYLOOM_DLL_DIRS)

if(BUILD_TESTING)
  # GoogleTest from the source that libgtest-dev ships, built in this tree
  # with the same compiler; it provides GTest::gtest_main.
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's source is missing from /usr/src/googletest (libgtest-dev)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

  # Every test program runs under wine, through tests/windows/wine-run, in
  # the prefix that the wine_prefix fixture makes and removes (tests added
  # with skyloom_add_test require it). The DLLs come from the Qt and mingw
  # folders on WINEPATH, as Windows finds DLLs on PATH.
  find_program(SKYLOOM_WINE NAMES wine REQUIRED)
  set(SKYLOOM_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  list(JOIN SKYLOOM_DLL_DIRS ";" SKYLOOM_WINEPATH)
  # The offscreen platform on Windows looks for fonts only in this folder;
  # the captions are measured against the stand-in face found there.
  set(SKYLOOM_TEST_FONT_DIR /usr/share/fonts/truetype/liberation2)
  set(SKYLOOM_WINE_ENV ${PROJECT_BINARY_DIR}/wine-env.sh)
  file(CONFIGURE OUTPUT ${SKYLOOM_WINE_ENV} CONTENT [[
# Written by CMake: where tests/windows/wine-run finds its prefix and DLLs.
WINEPREFIX='@SKYLOOM_WINE_PREFIX@'
WINEPATH='@SKYLOOM_WINEPATH@'
SKYLOOM_WINE='@SKYLOOM_WINE@'
SKYLOOM_TEST_FONT_DIR='@SKYLOOM_TEST_FONT_DIR@'
]] @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run ${SKYLOOM_WINE_ENV})
endif()

