# Checks what Explorer and the Windows loader read from each program's
# resources, as the resource compiler reads them back out of the .exe:
# the version resource (its numbers and the strings that the Details tab
# shows) and the manifest (run as the user, per-monitor DPI awareness v2,
# Windows 10 and 11, the version 6 common controls).
#
# cmake -DWINDRES=windres -DVERSION=1.0.0 -DPROGRAMS="a.exe;b.exe"
#       -P check_program_resources.cmake
cmake_policy(VERSION 3.25)

string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers ", " numbers)
set(descriptions)
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name "${program}" NAME)
  execute_process(COMMAND "${WINDRES}" -i "${program}" -O rc
                  OUTPUT_VARIABLE rc ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read the resources of ${program}: ${errors}")
  endif()
  set(faults)
  # check(WHAT REGEX): the decompiled resources match REGEX.
  macro(check what regex)
    if(NOT rc MATCHES "${regex}")
      list(APPEND faults "${what}")
    endif()
  endmacro()
  check("FILEVERSION ${numbers}" "\n *FILEVERSION ${numbers}\n")
  check("PRODUCTVERSION ${numbers}" "\n *PRODUCTVERSION ${numbers}\n")
  check("FileVersion ${VERSION}" "VALUE \"FileVersion\", \"${VERSION}\"")
  check("ProductVersion ${VERSION}" "VALUE \"ProductVersion\", \"${VERSION}\"")
  check("ProductName Skyloom" "VALUE \"ProductName\", \"Skyloom\"")
  check("OriginalFilename ${name}" "VALUE \"OriginalFilename\", \"${name}\"")
  check("a CompanyName" "VALUE \"CompanyName\", \"[^\"]+\"")
  check("a LegalCopyright" "VALUE \"LegalCopyright\", \"Copyright [0-9]+ [^\"]+\"")
  check("a FileDescription" "VALUE \"FileDescription\", \"([^\"]+)\"")
  list(APPEND descriptions "${CMAKE_MATCH_1}")
  # The manifest comes out as quoted lines, each " doubled.
  check("a manifest" "/\\* Type: 24")
  check("asInvoker" "requestedExecutionLevel level=\"\"asInvoker\"\"")
  check("PerMonitorV2" "<dpiAwareness [^>]*>PerMonitorV2</dpiAwareness>")
  check("Windows 10 and 11 as supported" "supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"")
  check("the common controls 6" "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\"")
  if(faults)
    list(JOIN faults ", " faults)
    message(FATAL_ERROR "${program} lacks in its resources: ${faults}")
  endif()
  message(STATUS "ok: ${name} carries version ${VERSION} and its manifest")
endforeach()

list(LENGTH descriptions count)
list(REMOVE_DUPLICATES descriptions)
list(LENGTH descriptions distinct)
if(NOT distinct EQUAL count)
  message(FATAL_ERROR "The programs share one FileDescription, so Task Manager cannot tell them apart")
endif()
