# Durations of real files, made by ffmpeg at test time, held against what
# ffprobe reads. For the Windows build the files are made on the host and the
# probe runs under Wine.
add_executable(video-duration-probe ${CMAKE_CURRENT_LIST_DIR}/duration/DurationProbeMain.cpp)
target_link_libraries(video-duration-probe PRIVATE orvitel_video)
if(WIN32)
  set(video_duration_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(video_duration_runner "")
endif()
add_test(NAME e2e_video_duration
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/duration/compare-with-ffprobe.sh
    $<TARGET_FILE:video-duration-probe> ${video_duration_runner})
set_tests_properties(e2e_video_duration PROPERTIES TIMEOUT 240)
