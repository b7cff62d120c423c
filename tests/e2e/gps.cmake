# The receiver end to end: recorded captures through the decoder tool against
# their expected output, and the reader on real (pseudo-terminal) ports.
if(WIN32)
  string(REPLACE ";" "|" gps_runner "${CMAKE_CROSSCOMPILING_EMULATOR}")
else()
  set(gps_runner "")
endif()

foreach(capture nofix fix moving gn-talker damaged)
  add_test(NAME gps_decode_${capture}
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:orvitel-nmea>
      -DRUNNER=${gps_runner}
      -DINPUT=${CMAKE_CURRENT_LIST_DIR}/../data/nmea/${capture}.nmea
      -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/../data/nmea/${capture}.decoded
      -P ${CMAKE_CURRENT_LIST_DIR}/gps/CompareDecoderOutput.cmake)
endforeach()
