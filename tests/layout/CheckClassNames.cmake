# Checks that no two headers of the programs' folders define a class of the same name: the
# workbench and the runner share the namespace, and two definitions of one name break the
# one-definition rule as soon as one binary links both (the linker keeps either, silently).
# Each name defined twice is printed with its headers, and the run fails.
#   cmake -DQOR_ROOT=<source tree> -P CheckClassNames.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT QOR_ROOT)
  message(FATAL_ERROR "usage: cmake -DQOR_ROOT=dir -P CheckClassNames.cmake")
endif()

set(program_folders platform workbench deck_editor plots_tables qorhub runner)
set(headers "")
foreach(folder ${program_folders})
  file(GLOB_RECURSE found RELATIVE ${QOR_ROOT} LIST_DIRECTORIES false ${QOR_ROOT}/${folder}/*.h)
  list(APPEND headers ${found})
endforeach()
list(SORT headers)

# A definition at namespace level: "class Name", "struct Name", then a base list, a body or the
# end of the line; a declaration ("class Name;") is none.
set(definition "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]+final)?[ \t]*(:.*|{.*)?$")
set(names "")
foreach(header ${headers})
  file(STRINGS ${QOR_ROOT}/${header} lines REGEX "^(class|struct)[ \t]")
  foreach(line ${lines})
    if(line MATCHES "${definition}")
      set(name ${CMAKE_MATCH_2})
      list(APPEND names ${name})
      list(APPEND where_${name} ${header})
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES names)
set(failures 0)
foreach(name ${names})
  list(REMOVE_DUPLICATES where_${name})
  list(LENGTH where_${name} count)
  if(count GREATER 1)
    string(REPLACE ";" ", " shown "${where_${name}}")
    message(NOTICE "${name} is defined in more than one header: ${shown}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} class name(s) defined twice")
endif()
