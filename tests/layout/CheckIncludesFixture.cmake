# Runs CheckIncludes.cmake on the small tree of tests/fixtures/layout and fails unless it fails
# with exactly the breaches that the tree holds, each naming its file and its include: an upward
# include, a window module in a window-free folder, ours in the kernel, and an unknown folder.
# What the tree allows (a header beside its file, Qt Core and Gui, an include in a comment, tests
# that include anything) must not be reported.
#   cmake -DCHECKER=... -DFIXTURE=... -DQT_INCLUDE_ROOT=... -P CheckIncludesFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(expected
  "kernel/driver/Main.cpp: includes \"platform/text/Text.h\" of platform/text, but kernel may include only from: kernel"
  "platform/text/Upward.cpp: includes \"platform/Window.h\" of platform, but platform/text may include only from: platform/text"
  "tools/Stray.cpp: its folder has no place in the layout (tests/layout/CheckIncludes.cmake)"
  "workbench/logic/Rules.cpp: includes <QWidget> of QtWidgets, but workbench/logic is window-free"
  "workbench/logic/Rules.cpp: includes <QtSvg/QSvgRenderer> of QtSvg, but workbench/logic is window-free"
  "workbench/logic/Rules.cpp: includes <libwmf/api.h> of libwmf, but workbench/logic is window-free")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DQOR_ROOT=${FIXTURE} -DQT_INCLUDE_ROOT=${QT_INCLUDE_ROOT}
    -P ${CHECKER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines INCLUDE REGEX "^[^ ]+: ")
if(NOT lines STREQUAL expected)
  string(REPLACE ";" "\n" want "${expected}")
  string(REPLACE ";" "\n" got "${lines}")
  message(FATAL_ERROR "the check reported\n${got}\ninstead of\n${want}")
endif()
