# The whole recipe of vorlanth.dat, from nothing: our generator writes the assets,
# assemble.cmake packs them with `dat`, the palette's pad bytes are cleared so the
# same sources always give the same bytes, and the checker loads the result.
#
#   cmake -DMAKE_ASSETS=tool -DCLEAR_PAD=tool -DCHECK=tool -DDAT=/usr/bin/dat
#         -DSTAGE=dir -DOUT=file.dat -P build_data.cmake
#
# The file is built under a temporary name and moved into place only once checked,
# so a bad file never looks up to date.

foreach(var MAKE_ASSETS CLEAR_PAD CHECK DAT STAGE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_data.cmake: ${var} not set")
  endif()
endforeach()

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc})")
  endif()
endfunction()

set(final "${OUT}")
file(MAKE_DIRECTORY "${STAGE}")
run_step("${MAKE_ASSETS}" "${STAGE}")
set(OUT "${final}.new")
include("${CMAKE_CURRENT_LIST_DIR}/assemble.cmake")
run_step("${CLEAR_PAD}" "${OUT}")
run_step("${CHECK}" "${OUT}")
file(RENAME "${OUT}" "${final}")
