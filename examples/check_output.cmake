# Runs an example (through the cross build's emulator, if any) and compares its standard output
# with the expected text, line ends taken as LF.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with ${rc}\n${out}\n${err}")
endif()
file(READ ${EXPECTED} expected)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} printed:\n${out}\nexpected:\n${expected}")
endif()
