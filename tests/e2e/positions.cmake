# A drive with positions recorded live by the built program (Linux: a pty;
# Windows: a COM port under Wine) and read back from the day file and its GPX
# export and in the SRT files of a video taken on the way; a GPS-only and a
# GN-only receiver.
if(WIN32)
  set(positions_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(positions_runner "")
endif()
foreach(run drive-positions:GP drive-positions-gn:GN)
  string(REPLACE ":" ";" run "${run}")
  list(GET run 0 capture)
  list(GET run 1 talkers)
  add_test(NAME e2e_live_${capture}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/live-positions.sh $<TARGET_FILE:orvitel>
      $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt> ${CMAKE_CURRENT_LIST_DIR}/../data/nmea/${capture}.nmea
      ${talkers} ${ORVITEL_GPX_SCHEMA} ${positions_runner})
  set_tests_properties(e2e_live_${capture} PROPERTIES TIMEOUT 180)
  if(WIN32)
    # One Orvitel window at a time: others find each other by title.
    set_tests_properties(e2e_live_${capture} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
