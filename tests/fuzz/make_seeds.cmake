# Packed and nested copies of vorlanth.dat for the fuzz cases, made by `dat`:
#
#   cmake -DDAT=/usr/bin/dat -DSOURCE=vorlanth.dat -DOUT=dir -P make_seeds.cmake
#
# plain.dat is the file as it is, objects-packed.dat packs each object on its own,
# packed.dat the whole file, and nested.dat carries a second copy of the file as one
# more object.

foreach(var DAT SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_seeds.cmake: ${var} not set")
  endif()
endforeach()

file(MAKE_DIRECTORY "${OUT}")

function(dat_run)
  execute_process(COMMAND "${DAT}" ${ARGN} WORKING_DIRECTORY "${OUT}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dat ${ARGN} failed (${rc}):\n${out}${err}")
  endif()
endfunction()

configure_file("${SOURCE}" "${OUT}/plain.dat" COPYONLY)

# -n0 keeps the order the game reads by index; -s1 adds no grabber information.
foreach(pair "objects-packed;-c1" "packed;-c2")
  list(GET pair 0 name)
  list(GET pair 1 mode)
  configure_file("${SOURCE}" "${OUT}/${name}.dat" COPYONLY)
  dat_run(-n0 -s1 ${mode} "${name}.dat")
endforeach()

configure_file("${SOURCE}" "${OUT}/nested.dat" COPYONLY)
configure_file("${SOURCE}" "${OUT}/inner.dat" COPYONLY)
dat_run(-n0 -s1 "nested.dat" -t FILE -a "inner.dat")
file(REMOVE "${OUT}/inner.dat")
