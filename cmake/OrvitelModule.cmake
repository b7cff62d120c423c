# Each source folder is one static library made of every .cpp in it, so that
# adding a file needs no edit here. Files ending in Main.cpp are program
# entries and are left to the executables.
function(orvitel_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "Main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Adds the .cpp files of a per-OS folder to a module.
function(orvitel_os_sources name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  target_sources(${name} PRIVATE ${sources})
endfunction()

# One test binary per tested folder: fewer process starts under Wine.
function(orvitel_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} orvitel_testsupport GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORVITEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  orvitel_test_code(${name})
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# Test code is built without optimisation whatever the build type: the code
# under test keeps its own, and the test files (table-driven, full of the test
# framework's macros) build in half the time.
function(orvitel_test_code name)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-O0>)
endfunction()
