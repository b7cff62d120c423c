# The receiver end to end: recorded captures through the decoder tool against
# their expected output, and the reader on real (pseudo-terminal) ports.
if(WIN32)
  string(REPLACE ";" "|" gps_runner "${CMAKE_CROSSCOMPILING_EMULATOR}")
else()
  set(gps_runner "")
endif()

# Every expected output in the capture folder is a run: "<capture>.decoded"
# decodes <capture>.nmea with the default talkers, "<capture>.<ids>.decoded"
# with the talker IDs given ("gn-gp" for GN,GP).
set(gps_captures ${CMAKE_CURRENT_LIST_DIR}/../data/nmea)
file(GLOB gps_expected RELATIVE ${gps_captures} CONFIGURE_DEPENDS ${gps_captures}/*.decoded)
foreach(file ${gps_expected})
  string(REGEX REPLACE "\\.decoded$" "" expected "${file}")
  string(REGEX MATCH "^[^.]+" capture "${expected}")
  set(talkers "")
  if(expected MATCHES "^[^.]+\\.(.+)$")
    string(TOUPPER "${CMAKE_MATCH_1}" talkers)
    string(REPLACE "-" "," talkers "${talkers}")
  endif()
  if(NOT EXISTS ${gps_captures}/${capture}.nmea)
    message(FATAL_ERROR "${file} has no capture ${capture}.nmea beside it")
  endif()
  add_test(NAME gps_decode_${expected}
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:orvitel-nmea>
      -DRUNNER=${gps_runner}
      -DTALKERS=${talkers}
      -DINPUT=${gps_captures}/${capture}.nmea
      -DEXPECTED=${gps_captures}/${expected}.decoded
      -P ${CMAKE_CURRENT_LIST_DIR}/gps/CompareDecoderOutput.cmake)
endforeach()

# What the decoder says after its lines, on standard error, with the lines
# themselves; the dates it judges are the build's, set the way the program's are.
string(TIMESTAMP gps_build_date "%Y%m%d" UTC)
add_test(NAME gps_decode_findings
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/gps/decoder_findings.py ${gps_build_date}
    ${gps_captures} $<TARGET_FILE:orvitel-nmea> ${CMAKE_CROSSCOMPILING_EMULATOR})

# The serial port code of this target, built into its own test binary so that
# it runs without the rest of the platform layer.
if(WIN32)
  add_executable(gps_port_tests
    ${CMAKE_CURRENT_LIST_DIR}/gps/Win32PortTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gps/Win32WaitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gps/Win32LineErrorTest.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/Win32SerialPort.cpp)
  target_link_libraries(gps_port_tests PRIVATE orvitel_gps orvitel_testsupport GTest::gtest_main)
  target_compile_definitions(gps_port_tests PRIVATE
    ORVITEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # A COM port backed by a pty needs the script; see WINEPREFIX in scripts/test.sh.
  add_test(NAME gps_port_tests
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gps/wine-port-test.sh
      $<TARGET_FILE:gps_port_tests> ${PROJECT_SOURCE_DIR}/tests/data/nmea/fix.nmea
      ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(gps_port_tests PROPERTIES TIMEOUT 180)
else()
  add_executable(gps_port_tests
    ${CMAKE_CURRENT_LIST_DIR}/gps/PtyPortTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gps/PtyWaitTest.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/posix/PosixSerialPort.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/posix/PosixReaderWakeup.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/posix/PosixTimeZone.cpp)
  target_link_libraries(gps_port_tests PRIVATE orvitel_gps orvitel_testsupport GTest::gtest_main util)
  target_compile_definitions(gps_port_tests PRIVATE
    ORVITEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME gps_port_tests COMMAND gps_port_tests)
  set_tests_properties(gps_port_tests PROPERTIES TIMEOUT 120)
endif()
