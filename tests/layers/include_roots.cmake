# Each layer library compiles against the source root behind its folder of refusals:
# a header of its own layer or below is found, one of a layer above is refused.
#
#   cmake -DCXX=compiler -DSOURCE=source-dir -DREFUSALS=build/layer_refusals -DWORK=dir -P include_roots.cmake

foreach(var CXX SOURCE REFUSALS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_roots.cmake: ${var} not set")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# layer; a header it may include; one above it
set(cases
  "physics|physics/body.h|world/object.h"
  "world|world/world.h|entities/ship.h"
  "entities|entities/ship.h|present/camera.h"
  "data|data/entry_layout.h|world/world.h"
  "present|present/renderer.h|shell/frame.h"
  "cpu|cpu/aim.h|present/camera.h"
  "net|net/net_session.h|entities/ship.h"
  "match|match/match.h|shell/frame.h")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 layer)
  list(GET parts 1 own)
  list(GET parts 2 above)
  set(flags "-I${REFUSALS}/${layer}" "-I${SOURCE}")
  foreach(header IN ITEMS ${own} ${above})
    set(source "${WORK}/${layer}.cpp")
    file(WRITE "${source}" "#include \"${header}\"\n")
    execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only ${flags} "${source}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(header STREQUAL own AND NOT rc EQUAL 0)
      message(SEND_ERROR "${layer}: its own ${header} does not compile:\n${err}")
      math(EXPR failures "${failures} + 1")
    elseif(header STREQUAL above AND (rc EQUAL 0 OR NOT err MATCHES "${layer}/ looks only down: ${header} is above it"))
      message(SEND_ERROR "${layer}: ${header}, a layer above, is not refused:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures EQUAL 0)
  message(STATUS "include roots: each layer sees its own headers and those below, none above")
endif()
