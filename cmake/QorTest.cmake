find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(qor_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
target_link_libraries(qor_test_main PUBLIC qor_platform Qt6::Widgets GTest::gtest)
# An operator new whose large allocations a test can make fail (tests/support/FailingAllocator.h).
add_library(qor_failing_allocator OBJECT ${PROJECT_SOURCE_DIR}/tests/support/FailingAllocator.cpp)
target_include_directories(qor_failing_allocator PUBLIC ${PROJECT_SOURCE_DIR})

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

# qor_add_bench(NAME SOURCES file... LIBS lib...)
function(qor_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  # bench/support: what every benchmark shares (the load beside its figures, processes, displays).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QOR_DEMO_DIR="${QOR_DEMO_DIR}"
    QOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
