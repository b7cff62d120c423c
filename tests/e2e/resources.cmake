# The Windows program carries its icon, manifest and version: read back from
# the built exe by windres, the tool that put them there.
if(WIN32)
  add_test(NAME exe_resources
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/resources_check.py ${CMAKE_RC_COMPILER}
      $<TARGET_FILE:orvitel> ${PROJECT_VERSION})
endif()
