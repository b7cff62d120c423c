# The built program started with an empty port: start-up block, quit, exit 0.
if(WIN32)
  set(orvitel_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(orvitel_runner "")
endif()
add_test(NAME e2e_startup_empty_port
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup.sh $<TARGET_FILE:orvitel> ${orvitel_runner})

# The Linux program's signals and its exit after a failed video-file run.
if(NOT WIN32)
  add_test(NAME e2e_linux_signals
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/linux-signals.sh $<TARGET_FILE:orvitel>)
  set_tests_properties(e2e_linux_signals PROPERTIES TIMEOUT 90)
endif()
