# Settings files as editors save them, and values that do not convert, read
# by the program and by orvitel-srt through to the SRT file and the messages.
if(WIN32)
  set(orvitel_settings_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(orvitel_settings_runner "")
endif()
add_test(NAME e2e_settings_files
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/settings-files.sh $<TARGET_FILE:orvitel>
    $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt> ${orvitel_settings_runner})
set_tests_properties(e2e_settings_files PROPERTIES TIMEOUT 240)
if(WIN32)
  # A Russian user locale, which Wine keeps in the shared prefix.
  set_tests_properties(e2e_settings_files PROPERTIES RUN_SERIAL TRUE)
endif()
