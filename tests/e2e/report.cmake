# The day report of orvitel-track opened in headless Chromium, offline: a
# generated day with gaps, a lost fix and three videos of two cameras (the
# Windows build's tool runs under Wine and writes the page the browser reads).
if(WIN32)
  set(report_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(report_runner "")
endif()
add_test(NAME e2e_report_browser
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report.sh $<TARGET_FILE:orvitel-track>
    ${CMAKE_BINARY_DIR}/report-screenshot.png ${report_runner})
set_tests_properties(e2e_report_browser PROPERTIES TIMEOUT 240)
