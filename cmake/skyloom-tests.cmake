# How a test that runs one of this build's programs is added, in one place.
#
#   skyloom_add_test(<name> [COMMAND <program> <argument>...] [TIMEOUT <seconds>]
#                    [ENVIRONMENT <variable=value>...]
#                    [ENVIRONMENT_MODIFICATION <variable=op:value>...])
#
# COMMAND defaults to the target called <name>, TIMEOUT to 300 seconds. In
# the Windows build the program runs under wine (CMAKE_CROSSCOMPILING_EMULATOR)
# in the prefix that the wine_prefix fixture makes, so the test requires that
# fixture.
#
#   skyloom_add_qt_test(<name> ...)
#
# The same for a program with Qt windows: it runs on the offscreen platform,
# so no test needs a display unless it starts one of its own, with a config
# folder of its own in the build tree.

set(SKYLOOM_TEST_TIMEOUT 300)

function(skyloom_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;ENVIRONMENT;ENVIRONMENT_MODIFICATION")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "skyloom_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_COMMAND)
    set(arg_COMMAND ${name})
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${SKYLOOM_TEST_TIMEOUT})
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_property(TEST ${name} PROPERTY TIMEOUT ${arg_TIMEOUT})
  if(arg_ENVIRONMENT)
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
  endif()
  if(arg_ENVIRONMENT_MODIFICATION)
    set_property(TEST ${name} PROPERTY ENVIRONMENT_MODIFICATION ${arg_ENVIRONMENT_MODIFICATION})
  endif()
  if(SKYLOOM_WINE_PREFIX)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  endif()
endfunction()

function(skyloom_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  # A window that saves or opens a campaign notes it among the recent ones,
  # in the user's config folder: the test's own here, not the developer's.
  skyloom_add_test(${name} ${arg_UNPARSED_ARGUMENTS}
                   ENVIRONMENT QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config
                               ${arg_ENVIRONMENT})
endfunction()
