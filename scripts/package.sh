#!/usr/bin/env bash
# Builds every package of the gallery into dist/, with a SHA256SUMS file beside them:
#   gallery_<version>_amd64.deb             the Debian package
#   gallery-<version>-windows-x64-setup.exe the Windows installer
#   gallery-windows-x64.zip                 the portable Windows ZIP
# Release builds of their own, in build-dist/, so that the development trees stay as they are.
# Time stamps come from the last commit, so the same sources make the same packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-build-deps.sh --packages

if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi
jobs="$(nproc)"

cmake -S . -B build-dist/linux -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DGALLERY_BENCHMARKS=OFF -DGALLERY_WARNINGS_AS_ERRORS=ON
cmake --build build-dist/linux -j"$jobs"
cmake --build build-dist/linux --target package

cmake -S . -B build-dist/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGALLERY_WARNINGS_AS_ERRORS=ON
cmake --build build-dist/windows -j"$jobs"
cmake --build build-dist/windows --target package

version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build-dist/linux/CPackConfig.cmake)"
packages=("gallery_${version}_amd64.deb" "gallery-${version}-windows-x64-setup.exe"
          gallery-windows-x64.zip)
rm -rf dist
mkdir dist
cp "build-dist/linux/${packages[0]}" "build-dist/windows/${packages[1]}" \
  "build-dist/windows/${packages[2]}" dist/
(cd dist && sha256sum "${packages[@]}" >SHA256SUMS)
echo "dist/ holds Gallery $version:"
cat dist/SHA256SUMS
