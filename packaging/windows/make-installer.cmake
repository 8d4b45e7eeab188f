# Compiles the Windows installer (skyloom.nsi) from an install tree: writes
# the uninstaller's list of that tree's files and folders, then runs
# makensis.
#
# cmake -DMAKENSIS=makensis -DSTAGE=tree -DVERSION=1.0.0 -DICON=skyloom.ico
#       -DOUTFILE=setup.exe [-DCOMPRESSOR=zlib] -P make-installer.cmake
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

string(REGEX MATCHALL "[0-9]+" quad "${VERSION}.0.0.0")
list(SUBLIST quad 0 4 quad)
list(JOIN quad "." quad)
set(compressor)
if(COMPRESSOR)
  set(compressor "-DCOMPRESSOR=${COMPRESSOR}")
endif()
get_filename_component(script "${CMAKE_CURRENT_LIST_DIR}/skyloom.nsi" ABSOLUTE)
execute_process(
  COMMAND "${MAKENSIS}" -V2 -WX -DVERSION=${VERSION} -DVERSION_QUAD=${quad} -DSTAGE=${STAGE}
          -DFILE_LIST=${file_list} -DICON=${ICON} -DOUTFILE=${OUTFILE} ${compressor} ${script}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${file_list}")
