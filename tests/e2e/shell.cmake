# The Windows program end to end under Wine, with a stand-in "Kestrovan"
# window and a pty behind a COM port. Needs the environment scripts/test.sh
# sets up: WINEPREFIX, DISPLAY and a running wineserver.
if(WIN32)
  add_executable(kestrovan-peer ${CMAKE_CURRENT_LIST_DIR}/../peer/KestrovanPeerMain.cpp)
  target_link_libraries(kestrovan-peer PRIVATE user32 shell32)

  add_test(NAME shell_e2e
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shell-e2e.sh
      $<TARGET_FILE:orvitel> $<TARGET_FILE:kestrovan-peer>
      ${CMAKE_CURRENT_LIST_DIR}/../data/nmea/shell-drive.nmea)
  # Alone: another test's "Orvitel" window would be found by title, and would
  # send its texts to our "Kestrovan".
  set_tests_properties(shell_e2e PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
endif()

if(WIN32)
  # A capture window that answers too late, and a session that ends while it
  # holds a text. Alone, for the same reason.
  add_test(NAME slow_peer_e2e
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/slow-peer.sh
      $<TARGET_FILE:orvitel> $<TARGET_FILE:kestrovan-peer>)
  set_tests_properties(slow_peer_e2e PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endif()
