# SPDX-License-Identifier: GPL-3.0-or-later
# 64-bit Windows with Debian's MinGW cross compiler (g++-mingw-w64-x86-64),
# through the presets windows (the calculator) and windows-window (the
# window), which set the two variables below:
#   cmake --preset windows [-DCONOLUX_MINGW_PREFIXES="PREFIX;..."] ...
# CONOLUX_MINGW_PREFIXES lists the install prefixes of libraries built for
# Windows here (GoogleTest, GMP, MPFR), searched beside the compiler's own;
# CMAKE_CROSSCOMPILING_EMULATOR is what runs the programs (wine), for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The POSIX thread model: the C++ library's threads and mutexes work.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CONOLUX_MINGW_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CONOLUX_MINGW_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No DLLs of the compiler's run-time to carry along.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
