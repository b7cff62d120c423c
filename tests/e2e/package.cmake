# The settings file the Windows package ships reads as the defaults (natively
# with our own INI reader; under Wine the package test reads it with the
# system's), and on the windows preset the package itself: made by cpack,
# unpacked into an empty folder and run.
if(WIN32)
  add_test(NAME e2e_package
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win-package.sh ${CMAKE_BINARY_DIR}/CPackConfig.cmake
      ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(e2e_package PROPERTIES TIMEOUT 300)
else()
  add_test(NAME e2e_shipped_settings
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shipped-settings.sh $<TARGET_FILE:orvitel>
      ${PROJECT_SOURCE_DIR}/packaging/GpsSettings.ini)
endif()
