# SPDX-License-Identifier: GPL-3.0-or-later
# ARM64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu):
#   cmake --preset arm64        (or arm64-window)
# The programs it builds run here under qemu. By default qemu takes the arm64
# loader and libraries from the cross compiler's folder; a build against
# Debian's multiarch arm64 libraries (Qt, in /usr/lib/aarch64-linux-gnu, with
# libc6:arm64's loader in /lib) passes
#   -DCMAKE_CROSSCOMPILING_EMULATOR="qemu-aarch64-static;-L;/"
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu
    CACHE STRING "How this machine runs the ARM64 programs")
