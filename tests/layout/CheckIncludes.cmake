# Checks every include of the system's own folders against the layout of the design: a folder
# includes only from the folders below it, and the window-free folders include no Qt Widgets,
# Qt Svg or libwmf header. Each include that breaks the rule is printed as
#   <file>: includes <header>: <why>
# and the run fails.
#   cmake -DQOR_ROOT=<source tree> -DQT_INCLUDE_ROOT=<Qt's include directory> -P CheckIncludes.cmake
# Folders not named below, other than tests/, bench/ and resources/ (the demo's generators), are
# errors as soon as they hold a source file, so that a new folder gets its place in the table.
cmake_minimum_required(VERSION 3.25)
if(NOT QOR_ROOT OR NOT QT_INCLUDE_ROOT)
  message(FATAL_ERROR "usage: cmake -DQOR_ROOT=dir -DQT_INCLUDE_ROOT=dir -P CheckIncludes.cmake")
endif()

# Each folder, the folders it may include from besides itself, and whether it is window-free.
set(layout
  "platform/text|"
  "workbench/logic|platform/text"
  "deck_editor/logic|platform/text workbench/logic"
  "plots_tables/logic|platform/text workbench/logic deck_editor/logic"
  "runner/logic|platform/text"
  "platform|platform/text"
  "workbench|platform platform/text workbench/logic"
  "deck_editor|platform platform/text workbench workbench/logic deck_editor/logic"
  "plots_tables|platform platform/text workbench workbench/logic deck_editor deck_editor/logic plots_tables/logic"
  "qorhub|platform platform/text workbench workbench/logic deck_editor deck_editor/logic plots_tables plots_tables/logic"
  "runner|platform platform/text runner/logic"
  "kernel|")
set(free_folders tests bench resources)
# Window-free: platform/text and every logic/ folder. A header of Qt Core or Gui is never a window
# module's, also where a module keeps a copy of the same name.
set(windowless_regex "^(platform/text|[^/]+/logic)$")
set(window_modules QtWidgets QtSvg QtSvgWidgets QtPrintSupport)
set(plain_modules QtCore QtGui)

set(folders "")
foreach(row ${layout})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(below "")
  if(n GREATER 1)
    list(GET parts 1 below)
    separate_arguments(below UNIX_COMMAND "${below}")
  endif()
  list(APPEND folders ${folder})
  set(allowed_${folder} ${folder} ${below})
endforeach()

# The folder of the table that holds a path relative to the root (the longest that fits), or
# empty. kernel/driver is the kernel's.
function(owner_of path out)
  set(best "")
  foreach(folder ${folders} ${free_folders})
    string(LENGTH "${folder}" len)
    string(LENGTH "${best}" best_len)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND len GREATER best_len)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/LayoutSupport.cmake)
qor_source_files(${QOR_ROOT} sources *.h *.hpp *.cpp *.cc)

set(failures 0)
macro(fail file text)
  message(NOTICE "${file}: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

foreach(file ${sources})
  get_filename_component(dir ${file} DIRECTORY)
  owner_of("${dir}" owner)
  if(owner IN_LIST free_folders)
    continue()
  endif()
  if(owner STREQUAL "")
    fail(${file} "its folder has no place in the layout (tests/layout/CheckIncludes.cmake)")
    continue()
  endif()
  file(STRINGS ${QOR_ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    if(quote STREQUAL "<")
      set(shown "<${header}>")
    else()
      set(shown "\"${header}\"")
    endif()
    # Our own headers are named from the root, or in quotes from the including file's folder
    # (where the compiler looks first); the path is normalised, so that "../" cannot climb out
    # of a folder unseen. A path that leaves the tree is not ours.
    set(target "")
    set(candidates ${header})
    if(quote STREQUAL "\"")
      cmake_path(APPEND dir ${header} OUTPUT_VARIABLE beside)
      list(PREPEND candidates ${beside})
    endif()
    foreach(candidate ${candidates})
      cmake_path(NORMAL_PATH candidate)
      if(NOT candidate MATCHES "^(/|\\.\\./)" AND EXISTS ${QOR_ROOT}/${candidate}
          AND NOT IS_DIRECTORY ${QOR_ROOT}/${candidate})
        get_filename_component(target ${candidate} DIRECTORY)
        break()
      endif()
    endforeach()
    if(NOT target STREQUAL "")
      owner_of("${target}" target_owner)
      if(NOT target_owner IN_LIST allowed_${owner})
        string(REPLACE ";" " " may "${allowed_${owner}}")
        if(target_owner STREQUAL "")
          set(target_owner ${target})
        endif()
        fail(${file} "includes ${shown} of ${target_owner}, but ${owner} may include only from: ${may}")
      endif()
      continue()
    endif()
    if(owner MATCHES "${windowless_regex}")
      set(module "")
      if(header MATCHES "^libwmf/")
        set(module libwmf)
      endif()
      set(plain FALSE)
      foreach(m ${plain_modules})
        if(NOT header MATCHES "/" AND EXISTS ${QT_INCLUDE_ROOT}/${m}/${header})
          set(plain TRUE)
        endif()
      endforeach()
      foreach(m ${window_modules})
        if(header MATCHES "^${m}/" OR
            (NOT plain AND NOT header MATCHES "/" AND EXISTS ${QT_INCLUDE_ROOT}/${m}/${header}))
          set(module ${m})
        endif()
      endforeach()
      if(NOT module STREQUAL "")
        fail(${file} "includes ${shown} of ${module}, but ${owner} is window-free")
      endif()
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or file(s) against the layout of the folders")
endif()
