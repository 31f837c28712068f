# SPDX-License-Identifier: LicenseRef-Proprietary
# Cross build for ARMv5 (Debian armel): the user-space test suite, run under
# qemu user emulation. ARM mode, no unaligned access, position-dependent;
# the notes on an argument passing change of GCC 7.1 (-Wpsabi) are silenced.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)
set(SW_ARM_FLAGS "-march=armv5te -marm -mno-unaligned-access -fno-PIE -Wno-psabi")
set(CMAKE_C_FLAGS_INIT "${SW_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${SW_ARM_FLAGS}")
# Static, so that qemu needs no armel root file system.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -no-pie")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
