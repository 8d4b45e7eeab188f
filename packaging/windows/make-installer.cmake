# Compiles the Windows installer (skyloom.nsi) from an install tree: writes
# the uninstaller's list of that tree's files and folders, compiles and runs
# the first pass that writes the uninstaller (under wine where the host is
# not Windows: in WINEPREFIX if the environment names one, else in a prefix
# of its own, removed afterwards), then compiles the installer.
#
# cmake -DMAKENSIS=makensis -DSTAGE=tree -DVERSION=1.0.0 -DICON=skyloom.ico
#       -DOUTFILE=setup.exe [-DCOMPRESSOR=zlib] [-DWINE=wine] -P make-installer.cmake
cmake_policy(VERSION 3.25)
foreach(name IN ITEMS MAKENSIS STAGE VERSION ICON OUTFILE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "make-installer.cmake needs -D${name}=...")
  endif()
endforeach()

# The uninstaller deletes each file, then each folder from the deepest up;
# a folder that is not empty then (the user's own files) stays.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/*")
list(REMOVE_ITEM dirs ${files})
list(SORT dirs ORDER DESCENDING)
set(lines "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND lines "  Delete \"$INSTDIR\\${file}\"\n")
endforeach()
foreach(dir IN LISTS dirs)
  string(REPLACE "/" "\\" dir "${dir}")
  string(APPEND lines "  RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
set(file_list "${OUTFILE}.files.nsh")
file(WRITE "${file_list}" "${lines}")

# The copyright line of the licence the installer shows, year and all, as
# the programs' version resources carry it.
file(STRINGS "${STAGE}/LICENSE.txt" copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT copyright)
  message(FATAL_ERROR "${STAGE}/LICENSE.txt holds no copyright line")
endif()

string(REGEX MATCHALL "[0-9]+" quad "${VERSION}.0.0.0")
list(SUBLIST quad 0 4 quad)
list(JOIN quad "." quad)
set(compressor)
if(COMPRESSOR)
  set(compressor "-DCOMPRESSOR=${COMPRESSOR}")
endif()
get_filename_component(script "${CMAKE_CURRENT_LIST_DIR}/skyloom.nsi" ABSOLUTE)
set(common -V2 -WX -DVERSION=${VERSION} -DVERSION_QUAD=${quad} "-DCOPYRIGHT=${copyright}" -DICON=${ICON})

# The first pass, and its run, which writes the uninstaller.
set(maker "${OUTFILE}.uninstaller-maker.exe")
set(uninstaller "${OUTFILE}.uninstall.exe")
file(REMOVE "${uninstaller}")
if(CMAKE_HOST_WIN32)
  file(TO_NATIVE_PATH "${uninstaller}" uninstaller_on_windows)
  set(run_maker "${maker}")
else()
  # wine's drive Z: is the host's root.
  string(REPLACE "/" "\\" uninstaller_on_windows "Z:${uninstaller}")
  if(NOT WINE)
    set(WINE wine)
  endif()
  set(run_maker "${WINE}" "${maker}")
  set(own_prefix)
  if(NOT DEFINED ENV{WINEPREFIX})
    string(RANDOM LENGTH 8 token)
    set(own_prefix "${OUTFILE}.wine-${token}")
    set(ENV{WINEPREFIX} "${own_prefix}")
    # Neither Mono nor Gecko, and nowhere to draw: the maker shows nothing.
    set(ENV{WINEDLLOVERRIDES} "mscoree=;mshtml=")
    unset(ENV{DISPLAY})
    unset(ENV{WAYLAND_DISPLAY})
  endif()
  set(ENV{WINEDEBUG} "-all")
endif()
execute_process(
  COMMAND "${MAKENSIS}" ${common} -DUNINSTALLER_MAKER -DFILE_LIST=${file_list} -DOUTFILE=${maker}
          "-DUNINSTALLER=${uninstaller_on_windows}" -DCOMPRESSOR=zlib ${script}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${run_maker} RESULT_VARIABLE maker_status OUTPUT_VARIABLE maker_output ERROR_VARIABLE maker_output)
if(NOT CMAKE_HOST_WIN32 AND own_prefix)
  execute_process(COMMAND wineserver --kill)
  execute_process(COMMAND wineserver --wait)
  file(REMOVE_RECURSE "${own_prefix}")
endif()
file(REMOVE "${maker}" "${file_list}")
if(NOT maker_status EQUAL 0 OR NOT EXISTS "${uninstaller}")
  message(FATAL_ERROR "The uninstaller maker did not write ${uninstaller} (status ${maker_status}): ${maker_output}")
endif()

execute_process(
  COMMAND "${MAKENSIS}" ${common} -DSTAGE=${STAGE} -DOUTFILE=${OUTFILE} "-DUNINSTALLER=${uninstaller}"
          ${compressor} ${script}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${uninstaller}")
