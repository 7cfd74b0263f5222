# Runs BINARY with an empty standard input and writes its output as a C++ byte list to OUTPUT.
execute_process(COMMAND ${BINARY} INPUT_FILE /dev/null OUTPUT_FILE ${OUTPUT}.txt
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} exited with ${status}")
endif()
file(READ ${OUTPUT}.txt hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," list "${hex}")
file(WRITE ${OUTPUT} "${list}\n")
