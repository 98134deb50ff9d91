#!/usr/bin/env bash
# Configures and builds everything (program, tests, benchmarks) into build/.
# The program and the benchmarks are optimised; the tests are not (their
# compile time would go to the optimiser). ccache, when present, keeps
# rebuilds of unchanged files cheap: it is told to accept the precompiled
# headers (otherwise it passes every test file through uncached) and to hash
# paths relative to the repository, so a fresh clone elsewhere reuses it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# QUORVANE_WERROR=ON (as CI sets it) makes a gcc warning fail the build.
werror=()
if [ -n "${QUORVANE_WERROR:-}" ]; then werror=("-DQUORVANE_WERROR=$QUORVANE_WERROR"); fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=/usr/bin/env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;ccache")
  fi
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${werror[@]}"
elif [ ${#werror[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${werror[@]}"
fi
cmake --build "$BUILD_DIR" -j "$JOBS"
