# Assembles vorlanth.dat from the files vorlanth_make_assets wrote.
#
#   cmake -DDAT=/usr/bin/dat -DSTAGE=dir -DOUT=file.dat -P assemble.cmake
#
# The game reads entries by index, so the order of the groups below is the
# file's layout; -n0 keeps insertion order instead of sorting by name.

foreach(var DAT STAGE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble.cmake: ${var} not set")
  endif()
endforeach()

# dat adds to an existing file, so start from nothing.
file(REMOVE "${OUT}")

function(dat_run)
  execute_process(
    COMMAND "${DAT}" ${ARGN}
    WORKING_DIRECTORY "${STAGE}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dat ${ARGN} failed (${rc}):\n${out}${err}")
  endif()
endfunction()

# Each group is one dat call because -t applies to every file in a call.
set(groups
  "PAL;palette.bmp"                    # 0  Game_palette
  "DATA;spare1.txt"                    # 1  filler
  "BMP;rung1.bmp;rung2.bmp"            # 2, 3
  "SAMP;impact.wav;thrust.wav"         # 4, 5
  "BMP;explosion.bmp"                  # 6
  "DATA;spare7.txt;spare8.txt"         # 7, 8 filler
  "BMP;rock.bmp;ship1.bmp;ship2.bmp"   # 9, 10, 11
  "SAMP;shot.wav")                     # 12

# CMake flattens the groups into one list; a type word starts each group.
set(type "")
set(files "")
macro(flush_group)
  if(files)
    dat_run(-n0 -c0 "${OUT}" -t ${type} -a ${files})
  endif()
  set(files "")
endmacro()
foreach(item IN LISTS groups)
  if(item MATCHES "^(PAL|DATA|BMP|SAMP)$")
    flush_group()
    set(type "${item}")
  else()
    list(APPEND files "${item}")
  endif()
endforeach()
flush_group()

# The game looks the palette up by this exact name.
dat_run("${OUT}" PALETTE_BMP NAME=Game_palette)
# Drop the grabber's dates and source paths so the file is reproducible.
dat_run(-s1 "${OUT}")
