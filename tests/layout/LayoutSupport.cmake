# What the checks of the layout and their fixture runs share.

# qor_source_files(root out pattern...): the files under root that match a pattern, relative to
# root and sorted. Build trees (which hold generated sources) and hidden folders are not the
# system's code.
function(qor_source_files root out)
  set(globs "")
  foreach(pattern ${ARGN})
    list(APPEND globs ${root}/${pattern})
  endforeach()
  file(GLOB_RECURSE sources RELATIVE ${root} LIST_DIRECTORIES false ${globs})
  file(GLOB_RECURSE caches RELATIVE ${root} ${root}/*/CMakeCache.txt)
  set(skip_regex "(^|/)\\.")
  foreach(cache ${caches})
    get_filename_component(build_dir ${cache} DIRECTORY)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" build_dir "${build_dir}")
    string(APPEND skip_regex "|^${build_dir}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "${skip_regex}")
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qor_expect_reports(expected_var arg...): runs cmake with the arguments (a check on a fixture tree)
# and stops unless the check fails with exactly the lines of the list variable named expected_var, each
# "<where>: <what>", in order.
function(qor_expect_reports expected_var)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(APPEND out "${err}")
  if(status EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks it:\n${out}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  list(FILTER lines INCLUDE REGEX "^[^ ]+: ")
  if(NOT "${lines}" STREQUAL "${${expected_var}}")
    string(REPLACE ";" "\n" want "${${expected_var}}")
    string(REPLACE ";" "\n" got "${lines}")
    message(FATAL_ERROR "the check reported\n${got}\ninstead of\n${want}")
  endif()
endfunction()
