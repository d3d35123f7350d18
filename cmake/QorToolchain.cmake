# The choices of compiling and linking that the main build and the fuzz project share (included
# by both after their own options).
#
# Debug information: the build's own by default. CI (the Makefile) asks for -g1, line tables and
# function names, which is what a backtrace and a sanitizer's report show, at a part of the
# compile and link time of full information; the option comes after the build's own flags.
set(QOR_DEBUG_INFO "" CACHE STRING "Debug information option that replaces the build's -g (-g1)")
if(QOR_DEBUG_INFO)
  add_compile_options(${QOR_DEBUG_INFO})
endif()

# lld links the executables, which each take Qt and GoogleTest, in a part of the time of the
# default linker (scripts/install-deps.sh installs it; without it the default one links).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QOR_HAVE_LLD)
if(QOR_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Unity builds: the sources of a library or test executable are compiled in batches, each batch
# one compile, so the headers they share are read once per batch, not once per file. A name two
# files of a batch both define (in an anonymous namespace too) stops the build, as it would at
# link time in a single file; -DQOR_UNITY_BUILD=OFF compiles every file alone.
option(QOR_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(QOR_UNITY_BATCH 8 CACHE STRING "Sources compiled together in one batch of a unity build")

function(qor_unity_build target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${QOR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${QOR_UNITY_BATCH})
  # GCC takes a file included into a batch for a header, and warns of each class there that
  # derives from one in an anonymous namespace (a test's fixture), which is right in a .cpp file.
  if(QOR_UNITY_BUILD)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
