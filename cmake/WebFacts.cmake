# Runs the page's facts program (RUN: the program that runs a wasm build, node) and keeps what
# it prints as OUT; a failed run leaves no file behind, so the build stops there.
execute_process(COMMAND ${RUN} ${PROGRAM} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "${PROGRAM} failed: ${status}")
endif()
file(RENAME ${OUT}.part ${OUT})
