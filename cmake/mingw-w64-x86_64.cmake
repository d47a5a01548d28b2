# Cross-builds the Windows program on Debian with mingw-w64 (g++-mingw-w64-x86-64-posix, whose
# threads model std::thread and the rest need) and runs what it builds under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers of the target only; programs (python3, wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's header-only libraries (Boost, nlohmann/json) that the build may use, each reached
# through a link of its own so that the cross compiler never sees the rest of /usr/include.
set(GALLERY_HOST_HEADERS /usr/include CACHE PATH "Where the host's header-only libraries lie")
set(GALLERY_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")

# Test programs and CTest run the .exe files through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/run_under_wine.sh)
