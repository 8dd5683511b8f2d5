#!/bin/sh
# Builds vevoda-map and maps the bundled sample key (or the files given, with any options).
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config nettle-dev
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEVODA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target vevoda-map >/dev/null
[ $# -gt 0 ] || set -- samples/alice-pub.gpg
exec build/release/src/cli/vevoda-map "$@"
