# Runs the decoder on a capture, from the file and from standard input, and
# compares each output with the expected text. Line ends are compared without
# CR so that a console that adds them cannot fail the test.
#   cmake -DTOOL=... -DRUNNER=a|b|c [-DTALKERS=GN,GP] -DINPUT=... -DEXPECTED=... -P this
string(REPLACE "|" ";" runner "${RUNNER}")
set(options "")
if(TALKERS)
  set(options --talkers "${TALKERS}")
endif()
file(READ "${EXPECTED}" expected)

foreach(mode file stdin)
  if(mode STREQUAL "file")
    execute_process(COMMAND ${runner} "${TOOL}" ${options} "${INPUT}"
      OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
  else()
    execute_process(COMMAND ${runner} "${TOOL}" ${options} -
      INPUT_FILE "${INPUT}" OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "decoder (${mode}) exited with ${rc}")
  endif()
  string(REPLACE "\r\n" "\n" actual "${actual}")
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "decoder output (${mode}) differs from ${EXPECTED}:\n${actual}")
  endif()
endforeach()
