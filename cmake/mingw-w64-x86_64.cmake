# Cross-compiles for 64-bit Windows with Debian's mingw-w64. The posix thread model is
# required: the default win32 model has no std::thread or std::mutex. Wine here runs
# 64-bit programs only, so there is no 32-bit variant.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUENTESSAL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUENTESSAL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUENTESSAL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUENTESSAL_MINGW_TRIPLE}-windres)

# Link the C++ runtime, libgcc and winpthreads into every program, so nothing needs a DLL
# copied next to it (under wine or on Windows).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Headers and libraries of the target come from the mingw-w64 sysroot only; programs run
# during the build come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUENTESSAL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
