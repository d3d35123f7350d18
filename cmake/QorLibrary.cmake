# qor_folder_library([MOC] [EXCLUDE regex] [LINK lib...])
# A static library of every .cpp of the current folder, named after the folder: qor_ and its path
# with "_" for "/" (plots_tables/logic gives qor_plots_tables_logic); new modules need no list
# edits. Headers are found from QOR_SOURCE_DIR ("platform/text/TextFile.h"). MOC: the folder
# declares Qt meta-object classes; the window-free folders leave it out and need no Qt at all.
# The folders with meta-object classes are the window folders, whose time goes into reading Qt's
# headers: they share one precompiled header, built with qor_platform, the lowest of them (their
# flags are the same). It holds only what nearly every window file reads: GCC maps the whole
# header into each compile, and a larger one cost more than it saved.
set(QOR_WINDOW_HEADERS <QDialog> <QString> <QWidget> <string> <vector>)

function(qor_folder_library)
  cmake_parse_arguments(L "MOC" "EXCLUDE" "LINK" ${ARGN})
  file(RELATIVE_PATH folder ${QOR_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "qor_${folder}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
    list(FILTER hdrs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${QOR_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINK})
    set_target_properties(${name} PROPERTIES AUTOMOC ${L_MOC})
    qor_unity_build(${name})
    if(L_MOC AND name STREQUAL "qor_platform")
      target_precompile_headers(${name} PRIVATE ${QOR_WINDOW_HEADERS})
    elseif(L_MOC)
      target_precompile_headers(${name} REUSE_FROM qor_platform)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QOR_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()
