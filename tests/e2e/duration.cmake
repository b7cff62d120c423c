# Durations of real files, made by ffmpeg at test time, held against what
# ffprobe reads: whole files, and recordings cut off as a power loss leaves
# them, also through orvitel-srt. For the Windows build the files are made on
# the host and the programs run under Wine.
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
add_test(NAME e2e_video_duration_cut
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/duration/cut-recordings.sh
    $<TARGET_FILE:video-duration-probe> $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt>
    ${video_duration_runner})
set_tests_properties(e2e_video_duration e2e_video_duration_cut PROPERTIES TIMEOUT 240)
