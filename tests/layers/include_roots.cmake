# Each layer library compiles against the include roots of its own folder and the
# folders below it, and nothing else: a header of its own layer or below is found, one
# of a layer above is not.
#
#   cmake -DCXX=compiler -DROOTS=build/layers -DWORK=dir -P include_roots.cmake

foreach(var CXX ROOTS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_roots.cmake: ${var} not set")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# layer; the roots it compiles with; a header it may include; one above it
set(cases
  "physics|physics|physics/body.h|world/object.h"
  "world|physics,world|world/world.h|entities/ship.h"
  "entities|physics,world,entities|entities/ship.h|present/camera.h"
  "data|data|data/entry_layout.h|shell/frame.h"
  "present|physics,world,entities,data,present|present/renderer.h|shell/frame.h"
  "net|physics,world,net|net/session.h|entities/ship.h"
  "match|physics,world,entities,data,present,net,match|match/match.h|shell/frame.h")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 layer)
  list(GET parts 1 roots)
  list(GET parts 2 own)
  list(GET parts 3 above)
  string(REPLACE "," ";" roots "${roots}")
  set(flags "")
  foreach(root IN LISTS roots)
    list(APPEND flags "-I${ROOTS}/${root}")
  endforeach()
  foreach(header IN ITEMS ${own} ${above})
    set(source "${WORK}/${layer}.cpp")
    file(WRITE "${source}" "#include \"${header}\"\n")
    execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only ${flags} "${source}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(header STREQUAL own AND NOT rc EQUAL 0)
      message(SEND_ERROR "${layer}: its own ${header} does not compile:\n${err}")
      math(EXPR failures "${failures} + 1")
    elseif(header STREQUAL above AND (rc EQUAL 0 OR NOT err MATCHES "${header}: No such file"))
      message(SEND_ERROR "${layer}: ${header}, a layer above, is not refused as missing:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures EQUAL 0)
  message(STATUS "include roots: each layer sees its own headers and those below, none above")
endif()
