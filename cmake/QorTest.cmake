find_package(GTest REQUIRED)

add_library(qor_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
target_link_libraries(qor_test_main PUBLIC qor_platform Qt6::Widgets GTest::gtest)

# qor_add_test(NAME SOURCES file... LIBS lib... [RUNNER_LOCK])
# One GoogleTest executable, registered with CTest on the offscreen platform.
# RUNNER_LOCK serialises tests that start the single-instance runner.
function(qor_add_test name)
  cmake_parse_arguments(T "RUNNER_LOCK" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qor_test_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QOR_DEMO_DIR="${QOR_DEMO_DIR}"
    QOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600)
  if(T_RUNNER_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK qorsim32_runner)
  endif()
endfunction()
