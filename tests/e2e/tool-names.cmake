# The Windows tools with the names users type: wildcards, a folder outside the
# ANSI code page, redirected and console output (under Wine, Russian locale).
if(WIN32)
  add_test(NAME e2e_tool_names
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tool-names.sh $<TARGET_FILE:orvitel-track>
      $<TARGET_FILE:orvitel-srt> $<TARGET_FILE:orvitel-nmea>
      ${PROJECT_SOURCE_DIR}/tests/data/nmea/fix.nmea ${CMAKE_CROSSCOMPILING_EMULATOR})
  # Wine rewrites the locale in the shared prefix when a process starts under another one.
  set_tests_properties(e2e_tool_names PROPERTIES RUN_SERIAL TRUE TIMEOUT 240)
endif()
