# Run by the install step after a program of Skyloom's is installed: writes
# the prefix it was installed into, as the program will see it once
# installed (so without DESTDIR), into the program's .skyloom_prefix section
# (installation/own_folders_unix.cpp). Expects SKYLOOM_PROGRAM (the path
# under the prefix), SKYLOOM_OBJCOPY and SKYLOOM_INSTALL_RECORD_SIZE.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "$ENV{DESTDIR}${prefix}/${SKYLOOM_PROGRAM}")

# The section keeps its size: the prefix and a newline, padded with
# newlines, which the program reads as the end of the record.
string(LENGTH "${prefix}\n" length)
if(length GREATER_EQUAL SKYLOOM_INSTALL_RECORD_SIZE)
  message(FATAL_ERROR "The install prefix ${prefix} is longer than the ${SKYLOOM_INSTALL_RECORD_SIZE} bytes "
                      "that a program of Skyloom's keeps for it")
endif()
math(EXPR padding "${SKYLOOM_INSTALL_RECORD_SIZE} - ${length}")
string(REPEAT "\n" ${padding} tail)
set(record "${program}.install-record")
file(WRITE "${record}" "${prefix}\n${tail}")
# Written beside it and renamed over it, so a copy of the program that is
# running meanwhile keeps its file.
execute_process(COMMAND "${SKYLOOM_OBJCOPY}" --update-section ".skyloom_prefix=${record}"
                        "${program}" "${program}.recorded"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${record}")
file(RENAME "${program}.recorded" "${program}")
