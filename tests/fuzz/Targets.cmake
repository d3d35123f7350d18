# Every folder of tests/fuzz that holds a CMakeLists.txt is one fuzz target (the fuzz project's
# own folder aside); included by the main build and by the fuzz project alike.
file(GLOB qor_fuzz_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${QOR_SOURCE_DIR}/tests/fuzz/*)
foreach(folder ${qor_fuzz_folders})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND EXISTS ${folder}/CMakeLists.txt AND NOT name STREQUAL "project")
    add_subdirectory(${folder} ${CMAKE_CURRENT_BINARY_DIR}/targets/${name})
  endif()
endforeach()
