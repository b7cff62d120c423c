# The Linux program mends a torn day file before its first append, and logs
# it: a pty stands in for the receiver.
if(NOT WIN32)
  add_test(NAME e2e_torn_day_file
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/torn-tail.sh $<TARGET_FILE:orvitel>
      $<TARGET_FILE:orvitel-track> expect)
  set_tests_properties(e2e_torn_day_file PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
