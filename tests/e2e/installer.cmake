# The Windows installer, made by cpack beside the zip, installed, run,
# upgraded and uninstalled under Wine in a prefix of its own.
if(WIN32)
  add_test(NAME e2e_installer
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win-installer.sh ${CMAKE_BINARY_DIR}/CPackConfig.cmake
      ${PROJECT_SOURCE_DIR}/packaging/make-msi.cmake $<TARGET_FILE:kestrovan-peer>
      ${CMAKE_CURRENT_LIST_DIR}/../data/nmea/fix.nmea ${CMAKE_CURRENT_BINARY_DIR}/installer-wineprefix)
  set_tests_properties(e2e_installer PROPERTIES TIMEOUT 300)
endif()
