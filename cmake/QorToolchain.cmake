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
