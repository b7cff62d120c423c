# Video-file mode over a day with a corrupt record: the SRT file still covers
# the whole video.
if(WIN32)
  set(orvitel_corrupt_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(orvitel_corrupt_runner "")
endif()
add_test(NAME e2e_video_corrupt_record
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video-corrupt.sh $<TARGET_FILE:orvitel>
    $<TARGET_FILE:orvitel-track> ${orvitel_corrupt_runner})
if(WIN32)
  # Started under en-US: alone, so that no neighbour's locale is flipped.
  set_tests_properties(e2e_video_corrupt_record PROPERTIES RUN_SERIAL TRUE)
endif()
