# A drive whose receiver sends GGA, recorded live by the built program
# (Linux: a pty; Windows: a COM port under Wine): with RecordExtras=1 its
# values reach the version-4 records, the SRT files and the GPX export; with
# the default settings everything written is what the drive without GGA
# gives.
if(WIN32)
  set(extras_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(extras_runner "")
endif()
foreach(run extras:44 default:45)
  string(REPLACE ":" ";" run "${run}")
  list(GET run 0 mode)
  list(GET run 1 com_port)
  add_test(NAME e2e_live_receiver_${mode}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/live-extras.sh ${mode} $<TARGET_FILE:orvitel>
      $<TARGET_FILE:orvitel-track> $<TARGET_FILE:orvitel-srt>
      ${CMAKE_CURRENT_LIST_DIR}/../data/receiver-extras/drive-extras.nmea ${ORVITEL_GPX_SCHEMA}
      ${com_port} ${extras_runner})
  set_tests_properties(e2e_live_receiver_${mode} PROPERTIES TIMEOUT 180)
  if(WIN32)
    # One Orvitel window at a time: others find each other by title.
    set_tests_properties(e2e_live_receiver_${mode} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
