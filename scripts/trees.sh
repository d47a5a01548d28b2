# Sourced by scripts/test.sh and scripts/bench.sh: the two build trees both commands use, set up
# alike, so that whichever runs second finds its programs built. Both hold the benchmarks: the
# test command builds them to keep them compiling, the bench command runs them.

# build/: the Linux program, its tests and benchmarks, warnings as errors.
configure_linux_tree() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON \
    -DBUILD_TESTING=ON -DGALLERY_BENCHMARKS=ON
}

# build-windows/: gallery.exe, its tests and the Windows benchmark, cross-built with mingw-w64;
# CTest runs them under Wine.
configure_windows_tree() {
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON -DGALLERY_BENCHMARKS=ON
}
