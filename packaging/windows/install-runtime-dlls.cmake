# Install-time script: copies into the install prefix the DLLs that the
# given Windows programs and plug-ins import, and those that these import in
# turn, as found in the given folders. A DLL found in none of them is taken
# to be part of Windows. Names are matched without regard to case, as
# Windows does, whatever case the import tables and the files use.
#
# Set before including: SKYLOOM_OBJDUMP and SKYLOOM_STRIP (mingw's),
# SKYLOOM_DLL_DIRS, SKYLOOM_PE_FILES.
cmake_policy(VERSION 3.25)

foreach(dir IN LISTS SKYLOOM_DLL_DIRS)
  file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    if(NOT DEFINED "dll_at_${name}")
      set("dll_at_${name}" "${dll}")
    endif()
  endforeach()
endforeach()

set(queue ${SKYLOOM_PE_FILES})
set(seen)
set(runtime_dlls)
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND "${SKYLOOM_OBJDUMP}" -p "${file}"
                  OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SKYLOOM_OBJDUMP} cannot read ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    if(DEFINED "dll_at_${name}" AND NOT name IN_LIST seen)
      list(APPEND seen "${name}")
      list(APPEND runtime_dlls "${dll_at_${name}}")
      list(APPEND queue "${dll_at_${name}}")
    endif()
  endforeach()
endwhile()

if(NOT runtime_dlls)
  message(FATAL_ERROR "None of ${SKYLOOM_PE_FILES} imports a DLL from ${SKYLOOM_DLL_DIRS}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES ${runtime_dlls})

# A stripping install (CPack's, for the ZIP) strips these and the plug-ins
# too; install(TARGETS) strips only the programs. The mingw runtime DLLs
# come with their debugging sections, ten times their code.
if(CMAKE_INSTALL_DO_STRIP)
  file(GLOB_RECURSE installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
  foreach(dll IN LISTS installed)
    execute_process(COMMAND "${SKYLOOM_STRIP}" --strip-unneeded "${dll}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
