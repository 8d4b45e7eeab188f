# Checks that each Windows program carries the rain-cloud icon in its
# resources: every picture of skyloom.ico (the bitmap that follows its
# directory entry) is in the program's file byte for byte, as the resource
# compiler stores an icon's pictures unchanged.
#
# cmake -DICO=skyloom.ico -DPROGRAMS="a.exe;b.exe" -P check_icon_resource.cmake
cmake_policy(VERSION 3.25)
file(READ "${ICO}" ico HEX)
# ICONDIR: reserved, type 1, count; then 16-byte entries whose last two
# little-endian 32-bit fields are the picture's size and offset.
string(SUBSTRING "${ico}" 8 4 count_hex)
string(SUBSTRING "${count_hex}" 2 2 high)
string(SUBSTRING "${count_hex}" 0 2 low)
math(EXPR count "0x${high}${low}")
if(count LESS 1)
  message(FATAL_ERROR "${ICO} holds no picture")
endif()

function(le32 hex position out)
  string(SUBSTRING "${hex}" ${position} 8 bytes)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" bytes "${bytes}")
  math(EXPR value "0x${bytes}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(pictures)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  math(EXPR entry "(6 + 16 * ${i}) * 2")
  math(EXPR size_at "${entry} + 16")
  math(EXPR offset_at "${entry} + 24")
  le32("${ico}" ${size_at} size)
  le32("${ico}" ${offset_at} offset)
  math(EXPR start "${offset} * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${ico}" ${start} ${length} picture)
  list(APPEND pictures "${picture}")
endforeach()

foreach(program IN LISTS PROGRAMS)
  file(READ "${program}" binary HEX)
  set(i 0)
  foreach(picture IN LISTS pictures)
    string(FIND "${binary}" "${picture}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${program} lacks picture ${i} of ${ICO} in its resources")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  message(STATUS "ok: ${program} carries all ${count} pictures of the icon")
endforeach()
