# cmake -DIN=file -DOUT=file.gz -P gzip.cmake: the strongest gzip, with no name or time
# stamp stored, as Debian wants its manual pages and changelogs.
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "gzip ${IN} failed: ${status}")
endif()
file(RENAME ${OUT}.new ${OUT})
