# The Linux program on a terminal: a line for each change, nothing when
# standard error is not a terminal, -h and --help.
if(NOT WIN32)
  add_test(NAME e2e_terminal_lines
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/terminal_lines.py $<TARGET_FILE:orvitel>)
  set_tests_properties(e2e_terminal_lines PROPERTIES TIMEOUT 180)
endif()
# Today's receivers on a pty: the rate found, the talker explained, a rollover date.
if(NOT WIN32)
  add_test(NAME e2e_receiver_findings
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/receiver_findings.py $<TARGET_FILE:orvitel>)
  set_tests_properties(e2e_receiver_findings PROPERTIES TIMEOUT 120)
endif()
