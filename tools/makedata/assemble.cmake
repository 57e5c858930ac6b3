# Assembles vorlanth.dat from the files vorlanth_make_assets wrote.
#
#   cmake -DDAT=/usr/bin/dat -DSTAGE=dir -DOUT=file.dat -P assemble.cmake
#
# The game reads entries by index, so the order of the layout's lines is the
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

# The layout the generator wrote from the game's own entry table: one line per
# entry, in index order, "TYPE FILE [NAME]". Neighbouring entries of one type are
# one dat call, because -t applies to every file in a call.
file(STRINGS "${STAGE}/layout.txt" entries)
set(type "")
set(files "")
set(renames "")
macro(flush_group)
  if(files)
    dat_run(-n0 -c0 "${OUT}" -t ${type} -a ${files})
  endif()
  set(files "")
endmacro()
foreach(entry IN LISTS entries)
  string(REPLACE " " ";" words "${entry}")
  list(LENGTH words count)
  list(GET words 0 entry_type)
  list(GET words 1 entry_file)
  if(NOT entry_type STREQUAL type)
    flush_group()
    set(type "${entry_type}")
  endif()
  list(APPEND files "${entry_file}")
  if(count GREATER 2)
    # dat names an object after its file (palette.bmp is PALETTE_BMP); the game
    # looks this one up by the name the layout gives it.
    list(GET words 2 entry_name)
    string(TOUPPER "${entry_file}" object)
    string(REPLACE "." "_" object "${object}")
    list(APPEND renames "${object}=${entry_name}")
  endif()
endforeach()
flush_group()

foreach(rename IN LISTS renames)
  string(REPLACE "=" ";" parts "${rename}")
  list(GET parts 0 object)
  list(GET parts 1 name)
  dat_run("${OUT}" ${object} NAME=${name})
endforeach()
# Drop the grabber's dates and source paths so the file is reproducible.
dat_run(-s1 "${OUT}")
