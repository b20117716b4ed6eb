# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_ASM_COMPILER ${GC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_RC_COMPILER ${GC_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw sysroot only, never from the
# build machine's /usr/include.
set(CMAKE_FIND_ROOT_PATH /usr/${GC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked: the programs run on a bare Windows with no DLL beside
# them (no libstdc++, libgcc or winpthread DLLs). No link time in the
# header: the same sources give the same .exe bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

# Tests run the .exe files through wine.
find_program(GC_WINE wine)
if(GC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GC_WINE})
endif()
