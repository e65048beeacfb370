# Run by ctest before the tests that read the demo data: writes it once for
# the whole run, so that each test program copies it from here instead of
# writing it again. The folder is written aside and renamed whole.
#   cmake -DWRITER=<qeldemo> -DOUT=<folder> -P QelSharedData.cmake
file(REMOVE_RECURSE "${OUT}" "${OUT}.part")
execute_process(COMMAND "${WRITER}" "${OUT}.part" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${OUT}.part")
  message(FATAL_ERROR "${WRITER} could not write ${OUT}: ${rc}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
