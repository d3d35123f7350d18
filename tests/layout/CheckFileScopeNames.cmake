# Checks that no two source files of one folder define the same file-scope name: a function,
# variable, constant, type or alias in an anonymous namespace, or declared static at namespace
# level. A unity build compiles the files of a folder in batches by their names, so two such
# definitions stop the build as soon as adding or removing a file puts them in one batch. Each
# name defined twice is printed as
#   <folder>: <name> is defined at file scope in <file>, <file>
# and the run fails.
#   cmake -DQOR_ROOT=<source tree> -P CheckFileScopeNames.cmake
# This reads the code as the tree writes it, not as a compiler would: a declaration at namespace
# level starts a statement there, and braces that are not in a literal or a comment nest. The
# fixture of CheckFileScopeNamesFixture.cmake shows what it finds.
cmake_minimum_required(VERSION 3.25)
if(NOT QOR_ROOT)
  message(FATAL_ERROR "usage: cmake -DQOR_ROOT=dir -P CheckFileScopeNames.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LayoutSupport.cmake)

set(identifier "[A-Za-z_][A-Za-z0-9_]*")

# Removes from the variable what the regex matches, again and again, so that nested brackets go
# from the innermost out.
function(remove_nested regex var)
  set(text "${${var}}")
  set(previous "")
  while(NOT text STREQUAL previous)
    set(previous "${text}")
    string(REGEX REPLACE "${regex}" "" text "${text}")
  endwhile()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The names that a statement at namespace level defines (its text up to the end of the line
# where its first brace or semicolon stands; "@S" stands for the semicolon), given whether it
# stands in an anonymous namespace. Definitions of a qualified name, operators and macro calls
# (a name and its parentheses, with no type before it) define none.
function(declared_names head anonymous out)
  set(names "")
  string(REGEX REPLACE "^[ \t]+" "" head "${head}")
  # Template arguments, so that what is left of a type is its words.
  remove_nested("<[^<>]*>" head)
  string(REGEX REPLACE "^template[ \t]*" "" head "${head}")
  if(NOT anonymous AND
      NOT head MATCHES "^((inline|constexpr|const|thread_local)[ \t]+)*static[ \t]")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^((static|inline|constexpr|const|thread_local|typedef)[ \t]+)+" ""
    head "${head}")
  if(head MATCHES "^(class|struct|union|enum)([ \t]+(class|struct))?[ \t]+(${identifier})")
    set(names ${CMAKE_MATCH_4})
  elseif(head MATCHES "^using[ \t]+(${identifier})[ \t]*=")
    set(names ${CMAKE_MATCH_1})
  elseif(head MATCHES "^(using|namespace|class|struct|union|enum)([^A-Za-z0-9_]|$)"
      OR head MATCHES "operator")
  elseif(head MATCHES "^([^(={@]*[^(={@ \t])[ \t]*(.*)$")
    set(before "${CMAKE_MATCH_1}")
    set(after "${CMAKE_MATCH_2}")
    if(before MATCHES "(::|~)[ \t]*${identifier}$")
    elseif(before MATCHES "[A-Za-z0-9_*&][ \t*&]+(${identifier})$")
      set(names ${CMAKE_MATCH_1})
      # The further declarators of a variable: the text outside its initialisers, at commas.
      if(NOT after MATCHES "^\\(")
        string(REGEX REPLACE "@S.*" "" rest "${after}")
        remove_nested("\\([^(){}]*\\)|{[^(){}]*}" rest)
        string(REGEX MATCHALL ",[ \t]*${identifier}" more "${rest}")
        foreach(m ${more})
          string(REGEX REPLACE "^,[ \t]*" "" m "${m}")
          list(APPEND names ${m})
        endforeach()
      endif()
    endif()
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The file-scope names that a source file defines, each once.
function(file_scope_names path out)
  file(READ ${path} text)
  # What is no code becomes nothing: raw strings first, character literals before strings (a
  # quote in quotes), strings before comments (a // in a string), then attributes, which hold
  # no names.
  string(REGEX REPLACE "R\"\\(([^)]|\\)[^\"])*\\)\"" "\"\"" text "${text}")
  string(REGEX REPLACE "'([^'\\\n]|\\\\.)'" "' '" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "\\[\\[[^]\n]*\\]\\]" "" text "${text}")
  # One list item a line: the characters that a CMake list treats apart are replaced.
  string(REPLACE "\\" " " text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "@S" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(names "")
  set(depth 0)
  # The namespaces that are open, innermost last, each as the depth of its body and A for an
  # anonymous one or N for a named one (or a linkage block).
  set(open "")
  set(scope 0)
  set(anonymous FALSE)
  set(statement "")
  foreach(line IN LISTS lines)
    # A preprocessor line, or a macro that stands alone on its line (QT_BEGIN_NAMESPACE), is no
    # part of a statement.
    if(line MATCHES "^[ \t]*(#|[A-Z][A-Z0-9_]*[ \t]*$)")
      continue()
    endif()
    string(REGEX MATCHALL "{" opens "${line}")
    string(REGEX MATCHALL "}" closes "${line}")
    list(LENGTH opens opened)
    list(LENGTH closes closed)
    if(depth EQUAL scope)
      string(APPEND statement " ${line}")
      if(statement MATCHES "^[ \t]*(inline[ \t]+)?namespace[ \t]*(${identifier}(::${identifier})*)?[ \t]*{")
        if("${CMAKE_MATCH_2}" STREQUAL "")
          set(kind A)
        else()
          set(kind N)
        endif()
        math(EXPR body "${depth} + 1")
        list(APPEND open "${body}${kind}")
        set(statement "")
      elseif(statement MATCHES "^[ \t]*extern[ \t]*\"\"[ \t]*{")
        math(EXPR body "${depth} + 1")
        list(APPEND open "${body}N")
        set(statement "")
      elseif(statement MATCHES "^[ \t]*}")
        set(statement "")
      elseif(statement MATCHES "^([^{@]*)[{@]")
        declared_names("${statement}" ${anonymous} found)
        list(APPEND names ${found})
        # An unscoped enumeration's enumerators are names of the namespace too.
        if(anonymous AND NOT statement MATCHES "^[ \t]*enum[ \t]+(class|struct)[ \t]"
            AND statement MATCHES "^[ \t]*enum[ \t]+[^{]*{([^}]*)}")
          string(REGEX REPLACE "=[^,]*" "" enumerators "${CMAKE_MATCH_1}")
          string(REGEX MATCHALL "${identifier}" enumerators "${enumerators}")
          list(APPEND names ${enumerators})
        endif()
        set(statement "")
      endif()
    endif()
    math(EXPR depth "${depth} + ${opened} - ${closed}")
    # Leaving a namespace closes it; the statements after it belong to the one around it.
    while(open)
      list(GET open -1 top)
      string(REGEX MATCH "^[0-9]+" body "${top}")
      if(depth LESS body)
        list(POP_BACK open)
        set(statement "")
      else()
        break()
      endif()
    endwhile()
    set(scope 0)
    set(anonymous FALSE)
    foreach(entry ${open})
      string(REGEX MATCH "^[0-9]+" scope "${entry}")
      if(entry MATCHES "A$")
        set(anonymous TRUE)
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

qor_source_files(${QOR_ROOT} sources *.cpp *.cc)
# The fixtures are inputs of tests, compiled by none; each benchmark is a program of its own file.
list(FILTER sources EXCLUDE REGEX "^(tests/fixtures|bench)/")

set(folders "")
foreach(file ${sources})
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  if(folder STREQUAL "")
    set(folder .)
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" key)
  list(APPEND folders ${folder})
  file_scope_names(${QOR_ROOT}/${file} found)
  foreach(n ${found})
    list(APPEND names_${key} ${n})
    list(APPEND where_${key}_${n} ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

set(failures 0)
foreach(folder ${folders})
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set(names ${names_${key}})
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  foreach(n ${names})
    list(LENGTH where_${key}_${n} count)
    if(count GREATER 1)
      string(REPLACE ";" ", " shown "${where_${key}_${n}}")
      message(NOTICE "${folder}: ${n} is defined at file scope in ${shown}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} file-scope name(s) defined in more than one file of a folder")
endif()
