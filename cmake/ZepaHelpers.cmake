# zepa_area_library(<name> DEPS <libs...>)
#   A static library from every .cpp in the current directory (recursively), named zepa_<name>.
function(zepa_area_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(zepa_${name} STATIC ${srcs})
    target_include_directories(zepa_${name} PUBLIC ${ZEPA_INCLUDE_ROOTS})
    target_link_libraries(zepa_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(zepa_${name} INTERFACE)
    target_include_directories(zepa_${name} INTERFACE ${ZEPA_INCLUDE_ROOTS})
    target_link_libraries(zepa_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zepa_test(<name> DEPS <libs...>)
#   A GoogleTest executable test_<name> from every .cpp in the current directory, registered with ctest.
#   Tests find the built programs and shipped files through ZEPA_APP_DIR and fixtures through
#   ZEPA_FIXTURES_DIR.
function(zepa_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ZEPA_APP_DIR="${ZEPA_APP_DIR}/"
    ZEPA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures/"
    ZEPA_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${name})
endfunction()
