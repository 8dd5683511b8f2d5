#!/bin/sh
# Builds everything and runs every test: a normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
# The fonts are the results view's stand-ins for its Windows faces (see the README); Nettle
# hashes the key fingerprints.
scripts/deps.sh cmake ninja-build g++ libgtest-dev libgmock-dev qt6-base-dev librsvg2-bin \
  pkg-config nettle-dev \
  fonts-liberation fonts-dejavu-core
jobs=$(nproc)

# Both builds include the Qt dialog; its tests run without a screen (offscreen platform).
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEVODA_BUILD_UI=ON >/dev/null
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug -j "$jobs" --output-on-failure

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEVODA_SANITIZE=ON \
  -DVEVODA_BUILD_UI=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure

# The Debian package: built, linted, installed, tried and removed again.
scripts/package-check.sh

# Each fuzz target for a short bounded time, so that CI keeps them honest.
scripts/fuzz.sh "${VEVODA_FUZZ_SECONDS:-60}"
