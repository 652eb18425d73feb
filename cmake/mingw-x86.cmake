# Cross-compiling for 32-bit Windows with Debian's i686-w64-mingw32 compilers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVEL_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Scalar SSE2 maths instead of x87 (about ten times faster for sample loops),
# and no assumption of a 16-byte aligned stack on entry: hosts built with other
# compilers only guarantee 4 bytes on 32-bit Windows.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
