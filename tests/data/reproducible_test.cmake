# Two builds of the data file from the same sources, each in a folder of its own,
# must be the same bytes: machines that play each other compare their data files.
#
#   cmake -DMAKE_ASSETS=... -DCLEAR_PAD=... -DCHECK=... -DDAT=... -DRECIPE=build_data.cmake
#         -DSCRATCH=dir -P reproducible_test.cmake

file(REMOVE_RECURSE "${SCRATCH}")
foreach(run first second)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DMAKE_ASSETS=${MAKE_ASSETS}" "-DCLEAR_PAD=${CLEAR_PAD}" "-DCHECK=${CHECK}"
            "-DDAT=${DAT}" "-DSTAGE=${SCRATCH}/${run}/assets" "-DOUT=${SCRATCH}/${run}/vorlanth.dat"
            -P "${RECIPE}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} build of the data file failed (${rc})")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/first/vorlanth.dat" "${SCRATCH}/second/vorlanth.dat"
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND cmp -l "${SCRATCH}/first/vorlanth.dat" "${SCRATCH}/second/vorlanth.dat"
                  OUTPUT_VARIABLE bytes)
  message(FATAL_ERROR "two builds of the data file differ (offset, then the two bytes in octal):\n${bytes}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
