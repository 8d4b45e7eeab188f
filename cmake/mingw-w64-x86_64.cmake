# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers.
# The posix thread model is the one whose libstdc++ has std::thread and
# std::jthread; the win32 one lacks them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKYLOOM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKYLOOM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKYLOOM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SKYLOOM_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot and from the prefixes
# named in CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH (the cross-built Qt and
# GoogleTest); programs that run during the build come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SKYLOOM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
