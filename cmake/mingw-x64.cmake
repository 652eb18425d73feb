# Cross-compiling for 64-bit Windows with Debian's x86_64-w64-mingw32 compilers.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVEL_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
