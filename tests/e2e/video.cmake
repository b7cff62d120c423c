# Video-file mode of the built program: the SRT file of a recorded video from
# the track files, compared byte for byte, under both regional settings.
if(WIN32)
  set(orvitel_video_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(orvitel_video_runner "")
endif()
foreach(case "en_US;worked-example.srt" "ru_RU;worked-example-ru.srt")
  list(GET case 0 locale)
  list(GET case 1 expected)
  add_test(NAME e2e_video_srt_${locale}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video.sh $<TARGET_FILE:orvitel>
      $<TARGET_FILE:orvitel-track> ${PROJECT_SOURCE_DIR}/tests/data/subtitles/${expected}
      ${locale}.UTF-8 ${orvitel_video_runner})
  if(WIN32)
    # Wine keeps the user locale in the prefix's registry and rewrites it when
    # a process starts under another one: alone, so no neighbour flips it.
    set_tests_properties(e2e_video_srt_${locale} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
