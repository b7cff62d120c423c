# SRT files as a real reader sees them, and orvitel-srt over a folder of real
# videos. ffmpeg and ffprobe run on the host; for the Windows build the
# programs run under Wine.
if(WIN32)
  set(orvitel_srt_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(orvitel_srt_runner "")
endif()
add_test(NAME e2e_srt_reader
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/srt-reader.sh $<TARGET_FILE:orvitel>
    $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt> ${orvitel_srt_runner})
add_test(NAME e2e_srt_batch
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/srt-batch.sh $<TARGET_FILE:orvitel-track>
    $<TARGET_FILE:orvitel-srt> ${orvitel_srt_runner})
set_tests_properties(e2e_srt_reader e2e_srt_batch PROPERTIES TIMEOUT 240)
if(WIN32)
  # The texts hold dates and numbers of the regional settings, which Wine
  # rewrites in the prefix when a process starts under another locale.
  set_tests_properties(e2e_srt_reader e2e_srt_batch PROPERTIES RUN_SERIAL TRUE)
endif()

# The five sidecars of one clip read by ffprobe/ffmpeg, libass, Chromium,
# GPSBabel, gpxpy and Python's csv.
add_test(NAME e2e_sidecars
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sidecars.sh $<TARGET_FILE:orvitel>
    $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt>
    ${CMAKE_BINARY_DIR}/sidecars-screenshot.png ${orvitel_srt_runner})
set_tests_properties(e2e_sidecars PROPERTIES TIMEOUT 240)
if(WIN32)
  set_tests_properties(e2e_sidecars PROPERTIES RUN_SERIAL TRUE)
endif()
