# The tools when a write fails or would destroy a day file, and their help;
# for the Windows build the tools run under Wine.
if(WIN32)
  set(tool_errors_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(tool_errors_runner "")
endif()
add_test(NAME e2e_tool_errors
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tool-errors.sh $<TARGET_FILE:orvitel-track>
    $<TARGET_FILE:orvitel-nmea> $<TARGET_FILE:orvitel-srt> ${tool_errors_runner})
set_tests_properties(e2e_tool_errors PROPERTIES TIMEOUT 120)
