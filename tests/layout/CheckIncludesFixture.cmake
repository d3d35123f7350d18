# Runs CheckIncludes.cmake on the small tree of tests/fixtures/layout and fails unless it fails
# with exactly the breaches that the tree holds, each naming its file and its include: an upward
# include (named from the root, or from the including file's folder), a window module in a
# window-free folder, ours in the kernel, and an unknown folder. What the tree allows (a header
# beside its file, a path through ".." to a folder below, Qt Core and Gui, an include in a
# comment, tests that include anything) must not be reported.
#   cmake -DCHECKER=... -DFIXTURE=... -DQT_INCLUDE_ROOT=... -P CheckIncludesFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(expected
  "kernel/driver/Main.cpp: includes \"platform/text/Text.h\" of platform/text, but kernel may include only from: kernel"
  "platform/text/Upward.cpp: includes \"platform/Window.h\" of platform, but platform/text may include only from: platform/text"
  "platform/text/Upward.cpp: includes \"../Window.h\" of platform, but platform/text may include only from: platform/text"
  "tools/Stray.cpp: its folder has no place in the layout (tests/layout/CheckIncludes.cmake)"
  "workbench/logic/Rules.cpp: includes <QWidget> of QtWidgets, but workbench/logic is window-free"
  "workbench/logic/Rules.cpp: includes <QtSvg/QSvgRenderer> of QtSvg, but workbench/logic is window-free"
  "workbench/logic/Rules.cpp: includes <libwmf/api.h> of libwmf, but workbench/logic is window-free")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutSupport.cmake)
qor_expect_reports(expected -DQOR_ROOT=${FIXTURE} -DQT_INCLUDE_ROOT=${QT_INCLUDE_ROOT} -P ${CHECKER})
