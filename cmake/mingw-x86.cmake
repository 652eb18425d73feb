# Cross-compiling for Windows with Debian's i686-w64-mingw32 (posix threads) compilers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVEL_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${TARVEL_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEL_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEL_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVEL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Scalar SSE2 maths instead of x87 (about ten times faster for sample loops),
# and no assumption of a 16-byte aligned stack on entry: hosts built with other
# compilers only guarantee 4 bytes on 32-bit Windows.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

# Tests run the Windows executables under Wine, with the project's prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
