# The README's first command from a fresh copy of the sources. Once, on the
# plain native build: it makes its own build tree.
if(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  add_test(NAME e2e_first_command
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/first-command.sh ${PROJECT_SOURCE_DIR})
  set_tests_properties(e2e_first_command PROPERTIES TIMEOUT 900)
endif()
