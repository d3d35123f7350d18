# qor_fuzz_target(NAME SOURCES file... LIBS lib... [OPTIONS libfuzzer-flag...])
# One reader under libFuzzer; called by the CMakeLists.txt of a folder of tests/fuzz (see the
# comment at the top of tests/fuzz/CMakeLists.txt). The same call means two things:
# - in the fuzz project (tests/fuzz/project, clang, QOR_FUZZ_PROJECT set): the libFuzzer
#   executable NAME_fuzz, and its line in fuzz-targets.txt for tests/fuzz/run.sh;
# - in the main build: the ordinary test fuzz_NAME_replay, which feeds every file of the folder's
#   seeds/ and regressions/ through the same checks (the replay itself, qor_fuzz_replay, is
#   built once), and the ctest step fuzz_NAME, a short libFuzzer run of the executable that the
#   fuzz project built.
function(qor_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;OPTIONS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(QOR_FUZZ_PROJECT)
    add_executable(${name}_fuzz ${F_SOURCES})
    target_link_libraries(${name}_fuzz PRIVATE ${F_LIBS})
    target_include_directories(${name}_fuzz PRIVATE ${QOR_SOURCE_DIR} ${QOR_SOURCE_DIR}/tests/fuzz)
    target_compile_definitions(${name}_fuzz PRIVATE QOR_SOURCE_DIR="${QOR_SOURCE_DIR}")
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,${QOR_FUZZ_SANITIZERS})
    set_target_properties(${name}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    string(REPLACE ";" " " options "${F_OPTIONS}")
    file(APPEND ${QOR_FUZZ_TARGET_LIST}
      "${name}\t${CMAKE_BINARY_DIR}/bin/${name}_fuzz\t${dir}/seeds\t${options}\n")
  else()
    qor_add_test(fuzz_${name}_replay
      SOURCES ${F_SOURCES} ${QOR_SOURCE_DIR}/tests/fuzz/FuzzInputs.cpp
      LIBS ${F_LIBS} qor_fuzz_replay)
    target_compile_definitions(fuzz_${name}_replay PRIVATE
      QOR_FUZZ_INPUTS="${dir}/seeds:${dir}/regressions" QOR_SOURCE_DIR="${QOR_SOURCE_DIR}")
    if(QOR_FUZZ_AVAILABLE)
      add_test(NAME fuzz_${name}
        COMMAND bash ${QOR_SOURCE_DIR}/tests/fuzz/run.sh --seed=1 ${QOR_FUZZ_BINARY_DIR}
          ${QOR_FUZZ_CTEST_SECONDS} ${name})
      set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300)
    elseif(QOR_FUZZ)
      add_test(NAME fuzz_${name} COMMAND ${CMAKE_COMMAND} -E echo
        "fuzz_${name} skipped: ${QOR_FUZZ_MISSING}")
      set_tests_properties(fuzz_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
    endif()
  endif()
endfunction()
