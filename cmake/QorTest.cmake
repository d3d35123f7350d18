find_package(GTest REQUIRED)

# Test code is compiled without optimization: it checks and is not measured (the benchmarks
# are), and its expanded assertions at -O2, with the sanitizers most of all, were most of the
# build's time. What the tests link keeps the build's own flags. All test code shares one
# precompiled header, built with the test main (the flags of every test target are the same, so
# GCC accepts it for each); it holds only GoogleTest and the Qt classes that nearly every test
# reads, as GCC maps the whole header into each compile.
set(QOR_TEST_HEADERS <gtest/gtest.h> <QString> <QWidget> <string> <vector>)

function(qor_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  target_compile_definitions(${target} PRIVATE
    QOR_DEMO_DIR="${QOR_DEMO_DIR}"
    QOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(target STREQUAL "qor_test_main")
    target_precompile_headers(${target} PRIVATE ${QOR_TEST_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM qor_test_main)
  endif()
endfunction()

add_library(qor_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
target_link_libraries(qor_test_main PUBLIC qor_platform Qt6::Widgets GTest::gtest)
qor_test_code(qor_test_main)

# An operator new whose large allocations a test can make fail (tests/support/FailingAllocator.h).
add_library(qor_failing_allocator OBJECT ${PROJECT_SOURCE_DIR}/tests/support/FailingAllocator.cpp)
target_include_directories(qor_failing_allocator PUBLIC ${PROJECT_SOURCE_DIR})

# qor_add_test(NAME SOURCES file... LIBS lib... [RUNNER_LOCK])
# One GoogleTest executable, registered with CTest on the offscreen platform. An executable
# links the libraries, Qt and GoogleTest anew, so the test files of a folder that link the same
# libraries share one (a test file is named for what it tests, whichever executable it is in).
# RUNNER_LOCK serialises tests that start the single-instance runner. Test sources declare no
# meta-object classes (no moc runs for them).
function(qor_add_test name)
  cmake_parse_arguments(T "RUNNER_LOCK" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qor_test_main GTest::gmock)
  qor_test_code(${name})
  qor_unity_build(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600)
  if(T_RUNNER_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK qorsim32_runner)
  endif()
endfunction()
