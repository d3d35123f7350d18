# Runs CheckFileScopeNames.cmake on the small tree of tests/fixtures/file_scope and fails unless
# it fails with exactly the names that lib/First.cpp and lib/Second.cpp both define at file
# scope, each kind written in more than one way (in an anonymous namespace or static, on one line
# or several, beside another declarator, as an enumerator or an alias). What only looks alike
# (members, locals, external functions, names in comments, strings and raw strings, the same
# name in another folder) must not be reported, and other/ alone must pass.
#   cmake -DCHECKER=... -DFIXTURE=... -P CheckFileScopeNamesFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(expected "")
foreach(name Cells Dark Shade TCell depth joined kColumns kRows larger ready)
  list(APPEND expected "lib: ${name} is defined at file scope in First.cpp, Second.cpp")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/LayoutSupport.cmake)
qor_expect_reports(expected -DQOR_ROOT=${FIXTURE} -P ${CHECKER})

execute_process(COMMAND ${CMAKE_COMMAND} -DQOR_ROOT=${FIXTURE}/other -P ${CHECKER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check failed a folder whose names are each defined once:\n${out}${err}")
endif()
