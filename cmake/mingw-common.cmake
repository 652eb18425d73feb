# What both Windows toolchains share: Debian's mingw-w64 compilers with posix
# threads for TARVEL_TRIPLET, libraries and headers from its sysroot, and
# Wine to run the test programs. Included by mingw-x86.cmake and mingw-x64.cmake.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TARVEL_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEL_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEL_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVEL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the Windows executables under Wine, with the project's prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
